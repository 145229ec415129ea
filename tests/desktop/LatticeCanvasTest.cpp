// The window paints the model's picture of the lattice: the cell font's widths are the model's,
// every pixel of a cell is its fill, its outline or a shade of its text's ink, and a refresh
// repaints only the cells that changed.

#include "desktop/latticeview/CellGlyphs.h"
#include "desktop/latticeview/LatticeCanvas.h"
#include "desktop/latticeview/LatticeView.h"
#include "picture/CellFont.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace lattisim {
namespace {

// The font file the window loads is the one whose widths the model fits numbers by.
TEST(LatticeCanvas, CellFontHasTheModelsWidths) {
    const QFontMetricsF metrics(CellTextFont(CellFontUnitsPerEm));
    for (char c = FirstCellFontCharacter; c <= LastCellFontCharacter; ++c)
        EXPECT_NEAR(metrics.horizontalAdvance(QChar(c)), CellFontAdvance(c), 1.0)
            << "character '" << c << "'";
}

QRgb Rgb32(Colour colour) {
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// Whether a pixel lies on the way from one colour to another, within rounding.
bool Between(QRgb pixel, QRgb from, QRgb to) {
    double t = -1;
    for (const int shift : {16, 8, 0}) {
        const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF, p = (pixel >> shift) & 0xFF;
        if (a == b) {
            if (std::abs(p - a) > 1)
                return false;
            continue;
        }
        const double share = static_cast<double>(p - a) / (b - a);
        if (share < -0.01 || share > 1.01 || (t >= 0 && std::fabs(share - t) > 0.03))
            return false;
        t = share;
    }
    return true;
}

struct Sample {
    int Row, Col;
    CellType Kind;
    double Fast, Slow, Temperature;
};

TEST(LatticeCanvas, ViewShowsThePictureCellByCell) {
    Simulation simulation("");
    LatticeModel& model = simulation.Model();
    const Sample samples[] = {
        {2, 3, CellType::Uranium, 12345, 678, 1500},
        {4, 5, CellType::Moderator, 42, 9, 80},
        {6, 7, CellType::Absorber, 0, 0, 20},
        {3, 9, CellType::Source, 1e7, 3, 400},
    };
    for (const Sample& s : samples) {
        model.SetCellKind({s.Row, s.Col}, s.Kind);
        model.SetCellPopulation({s.Row, s.Col}, true, s.Fast);
        model.SetCellPopulation({s.Row, s.Col}, false, s.Slow);
        model.CoreLattice[s.Row][s.Col].Temperature = s.Temperature;
    }
    for (const bool temperatures : {false, true}) {
        LatticeView view(simulation);
        view.Options.ShowTemperatures = temperatures;
        const QImage image = view.grab().toImage();
        for (const Sample& s : samples) {
            const CellPicture& cell = view.Picture().CellAt(s.Row, s.Col);
            const QRgb fill = Rgb32(cell.Fill);
            int inked = 0;
            for (int y = cell.Top + 1; y < cell.Top + cell.Size; ++y)
                for (int x = cell.Left + 1; x < cell.Left + cell.Size; ++x) {
                    const PictureText& line = cell.Lines[y < (cell.Top + cell.Size / 2) ? 0 : 1];
                    const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                    ASSERT_TRUE(Between(pixel, fill, Rgb32(line.Ink)))
                        << "cell " << s.Row << "," << s.Col << " pixel " << x << "," << y;
                    inked += pixel != (fill & 0xFFFFFF);
                }
            EXPECT_GT(inked, 20) << "cell " << s.Row << "," << s.Col << " shows its texts";
            EXPECT_EQ(image.pixel(cell.Left + 5, cell.Top) & 0xFFFFFF, Rgb32(cell.Border) & 0xFFFFFF);
        }
    }
}

TEST(LatticeCanvas, RepaintsOnlyTheCellsThatChanged) {
    LatticeModel model(540, 365);
    LatticePicture picture;
    LatticeCanvas canvas;
    picture.Refresh(model, {}, {});
    EXPECT_EQ(canvas.Paint(picture, 1.0).boundingRect(), QRect(0, 0, model.Width, model.Height));
    const QImage before = canvas.Image().copy();

    model.SetCellPopulation({3, 4}, true, 4321);
    picture.Refresh(model, {}, {});
    const CellPicture& cell = picture.CellAt(3, 4);
    const QRect square(cell.Left, cell.Top, cell.Size, cell.Size);
    EXPECT_EQ(canvas.Paint(picture, 1.0), QRegion(square));
    const QImage& after = canvas.Image();
    int different = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ASSERT_TRUE(square.contains(x, y)) << x << "," << y;
                ++different;
            }
    EXPECT_GT(different, 0);
    // Repainting only the changed line leaves the image as painting everything anew would.
    LatticeCanvas fresh;
    picture.Invalidate();
    picture.Refresh(model, {}, {});
    fresh.Paint(picture, 1.0);
    EXPECT_EQ(fresh.Image(), after);

    picture.Refresh(model, {}, {});
    EXPECT_TRUE(canvas.Paint(picture, 1.0).isEmpty());
}

// At twice the pixels the lattice keeps its shape: every cell twice as large, the texts sharper.
TEST(LatticeCanvas, PaintsAtTheScreensScale) {
    LatticeModel model(540, 365);
    model.SetCellKind({1, 1}, CellType::Uranium);
    LatticePicture picture;
    LatticeCanvas canvas;
    picture.Refresh(model, {}, {});
    canvas.Paint(picture, 2.0);
    const QImage& image = canvas.Image();
    EXPECT_EQ(image.size(), QSize(2 * model.Width, 2 * model.Height));
    const CellPicture& cell = picture.CellAt(1, 1);
    EXPECT_EQ(image.pixel(2 * cell.Left + 1, 2 * cell.Top + 5) & 0xFFFFFF,
              Rgb32(cell.Border) & 0xFFFFFF);
    EXPECT_EQ(image.pixel(2 * (cell.Left + cell.Size) - 1, 2 * cell.Top + 3) & 0xFFFFFF,
              Rgb32(cell.Fill) & 0xFFFFFF);
}

} // namespace
} // namespace lattisim
