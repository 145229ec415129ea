// The picture of the lattice: what each cell shows, the marks, and which cells changed.

#include "picture/LatticePicture.h"
#include "picture/CellFont.h"
#include "picture/ReadableColour.h"
#include "lattice/ColourTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace lattisim {
namespace {

TEST(LatticePicture, CellsShowTheirNumbersOrLetterAndTemperature) {
    LatticeModel model(540, 365);
    const LatticeViewOptions neutrons;
    const CellPicture empty = PictureOfCell(model.CoreLattice[0][0], model.Pitch, neutrons);
    EXPECT_EQ(empty.Fill, Rgb(0, 50, 0));
    EXPECT_EQ(empty.Lines[0].Text(), "0");
    EXPECT_EQ(empty.Lines[0].Ink, Rgb(0, 255, 0));
    EXPECT_EQ(empty.Lines[1].Text(), "0");
    EXPECT_EQ(empty.Lines[1].Ink, Rgb(255, 255, 255));
    EXPECT_EQ(empty.Lines[0].PixelSize, 9);
    EXPECT_LT(empty.Lines[0].Baseline, empty.Lines[1].Baseline);
    EXPECT_LE(empty.Lines[1].Baseline, empty.Top + empty.Size - 1);

    LatticeViewOptions temperatures;
    temperatures.ShowTemperatures = true;
    const struct {
        CellType Kind;
        double Temperature;
        const char* Letter;
        Colour Fill;
        const char* Degrees;
    } cases[] = {
        {CellType::Uranium, 1857, "U", Rgb(245, 0, 0), "1857"}, // the ramp's top
        {CellType::Uranium, 1856, "U", Rgb(244, 0, 0), "1856"}, //
        {CellType::Uranium, 20, "U", Rgb(100, 0, 0), "20"},     // the ramp's foot
        {CellType::Steam, 130, "G", Rgb(0, 255, 255), "130"},   //
        {CellType::Empty, 20, "", Rgb(0, 50, 0), "20"},         // no letter for empty space
    };
    for (const auto& c : cases) {
        Cell cell = model.CoreLattice[1][1];
        cell.Kind = c.Kind;
        cell.Temperature = c.Temperature;
        const CellPicture picture = PictureOfCell(cell, model.Pitch, temperatures);
        EXPECT_EQ(picture.Lines[0].Text(), c.Letter);
        EXPECT_EQ(picture.Fill, c.Fill) << c.Temperature;
        EXPECT_EQ(picture.Lines[1].Text(), c.Degrees);
    }
    // Steam's black letter reads on its aqua fill.
    Cell steam = model.CoreLattice[1][1];
    steam.Kind = CellType::Steam;
    EXPECT_EQ(PictureOfCell(steam, model.Pitch, temperatures).Lines[0].Ink, Rgb(0, 0, 0));
}

// Cells drawn too small for their numbers show their material's letter alone, large and in
// the middle of the cell, whichever colouring is chosen; the switch redraws every cell.
TEST(LatticePicture, LettersOnlyWhereNumbersCannotBeRead) {
    const struct {
        int Pitch;
        double Scale;
        bool Readable;
    } scales[] = {{20, 1.0, true},   {20, 0.99, false}, {20, 0.5, false}, {40, 0.5, true},
                  {40, 0.49, false}, {60, 0.34, true},  {60, 0.3, false}};
    for (const auto& c : scales)
        EXPECT_EQ(CellNumbersReadable(c.Pitch, c.Scale), c.Readable) << c.Pitch << " " << c.Scale;

    LatticeModel model(540, 365);
    for (const bool temperatures : {false, true}) {
        LatticeViewOptions options;
        options.ShowTemperatures = temperatures;
        options.LettersOnly = true;
        Cell cell = model.CoreLattice[1][1];
        cell.Kind = CellType::Uranium;
        cell.FastCount = 1234;
        cell.Temperature = 300;
        const CellPicture picture = PictureOfCell(cell, model.Pitch, options);
        EXPECT_EQ(picture.Lines[0].Text(), "U");
        EXPECT_EQ(picture.Lines[0].PixelSize, LoneLetterPixelSize(model.Pitch));
        EXPECT_GT(picture.Lines[0].PixelSize, CellTextPixelSize(model.Pitch));
        EXPECT_EQ(picture.Lines[1].Length, 0) << "no number";
        // Centred: as much room on the left of the letter as on its right, within a pixel,
        // and the letter's cap inside the cell.
        const int width =
            static_cast<int>(CellTextUnits("U") * picture.Lines[0].PixelSize / CellFontUnitsPerEm);
        const int left = picture.Lines[0].X - (picture.Left + 1);
        const int right = picture.Left + picture.Size - (picture.Lines[0].X + width);
        EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
        EXPECT_LT(picture.Lines[0].Baseline, picture.Top + picture.Size);
        EXPECT_GT(picture.Lines[0].Baseline - picture.Top, picture.Size / 2);
        EXPECT_EQ(picture.Lines[0].Ink,
                  ReadableOn(picture.Fill, LetterOf(CellType::Uranium).Preferred));
    }

    LatticePicture shown;
    LatticeViewOptions options;
    shown.Refresh(model, options, {});
    shown.Refresh(model, options, {});
    EXPECT_FALSE(shown.WholeChanged());
    options.LettersOnly = true;
    shown.Refresh(model, options, {});
    EXPECT_TRUE(shown.WholeChanged());
}

// Every text of every cell reads on its fill, over every colour of every ramp, in both
// displays and from the cells' own fill colours as well.
TEST(LatticePicture, EveryTextReadsOnEveryColourOfTheTable) {
    LatticeModel model(540, 365);
    for (const bool showTemperatures : {false, true})
        for (const CellType kind : AllMaterials)
            for (int i = 0; i < ColourRampLength; ++i) {
                Cell cell = model.CoreLattice[1][1];
                cell.Kind = kind;
                cell.FillColor = CellColourTable()[kind][i];
                cell.FastCount = 12345;
                cell.SlowCount = 678;
                LatticeViewOptions options;
                options.ShowTemperatures = showTemperatures;
                options.FillByTemperature = false;
                const CellPicture picture = PictureOfCell(cell, model.Pitch, options);
                ASSERT_EQ(picture.Fill, cell.FillColor);
                for (const PictureText& line : picture.Lines) {
                    if (line.Length == 0)
                        continue;
                    ASSERT_GE(ContrastRatio(line.Ink, picture.Fill), ReadableContrast)
                        << "kind " << static_cast<int>(kind) << " entry " << i << " text "
                        << line.Text();
                }
            }
}

std::vector<int> Changed(const LatticePicture& picture) {
    return picture.ChangedCells();
}

int Index(const LatticeModel& model, int row, int col) {
    return row * model.ColCount + col;
}

TEST(LatticePicture, ReportsOnlyTheCellsThatChanged) {
    LatticeModel model(540, 365);
    LatticePicture picture;
    LatticeViewOptions options;
    LatticeMarks marks;
    picture.Refresh(model, options, marks);
    EXPECT_TRUE(picture.WholeChanged());
    ASSERT_EQ(picture.Cells().size(), static_cast<std::size_t>(model.RowCount * model.ColCount));

    picture.Refresh(model, options, marks);
    EXPECT_FALSE(picture.WholeChanged());
    EXPECT_TRUE(Changed(picture).empty()) << "nothing happened";

    model.SetCellPopulation({3, 4}, true, 250);
    model.CoreLattice[5][6].Energy += 1; // unseen: the picture stays the same
    picture.Refresh(model, options, marks);
    EXPECT_EQ(Changed(picture), std::vector<int>{Index(model, 3, 4)});
    EXPECT_EQ(picture.CellAt(3, 4).Lines[0].Text(), "250");

    // The display's options redraw everything: a new decimal mark rewrites the compact numbers.
    model.SetCellPopulation({3, 4}, true, 12345);
    picture.Refresh(model, options, marks);
    EXPECT_EQ(picture.CellAt(3, 4).Lines[0].Text(), "12.3k");
    options.Mark = DecimalMark::Comma;
    picture.Refresh(model, options, marks);
    EXPECT_TRUE(picture.WholeChanged());
    EXPECT_EQ(picture.CellAt(3, 4).Lines[0].Text(), "12,3k");
    options.ShowTemperatures = true;
    picture.Refresh(model, options, marks);
    EXPECT_TRUE(picture.WholeChanged());
    picture.Invalidate();
    picture.Refresh(model, options, marks);
    EXPECT_TRUE(picture.WholeChanged());
}

TEST(LatticePicture, MarksAndTheCellsTheyLeave) {
    LatticeModel model(540, 365);
    LatticePicture picture;
    const LatticeViewOptions options;
    LatticeMarks marks;
    marks.Selected = CellPos{2, 2};
    model.CoreLattice[2][2].BorderColor = 255;
    picture.Refresh(model, options, marks);
    ASSERT_EQ(picture.Marks().size(), 1u);
    const PictureMark selected = picture.Marks()[0];
    EXPECT_EQ(selected.Kind, MarkKind::Selected);
    EXPECT_EQ(selected.Ink, Colour{255});
    EXPECT_EQ(selected.Left, 2 * model.Pitch);
    EXPECT_EQ(selected.Right, 3 * model.Pitch + 1);

    // The outline moves on: the cells under its old and new places are drawn again, the far
    // ones are not.
    model.CoreLattice[2][2].BorderColor = 0;
    model.CoreLattice[2][3].BorderColor = 255;
    marks.Selected = CellPos{2, 3};
    picture.Refresh(model, options, marks);
    const std::vector<int> changed = Changed(picture);
    for (const auto& [row, col] : {std::pair{2, 2}, {2, 3}, {2, 4}, {3, 3}})
        EXPECT_NE(std::find(changed.begin(), changed.end(), Index(model, row, col)), changed.end())
            << row << "," << col;
    EXPECT_EQ(std::find(changed.begin(), changed.end(), Index(model, 8, 8)), changed.end());

    // A failure is marked in its own colour; a rectangle spans its corners' squares.
    marks.Failed = CellPos{4, 5};
    marks.RectangleFrom = CellPos{6, 7};
    marks.RectangleTo = CellPos{5, 9};
    picture.Refresh(model, options, marks);
    ASSERT_EQ(picture.Marks().size(), 3u);
    const PictureMark& rectangle = picture.Marks()[1];
    EXPECT_EQ(rectangle.Kind, MarkKind::Rectangle);
    EXPECT_EQ(rectangle.Ink, RectangleMarkColour);
    EXPECT_EQ(rectangle.Left, 7 * model.Pitch + 1);
    EXPECT_EQ(rectangle.Top, 5 * model.Pitch + 1);
    EXPECT_EQ(rectangle.Right, 10 * model.Pitch);
    EXPECT_EQ(rectangle.Bottom, 7 * model.Pitch);
    EXPECT_EQ(picture.Marks()[2].Kind, MarkKind::Failure);
    EXPECT_EQ(picture.Marks()[2].Ink, FailureMarkColour);

    // A mark outside the lattice (a damaged position) is not drawn.
    marks = {};
    marks.Failed = CellPos{model.RowCount, 0};
    picture.Refresh(model, options, marks);
    EXPECT_TRUE(picture.Marks().empty());
}

} // namespace
} // namespace lattisim
