// The lattice itself: construction, neighbours, outlines, resize, clearing, totals, reset.

#include "lattice/LatticeModel.h"
#include "lattice/ColourTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lattisim {
namespace {

// The counts are the area divided by the pitch, plus one: 540 / 20 + 1 = 28 columns and 360 / 20 +
// 1 = 19 rows. The extra column and row are the outer ones.
TEST(Lattice, MainWindowAreaGivesTwentyEightByNineteenEmptyCellsAtTwentyDegrees) {
    auto model = StartupLattice();
    EXPECT_EQ(model->ColCount, 28);
    EXPECT_EQ(model->RowCount, 19);
    EXPECT_EQ(model->Width, 540);
    EXPECT_EQ(model->Height, 360);
    for (int r = 0; r < model->RowCount; ++r)
        for (int c = 0; c < model->ColCount; ++c) {
            const Cell& cell = model->CoreLattice[r][c];
            // The corners run clockwise from the top left, at pitch times the index in pixels.
            const std::array<Point, 4> corners{Point{20 * c, 20 * r}, Point{20 * c + 20, 20 * r},
                                               Point{20 * c + 20, 20 * r + 20},
                                               Point{20 * c, 20 * r + 20}};
            ASSERT_EQ(cell.Corners, corners) << r << "," << c;
            ASSERT_EQ(cell.Kind, CellType::Empty);
            ASSERT_EQ(cell.FastCount, 0);
            ASSERT_EQ(cell.SlowCount, 0);
            ASSERT_EQ(cell.Temperature, 20.0);
            ASSERT_EQ(cell.Energy, 20.0);
            ASSERT_EQ(cell.SteamFraction, 0);
            ASSERT_EQ(cell.InitMark, 1);
            ASSERT_EQ(cell.BorderColor, 0u);
            ASSERT_EQ(cell.BorderStyle, 0);
            // A new cell takes entry 10 of the Empty ramp as its fill.
            ASSERT_EQ(cell.FillColor, CellColourTable()[CellType::Empty][10]);
            // The next-generation buffer starts as an exact copy of the core lattice.
            ASSERT_EQ(model->NextLattice[r][c], cell);
        }
}

// The arrays have a fixed shape of 26 by 41 whatever size is in use, so a cell's flat offset is
// always r * 41 + c.
TEST(Lattice, ArraysHoldTwentySixRowsOfFortyOneCells) {
    // Cell (r, c) sits at r * 41 + c whatever the size in use.
    LatticeModel model(540, 365);
    const auto* base = &model.CoreLattice[0][0];
    EXPECT_EQ(&model.CoreLattice[3][5] - base, 3 * 41 + 5);
    // The largest lattice uses every row and column of them.
    const LatticeModel largest(2000, 2000);
    EXPECT_EQ(largest.RowCount, 26);
    EXPECT_EQ(largest.ColCount, 41);
}

TEST(Lattice, AnAreaLargerThanTheArraysIsLimitedToThem) {
    // Counts that would pass the array shape are clamped to MaxLatticeCols and MaxLatticeRows.
    LatticeModel model(2000, 2000);
    EXPECT_EQ(model.ColCount, MaxLatticeCols);
    EXPECT_EQ(model.RowCount, MaxLatticeRows);
}

struct NeighbourCase {
    CellPos Pos;
    std::array<CellPos, 4> Expected; // left, right, up, down; Row -1 for none
};

// No cell has the outer row or column as a neighbour. That is why (5, 26) has no right neighbour
// and (17, 3) has none below. Cells in the outer row and column still list their inward
// neighbours, as (18, 27) does with left and up. Row 0 and column 0 lack up and left.
TEST(Lattice, NeighboursAreLeftRightUpDownWithoutTheOuterRowAndColumn) {
    auto model = StartupLattice(); // 19 rows, 28 columns
    constexpr CellPos None{-1, 0};
    const NeighbourCase cases[] = {
        {{0, 0}, {None, CellPos{0, 1}, None, CellPos{1, 0}}},
        {{5, 26}, {CellPos{5, 25}, None, CellPos{4, 26}, CellPos{6, 26}}},
        {{5, 27}, {CellPos{5, 26}, None, CellPos{4, 27}, CellPos{6, 27}}},
        {{17, 3}, {CellPos{17, 2}, CellPos{17, 4}, CellPos{16, 3}, None}},
        {{18, 27}, {CellPos{18, 26}, None, CellPos{17, 27}, None}},
        {{9, 9}, {CellPos{9, 8}, CellPos{9, 10}, CellPos{8, 9}, CellPos{10, 9}}},
    };
    for (const auto& c : cases) {
        const auto got = model->Neighbours(c.Pos);
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(::testing::Message() << c.Pos.Row << "," << c.Pos.Col << " d" << d);
            EXPECT_EQ(got[d].Row, c.Expected[d].Row);
            // The column is compared only when a neighbour exists, since a missing neighbour is
            // marked by its row alone.
            if (c.Expected[d].Row >= 0) {
                EXPECT_EQ(got[d].Col, c.Expected[d].Col);
            }
        }
    }
}

