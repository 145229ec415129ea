// Heat content, temperature and the boiling of the moderator.

#include "lattice/ColourTable.h"
#include "lattice/LatticeModel.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

struct DeriveCase {
    const char* Name;
    CellType Kind;
    double Energy;
    CellType ExpectedKind;
    double Temperature;
    double Steam;
};

class DeriveState : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(DeriveState, GivesTemperatureSteamAndMaterial) {
    const DeriveCase& c = GetParam();
    auto model = StartupLattice();
    const CellPos pos{4, 4};
    model->SetCellKind(pos, c.Kind);
    model->DeriveState(model->NextLattice, pos, c.Energy);
    const Cell& cell = model->NextLattice[4][4];
    EXPECT_EQ(cell.Energy, c.Energy);
    EXPECT_EQ(cell.Kind, c.ExpectedKind);
    EXPECT_NEAR(cell.Temperature, c.Temperature, 1e-9 * c.Temperature);
    EXPECT_NEAR(cell.SteamFraction, c.Steam, 1e-12);
}

// Default parameters: moderator capacity 1.0, steam 0.3, boiling at 300 degrees with heat
// 1000, heat scale 0.001, so the boiling level is 300 000 and boiling ends at 1 300 000.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveState,
    ::testing::Values(
        DeriveCase{"LiquidBelowBoiling", ctModerator, 120000, ctModerator, 120, 0},
        DeriveCase{"AtBoilingLevelStillLiquid", ctModerator, 300000, ctModerator, 300, 0},
        DeriveCase{"HalfBoiled", ctModerator, 800000, ctSteam, 300, 0.5},
        DeriveCase{"BoiledThroughAtBoilingPoint", ctModerator, 1300000, ctSteam, 300, 1.0},
        DeriveCase{"Superheated", ctModerator, 1315000, ctSteam, 350, 1.0},
        DeriveCase{"SteamCondensesBelowLevel", ctSteam, 6000, ctModerator, 6, 0},
        DeriveCase{"UraniumAtTwenty", ctUranium, 14000, ctUranium, 20, 0},
        DeriveCase{"UraniumJustBelowLimit", ctUranium, 2099300, ctUranium, 2999, 0},
        DeriveCase{"UraniumAboveLimit", ctUranium, 2100700, ctUranium, 3001, 0},
        DeriveCase{"EmptyCell", ctEmpty, 20, ctEmpty, 20, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DeriveState, NonPositiveCapacityOutsideModeratorCountsAsOne) {
    auto model = StartupLattice();
    model->Parameters.Set.HeatCapacity[ctAbsorber] = 0;
    model->SetCellKind({1, 1}, ctAbsorber);
    model->DeriveState(model->NextLattice, {1, 1}, 50);
    EXPECT_DOUBLE_EQ(model->NextLattice[1][1].Temperature, 50 * 0.001);
}

TEST(SetTemperatureWithBoiling, InvertsDeriveStateAndKeepsSteamAtBoilingPoint) {
    auto model = StartupLattice();
    const CellPos pos{2, 3};
    model->SetCellKind(pos, ctModerator);
    model->SetTemperatureWithBoiling(model->CoreLattice, pos, 350);
    Cell& cell = model->CoreLattice[2][3];
    EXPECT_DOUBLE_EQ(cell.Energy, 1315000);
    EXPECT_EQ(cell.Kind, ctSteam);
    EXPECT_EQ(cell.SteamFraction, 1.0);
    model->DeriveState(model->NextLattice, pos, cell.Energy);
    EXPECT_DOUBLE_EQ(model->NextLattice[2][3].Temperature, 350);

    // Exactly at the boiling point the steam content stays and the heat follows it.
    cell.SteamFraction = 0.25;
    model->SetTemperatureWithBoiling(model->CoreLattice, pos, 300);
    EXPECT_EQ(cell.Kind, ctSteam);
    EXPECT_EQ(cell.SteamFraction, 0.25);
    EXPECT_DOUBLE_EQ(cell.Energy, (300 + 0.25 * 1000) / 0.001);

    model->SetTemperatureWithBoiling(model->CoreLattice, pos, 80);
    EXPECT_EQ(cell.Kind, ctModerator);
    EXPECT_EQ(cell.SteamFraction, 0);
    EXPECT_DOUBLE_EQ(cell.Energy, 80000);
}

TEST(SetCellKind, KeepsTemperatureAndPopulationsAndMirrorsTheCell) {
    auto model = StartupLattice();
    const CellPos pos{3, 5};
    model->SetCellPopulation(pos, true, 7.5);
    model->SetCellPopulation(pos, false, 2.25);
    model->SetCellKind(pos, ctUranium);
    const Cell& cell = model->CoreLattice[3][5];
    EXPECT_EQ(cell.Temperature, 20);
    EXPECT_DOUBLE_EQ(cell.Energy, 14000);
    EXPECT_EQ(cell.FastCount, 7.5);
    EXPECT_EQ(cell.SlowCount, 2.25);
    EXPECT_EQ(cell.FillColor, CellColourTable()[ctUranium][0]);
    EXPECT_EQ(model->NextLattice[3][5], cell);
}

TEST(SetCellKind, ModeratorOnHotCellBoilsAndSteamOnColdCellCondenses) {
    auto model = StartupLattice();
    const CellPos hot{6, 6};
    model->SetCellKind(hot, ctUranium);
    model->SetCellEnergy(hot, 350 * 0.7 / 0.001);
    model->SetCellKind(hot, ctModerator);
    EXPECT_EQ(model->CellKind(hot), ctSteam);
    EXPECT_EQ(model->CellSteam(hot), 1.0);
    EXPECT_NEAR(model->CellEnergy(hot), 1315000, 1e-6);
    EXPECT_EQ(model->NextLattice[6][6].Kind, ctSteam);

    const CellPos cold{7, 7};
    model->SetCellKind(cold, ctSteam);
    EXPECT_EQ(model->CellKind(cold), ctModerator);
    EXPECT_EQ(model->CellSteam(cold), 0);

    // Leaving the moderator family clears the steam.
    model->SetCellKind(hot, ctAbsorber);
    EXPECT_EQ(model->CellSteam(hot), 0);
}

} // namespace
} // namespace lattisim
