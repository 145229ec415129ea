// The texts of the cells: always whole, and readable on their fill.

#include "desktop/latticeview/CellText.h"
#include "lattice/LatticeModel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cmath>

namespace lattisim {
namespace {

// At every pitch, every number a cell can show fits inside the cell, in a readable font.
TEST(CellText, NumbersAlwaysFitTheCell) {
    for (int pitch : {MinPitch, 25, 40, MaxPitch}) {
        const int width = pitch - CellTextIndent;
        for (double exponent = 0; exponent <= 9; exponent += 0.25)
            for (bool temperature : {false, true}) {
                const double value = temperature ? std::min(3000.0, std::pow(10.0, exponent))
                                                 : std::pow(10.0, exponent);
                const CellNumber shown = FitCellNumber(value, temperature, width);
                EXPECT_GE(shown.PixelSize, SmallestCellTextPixelSize);
                EXPECT_LE(QFontMetrics(CellFont(shown.PixelSize)).horizontalAdvance(shown.Text),
                          width)
                    << shown.Text.toStdString() << " at pitch " << pitch;
            }
    }
}

TEST(CellText, TooWideNumbersShrinkThenTakeACompactForm) {
    const struct {
        double Value;
        bool Temperature;
        int Pitch;
        const char* Expected;
    } cases[] = {
        {17, false, 20, "17"},         // fits in the standard size
        {2999.6, true, 20, "3000"},    // whole degrees, in a smaller font
        {9999, true, 20, "9999"},      //
        {624000, false, 20, "624k"},   // three significant digits
        {3012, false, 60, "3012"},     // a wide cell shows it whole
        {1234567, false, 20, "1.2M"},  // two where three do not fit
        {999600, false, 60, "999600"}, //
        {999600, false, 20, "1.0M"},   // the carry moves to the next unit
        {1e9, false, 20, "1.0G"},
    };
    for (const auto& c : cases) {
        const CellNumber shown = FitCellNumber(c.Value, c.Temperature, c.Pitch - CellTextIndent);
        EXPECT_EQ(shown.Text.toStdString(), c.Expected) << c.Value << " at pitch " << c.Pitch;
    }
    EXPECT_EQ(CompactNumber(3012, 3), "3.01k");
    EXPECT_EQ(CompactNumber(624400, 3), "624k");
    EXPECT_EQ(CompactNumber(999.6e3, 3), "1.00M");
    EXPECT_EQ(CompactNumber(562e6, 1), "0.6G");
}

// The window's text colours are the model's choice: a colour that reads is kept, one that
// does not gives way to black or white.
TEST(CellText, TextColourIsTheModelsChoice) {
    EXPECT_EQ(ReadableOn(QColor(0, 0, 128), QColor(0, 255, 0)), QColor(0, 255, 0));
    EXPECT_EQ(ReadableOn(QColor(245, 0, 0), QColor(255, 255, 255)), QColor(0, 0, 0));
    EXPECT_EQ(ReadableOn(QColor(0, 0, 100), QColor(0, 0, 128)), QColor(255, 255, 255));
}

} // namespace
} // namespace lattisim