TEST(Lattice, CellOutlineFindsTheCellOfAPixel) {
    auto model = StartupLattice();
    // Pixel x 45 lies in column 45 / 20 = 2 and y 19 in row 0, so the top-left corner is (40, 0)
    // and the bottom-right is (60, 20). At pitch 30, (59, 60) gives column 1 and row 2, so its
    // corner is (30, 60).
    const auto outline = model->CellOutline(45, 19);
    EXPECT_EQ(outline[0], (Point{40, 0}));
    EXPECT_EQ(outline[2], (Point{60, 20}));
    model->ResizeLattice(30);
    EXPECT_EQ(model->CellOutline(59, 60)[0], (Point{30, 60}));
}

// The pitch is clamped to between 20 and 60, and the counts follow area / pitch + 1. For example,
// pitch 30 gives 540 / 30 + 1 = 19 columns and 360 / 30 + 1 = 13 rows. The nominal area of 540 by
// 360 never changes.
TEST(Lattice, ResizeLimitsThePitchAndFitsTheNominalArea) {
    struct Case {
        int Pitch, ExpectedPitch, Cols, Rows;
    } cases[] = {
        {10, 20, 28, 19}, {20, 20, 28, 19}, {30, 30, 19, 13}, {60, 60, 10, 7}, {100, 60, 10, 7}};
    for (const Case& c : cases) {
        auto model = StartupLattice();
        model->ResizeLattice(c.Pitch);
        EXPECT_EQ(model->Pitch, c.ExpectedPitch) << c.Pitch;
        EXPECT_EQ(model->ColCount, c.Cols) << c.Pitch;
        EXPECT_EQ(model->RowCount, c.Rows) << c.Pitch;
        EXPECT_EQ(model->Width, 540) << c.Pitch;
        EXPECT_EQ(model->Height, 360) << c.Pitch;
        EXPECT_EQ(model->CoreLattice[1][2].Corners[0],
                  (Point{2 * c.ExpectedPitch, c.ExpectedPitch}));
    }
}

// Shrinking only lowers the counts in use (360 / 40 + 1 = 10 rows). Cells beyond them stay in the
// arrays and reappear on growing back, with corners recomputed at the new pitch: (15, 20) lands at
// (400, 300).
TEST(Lattice, ShrinkingAndGrowingBackKeepsTheOuterCells) {
    auto model = StartupLattice();
    model->SetCellKind({18, 27}, CellType::Uranium);
    model->SetCellPopulation({18, 27}, true, 42);
    model->SetCellKind({15, 20}, CellType::Detector);
    model->ResizeLattice(40);
    EXPECT_EQ(model->RowCount, 10);
    model->ResizeLattice(20);
    EXPECT_EQ(model->CellKind({18, 27}), CellType::Uranium);
    EXPECT_EQ(model->CellPopulation({18, 27}, true), 42);
    EXPECT_EQ(model->CellKind({15, 20}), CellType::Detector);
    EXPECT_EQ(model->CoreLattice[15][20].Corners[0], (Point{400, 300}));
}

TEST(Lattice, ClearMakesEveryCellEmptyAtTwentyDegrees) {
    auto model = StartupLattice();
    model->SetCellKind({2, 2}, CellType::Moderator);
    model->SetCellPopulation({2, 2}, false, 80);
    model->SetCellKind({4, 4}, CellType::Uranium);
    model->SetCellEnergy({4, 4}, 100000);
    model->CoreLattice[3][3].BorderColor = 255;
    model->ClearLattice();
    for (const CellPos pos : {CellPos{2, 2}, CellPos{4, 4}, CellPos{3, 3}}) {
        const Cell& cell = model->CoreLattice[pos.Row][pos.Col];
        EXPECT_EQ(cell.Kind, CellType::Empty);
        EXPECT_EQ(cell.SlowCount, 0);
        EXPECT_EQ(cell.Temperature, 20);
        EXPECT_EQ(cell.Energy, 20);
        EXPECT_EQ(cell.BorderColor, 0u);
        // The next-generation buffer agrees in material and steam.
        EXPECT_EQ(model->NextLattice[pos.Row][pos.Col].Kind, CellType::Empty);
        EXPECT_EQ(model->NextLattice[pos.Row][pos.Col].SteamFraction, 0);
    }
}

