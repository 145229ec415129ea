// Heat content, temperature and the boiling of the moderator.

#include "lattice/ColourTable.h"
#include "lattice/LatticeModel.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// One parameter row: the kind and energy given to the centre cell, then the kind, temperature and
// steam fraction expected after DeriveState.
struct DeriveCase {
    const char* Name;
    CellType Kind;
    double Energy;
    CellType ExpectedKind;
    double Temperature;
    double Steam;
};

class DeriveState : public ::testing::TestWithParam<DeriveCase> {};

// Each case sets the kind of cell (4, 4) and then derives its state into NextLattice from the
// case's energy. Only that lattice is checked.
TEST_P(DeriveState, GivesTemperatureSteamAndMaterial) {
    const DeriveCase& c = GetParam();
    auto model = StartupLattice();
    const CellPos pos{4, 4};
    model->SetCellKind(pos, c.Kind);
    model->DeriveState(model->NextLattice, pos, c.Energy);
    const Cell& cell = model->NextLattice[4][4];
    EXPECT_EQ(cell.Energy, c.Energy);
    EXPECT_EQ(cell.Kind, c.ExpectedKind);
    // The relative tolerance scales with the expected temperature. For example, 800000 energy is
    // 800 heat, 500 above the boiling level: 500/1000 gives steam 0.5 at 300 degrees. 1315000
    // energy is 15 heat past 1300, and 15/0.3 gives 50 degrees above boiling, which is 350.
    EXPECT_NEAR(cell.Temperature, c.Temperature, 1e-9 * c.Temperature);
    EXPECT_NEAR(cell.SteamFraction, c.Steam, 1e-12);
}

