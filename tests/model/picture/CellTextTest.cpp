// The texts of the cells: whole where they fit, narrower before shorter, never below 9 pixels.

#include "picture/CellText.h"
#include "picture/CellFont.h"
#include "lattice/LatticeModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lattisim {
namespace {

std::string Shown(const PictureText& text) {
    return std::string(text.Text()) + " at " + std::to_string(text.Squeeze) + "%";
}

// At every pitch, every number a cell can show fits inside the cell, at the cell's text size,
// with either decimal mark.
TEST(CellText, NumbersAlwaysFitTheCellAtItsTextSize) {
    for (int pitch = MinPitch; pitch <= MaxPitch; ++pitch) {
        const int size = CellTextPixelSize(pitch);
        const int room = CellTextRoom(pitch);
        // Up to the largest unit; beyond it see the table below.
        for (double exponent = 0; exponent < 21; exponent += 0.125)
            for (const double sign : {1.0, -1.0})
                for (const bool temperature : {false, true})
                    for (const DecimalMark mark : {DecimalMark::Point, DecimalMark::Comma}) {
                        const double value = sign * std::pow(10.0, exponent);
                        const PictureText text =
                            FitCellNumber(value, temperature, room, size, mark);
                        ASSERT_EQ(text.PixelSize, size);
                        ASSERT_GT(text.Length, 0);
                        ASSERT_LE(CellTextWidth(text.Text(), size, text.Squeeze), room)
                            << Shown(text) << " at pitch " << pitch;
                    }
    }
}

TEST(CellText, SizeStartsAtNinePixelsAndGrowsWithTheCell) {
    EXPECT_EQ(CellTextPixelSize(MinPitch), 9);
    for (int pitch = MinPitch + 1; pitch <= MaxPitch; ++pitch)
        EXPECT_GE(CellTextPixelSize(pitch), CellTextPixelSize(pitch - 1));
    EXPECT_GE(CellTextPixelSize(40), 18);
    EXPECT_GE(CellTextPixelSize(MaxPitch), 27);
}

TEST(CellText, TooWideNumbersGoNarrowerThenCompact) {
    const struct {
        double Value;
        bool Temperature;
        int Pitch;
        const char* Text;
        int Squeeze;
    } cases[] = {
        {17, false, 20, "17", 100},       // fits as it is
        {1234, true, 20, "1234", 80},     // hot fuel: whole degrees, a little narrower
        {-999, true, 20, "-999", 80},     //
        {12345, false, 20, "12.3k", 70},  // five digits do not fit: three significant
        {624000, false, 20, "624k", 80},  //
        {3012, false, 60, "3012", 80},    // a wide cell shows it whole, in larger type
        {1234567, false, 20, "1.2M", 80}, // two significant digits where three do not fit
        {999600, false, 20, "1.0M", 80},  // the carry moves to the next unit
        {2.5, false, 20, "2", 100},       // whole numbers, halves to even
        {-0.4, false, 20, "0", 100},      //
        {1e300, false, 20, ">999E", 70},  // beyond the units (a damaged file's value)
        {-1e300, false, 60, "<-999E", 70}, //
        {std::numeric_limits<double>::infinity(), false, 20, "Inf", 100},
        {std::numeric_limits<double>::quiet_NaN(), true, 20, "NaN", 80},
    };
    for (const auto& c : cases) {
        const PictureText text =
            FitCellNumber(c.Value, c.Temperature, CellTextRoom(c.Pitch), CellTextPixelSize(c.Pitch));
        EXPECT_EQ(text.Text(), c.Text) << c.Value << " at pitch " << c.Pitch;
        EXPECT_EQ(text.Squeeze, c.Squeeze) << c.Value << " at pitch " << c.Pitch;
    }
    EXPECT_EQ(CompactNumber(3012, 3), "3.01k");
    EXPECT_EQ(CompactNumber(624400, 3), "624k");
    EXPECT_EQ(CompactNumber(999.6e3, 3), "1.00M");
    EXPECT_EQ(CompactNumber(562e6, 1), "0.6G");
    EXPECT_EQ(CompactNumber(-45678, 2), "-46k");
}

// Where the language writes the decimal comma the compact forms take it, at the squeeze the
// point's form has; whole numbers are the same in every language.
TEST(CellText, CompactFormsTakeTheDecimalComma) {
    const struct {
        double Value;
        int Pitch;
        const char* Text;
    } cases[] = {
        {12345, 20, "12,3k"}, {1234567, 20, "1,2M"}, {999600, 20, "1,0M"},
        {624000, 20, "624k"}, {3012, 60, "3012"},
    };
    for (const auto& c : cases) {
        const int room = CellTextRoom(c.Pitch);
        const int size = CellTextPixelSize(c.Pitch);
        const PictureText comma = FitCellNumber(c.Value, false, room, size, DecimalMark::Comma);
        const PictureText point = FitCellNumber(c.Value, false, room, size);
        EXPECT_EQ(comma.Text(), c.Text) << c.Value;
        EXPECT_EQ(comma.Squeeze, point.Squeeze) << c.Value;
    }
    EXPECT_EQ(CompactNumber(3012, 3, DecimalMark::Comma), "3,01k");
    EXPECT_EQ(CompactNumber(562e6, 1, DecimalMark::Comma), "0,6G");
}

} // namespace
} // namespace lattisim