// The sum covers rows below RowCount and columns below ColCount, the outer row included. Cell (20,
// 30) lies outside the size in use, so its count is ignored.
TEST(Lattice, NeutronTotalSumsEveryCellInUseIncludingTheOuterRow) {
    auto model = StartupLattice();
    model->SetCellPopulation({0, 0}, true, 1.5);
    model->SetCellPopulation({18, 27}, true, 2.25);
    model->SetCellPopulation({5, 5}, false, 4);
    model->CoreLattice[20][30].FastCount = 1000; // outside the size in use
    EXPECT_EQ(model->NeutronTotal(true), 3.75);
    EXPECT_EQ(model->NeutronTotal(false), 4);
}

TEST(Lattice, StartResetEmptiesNeutronAndSetsHeatOfTwentyDegrees) {
    auto model = StartupLattice();
    model->SetCellKind({1, 1}, CellType::Uranium);
    model->SetCellEnergy({1, 1}, 700000);
    model->SetCellPopulation({1, 1}, true, 900);
    // A steam cell keeps its material and steam but gets the heat of 20 degrees at the steam
    // capacity: 0.3 * 20 / 0.001 = 6000.
    model->SetCellKind({2, 2}, CellType::Uranium);
    // A uranium heat content of 350 * 0.7 / 0.001 stands for 350 degrees. Turning the cell into
    // moderator at this heat gives full steam, as the checks after the reset show.
    model->SetCellEnergy({2, 2}, 350 * 0.7 / 0.001);
    model->SetCellKind({2, 2}, CellType::Moderator);
    model->DetectedTotal = 10;

    model->ResetForStart();
    EXPECT_EQ(model->CellPopulation({1, 1}, true), 0);
    EXPECT_EQ(model->CellTemperature({1, 1}), 20);
    // The uranium heat of 20 degrees is 20 * 0.7 / 0.001 = 14000, and the reset writes it to both
    // buffers.
    EXPECT_DOUBLE_EQ(model->CellEnergy({1, 1}), 14000);
    EXPECT_DOUBLE_EQ(model->NextLattice[1][1].Energy, 14000);
    EXPECT_EQ(model->CellKind({2, 2}), CellType::Steam);
    EXPECT_EQ(model->CellSteam({2, 2}), 1.0);
    EXPECT_DOUBLE_EQ(model->CellEnergy({2, 2}), 6000);
    EXPECT_EQ(model->DetectedTotal, 0);
}

TEST(ColourTable, RampsRunFromBaseColourToBrightest) {
    const ColourTableArray table = BuildColourTable();
    EXPECT_EQ(table[CellType::Empty][0], Rgb(0, 50, 0));
    EXPECT_EQ(table[CellType::Uranium][0], Rgb(100, 0, 0));
    EXPECT_EQ(table[CellType::Uranium][150], Rgb(245, 0, 0));
    EXPECT_EQ(table[CellType::Moderator][31], Rgb(0, 0, 130)); // round(31 * 150 / 155) = 30
    EXPECT_EQ(table[CellType::Absorber][77], Rgb(0, 0, 0));
    EXPECT_EQ(table[CellType::Source][5], Rgb(128, 0, 128));
    EXPECT_EQ(table[CellType::Detector][5], Rgb(128, 128, 128));
    EXPECT_EQ(table[CellType::Steam][150], Rgb(0, 255, 255));
    // Rgb packs red into the low byte, so pure red equals 255.
    EXPECT_EQ(Rgb(255, 0, 0), 255u); // red in the low byte
}

TEST(ColourTable, RampIndexFollowsTemperature) {
    // The ramp index starts at 0 for 20 degrees and is capped at 150. A rise of one degree, from
    // 1856 to 1857, moves it from 149 to the cap.
    EXPECT_EQ(RampIndex(CellType::Uranium, 20), 0);
    EXPECT_EQ(RampIndex(CellType::Uranium, 1856), 149);
    EXPECT_EQ(RampIndex(CellType::Uranium, 1857), 150);
    EXPECT_EQ(RampIndex(CellType::Uranium, 100000), 150);
    EXPECT_EQ(RampIndex(CellType::Uranium, -2000), 150); // far below 19 counts like far above
    EXPECT_EQ(RampIndex(CellType::Empty, -20), 60);      // 0.04 * 39^2 = 60.84
    EXPECT_EQ(RampIndex(CellType::Moderator, 319), 100); // (300 / 30)^2
}

} // namespace
} // namespace lattisim