// Default parameters: moderator capacity 1.0, steam 0.3, boiling at 300 degrees with heat
// 1000, heat scale 0.001, so the boiling level is 300 000 and boiling ends at 1 300 000.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveState,
    ::testing::Values(
        DeriveCase{"LiquidBelowBoiling", CellType::Moderator, 120000, CellType::Moderator, 120, 0},
        DeriveCase{"AtBoilingLevelStillLiquid", CellType::Moderator, 300000, CellType::Moderator,
                   300, 0},
        DeriveCase{"HalfBoiled", CellType::Moderator, 800000, CellType::Steam, 300, 0.5},
        DeriveCase{"BoiledThroughAtBoilingPoint", CellType::Moderator, 1300000, CellType::Steam,
                   300, 1.0},
        DeriveCase{"Superheated", CellType::Moderator, 1315000, CellType::Steam, 350, 1.0},
        DeriveCase{"SteamCondensesBelowLevel", CellType::Steam, 6000, CellType::Moderator, 6, 0},
        DeriveCase{"UraniumAtTwenty", CellType::Uranium, 14000, CellType::Uranium, 20, 0},
        DeriveCase{"UraniumJustBelowLimit", CellType::Uranium, 2099300, CellType::Uranium, 2999, 0},
        DeriveCase{"UraniumAboveLimit", CellType::Uranium, 2100700, CellType::Uranium, 3001, 0},
        DeriveCase{"EmptyCell", CellType::Empty, 20, CellType::Empty, 20, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The absorber's heat capacity is forced to zero. The expected temperature, 50 times 0.001, is the
// energy scaled and divided by one.
TEST(DeriveState, NonPositiveCapacityOutsideModeratorCountsAsOne) {
    auto model = StartupLattice();
    model->Parameters.Set.HeatCapacity[CellType::Absorber] = 0;
    model->SetCellKind({1, 1}, CellType::Absorber);
    model->DeriveState(model->NextLattice, {1, 1}, 50);
    EXPECT_DOUBLE_EQ(model->NextLattice[1][1].Temperature, 50 * 0.001);
}

// Going from 350 degrees back to energy: 50 degrees above boiling times 0.3 is 15, and 15 plus
// 1300 is 1315 heat. That is 1315000 energy of pure steam.
TEST(SetTemperatureWithBoiling, InvertsDeriveStateAndKeepsSteamAtBoilingPoint) {
    auto model = StartupLattice();
    const CellPos pos{2, 3};
    model->SetCellKind(pos, CellType::Moderator);
    model->SetTemperatureWithBoiling(model->CoreLattice, pos, 350);
    Cell& cell = model->CoreLattice[2][3];
    EXPECT_DOUBLE_EQ(cell.Energy, 1315000);
    EXPECT_EQ(cell.Kind, CellType::Steam);
    EXPECT_EQ(cell.SteamFraction, 1.0);
    // Deriving the stored energy back into NextLattice must give 350 again, so the two methods are
    // inverses.
    model->DeriveState(model->NextLattice, pos, cell.Energy);
    EXPECT_DOUBLE_EQ(model->NextLattice[2][3].Temperature, 350);

    // Exactly at the boiling point the steam content stays and the heat follows it.
    cell.SteamFraction = 0.25;
    model->SetTemperatureWithBoiling(model->CoreLattice, pos, 300);
    EXPECT_EQ(cell.Kind, CellType::Steam);
    EXPECT_EQ(cell.SteamFraction, 0.25);
    // (300 + 0.25 × 1000) / 0.001 gives 550000. The energy tracks the kept steam fraction.
    EXPECT_DOUBLE_EQ(cell.Energy, (300 + 0.25 * 1000) / 0.001);

    // 80 degrees is below boiling, so the cell turns to liquid. Energy is 80 × 1.0 / 0.001, which
    // is 80000.
    model->SetTemperatureWithBoiling(model->CoreLattice, pos, 80);
    EXPECT_EQ(cell.Kind, CellType::Moderator);
    EXPECT_EQ(cell.SteamFraction, 0);
    EXPECT_DOUBLE_EQ(cell.Energy, 80000);
}

TEST(SetCellKind, KeepsTemperatureAndPopulationsAndMirrorsTheCell) {
    auto model = StartupLattice();
    const CellPos pos{3, 5};
    model->SetCellPopulation(pos, true, 7.5);
    model->SetCellPopulation(pos, false, 2.25);
    // Uranium at 20 degrees with capacity 0.7 gives 20 × 0.7 / 0.001 = 14000 energy. The
    // populations set earlier must survive the change of kind.
    model->SetCellKind(pos, CellType::Uranium);
    const Cell& cell = model->CoreLattice[3][5];
    EXPECT_EQ(cell.Temperature, 20);
    EXPECT_DOUBLE_EQ(cell.Energy, 14000);
    EXPECT_EQ(cell.FastCount, 7.5);
    EXPECT_EQ(cell.SlowCount, 2.25);
    EXPECT_EQ(cell.FillColor, CellColourTable()[CellType::Uranium][0]);
    // The core cell is copied whole into NextLattice, so both lattices agree right after the
    // change.
    EXPECT_EQ(model->NextLattice[3][5], cell);
}

TEST(SetCellKind, ModeratorOnHotCellBoilsAndSteamOnColdCellCondenses) {
    auto model = StartupLattice();
    const CellPos hot{6, 6};
    model->SetCellKind(hot, CellType::Uranium);
    // 350 × 0.7 / 0.001 puts the uranium cell at 350 degrees. Making it moderator keeps that
    // temperature, so the cell becomes superheated steam with 1315000 energy.
    model->SetCellEnergy(hot, 350 * 0.7 / 0.001);
    model->SetCellKind(hot, CellType::Moderator);
    EXPECT_EQ(model->CellKind(hot), CellType::Steam);
    EXPECT_EQ(model->CellSteam(hot), 1.0);
    EXPECT_NEAR(model->CellEnergy(hot), 1315000, 1e-6);
    EXPECT_EQ(model->NextLattice[6][6].Kind, CellType::Steam);

    const CellPos cold{7, 7};
    // This cell was never heated. Steam put on it is below boiling and condenses to liquid with no
    // steam.
    model->SetCellKind(cold, CellType::Steam);
    EXPECT_EQ(model->CellKind(cold), CellType::Moderator);
    EXPECT_EQ(model->CellSteam(cold), 0);

    // Leaving the moderator family clears the steam.
    model->SetCellKind(hot, CellType::Absorber);
    // Absorber is outside the moderator and steam kinds, so its steam fraction is reset to zero.
    EXPECT_EQ(model->CellSteam(hot), 0);
}

} // namespace
} // namespace lattisim
