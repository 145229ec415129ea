// Whole runs compared with an independent calculation of the same model (tests/golden: a
// separate implementation written from the model's description, not from this code).

#include "lattice/LatticeModel.h"
#include "run/SimulationDriver.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

#include "golden/golden_data.inc"

// Collects what the driver shows after each generation. Each call appends to both vectors, so
// Records[g] and Ratios[g] always belong to the same generation.
class Recorder : public DriverObserver {
public:
    std::vector<HistoryRecord> Records;
    std::vector<double> Ratios;
    void GenerationShown(const HistoryRecord& record, double ratio) override {
        Records.push_back(record);
        Ratios.push_back(ratio);
    }
};

// Lays out one pile with many kinds of cells. It has a populated 3 by 3 uranium block with a
// moderator ring around it, a source, detectors, an absorber holding slow neutron, cells on the
// left edge and in the outer row, and small populations near the threshold of fifty. Every cell
// and value here feeds the golden data, so any change to this layout needs new golden data.
void BuildPile(LatticeModel& m) {
    // The rod position is one of the parameters the golden run was calculated with.
    m.Parameters.SetRodPosition(50);
    for (int r = 8; r <= 10; ++r)
        for (int c = 12; c <= 14; ++c) {
            m.SetCellKind({r, c}, CellType::Uranium);
            m.SetCellPopulation({r, c}, true, 2000.0);
            m.SetCellPopulation({r, c}, false, 800.0);
        }
    // The kind check skips the uranium block, so only the 16 cells around it (25 minus 9) become
    // moderator.
    for (int r = 7; r <= 11; ++r)
        for (int c = 11; c <= 15; ++c)
            if (m.CellKind({r, c}) != CellType::Uranium)
                m.SetCellKind({r, c}, CellType::Moderator);
    m.SetCellKind({9, 5}, CellType::Source);
    m.SetCellKind({9, 20}, CellType::Detector);
    m.SetCellKind({0, 0}, CellType::Detector);
    m.SetCellPopulation({0, 0}, true, 120.0);
    m.SetCellKind({3, 13}, CellType::Absorber);
    m.SetCellPopulation({3, 13}, false, 60.0);
    // Only the centre cell of the block gets this heat content; the other block cells keep what
    // they had.
    m.SetCellEnergy({9, 13}, 700000.0);
    // A uranium cell in column 0 whose right neighbour holds more fast neutron (320 against 300).
    // In GenerationStepTest this gradient decides the leak across the left edge. Slow neutron sit
    // in the cells above and below it.
    m.SetCellKind({5, 0}, CellType::Uranium);
    m.SetCellPopulation({5, 0}, true, 300.0);
    m.SetCellPopulation({5, 1}, true, 320.0);
    m.SetCellPopulation({6, 0}, false, 75.0);
    m.SetCellPopulation({4, 0}, false, 30.0);
    // The order matters here: the heat is set while the cell is uranium, and only then does it
    // become moderator. The assertion after BuildPile expects this cell to have turned into steam.
    m.SetCellKind({15, 3}, CellType::Uranium);
    m.SetCellEnergy({15, 3}, 217000.0);
    m.SetCellKind({15, 3}, CellType::Moderator);
    // Uranium in the outer row and last column, which sends neutron inwards but receives none.
    m.SetCellKind({18, 27}, CellType::Uranium);
    m.SetCellPopulation({18, 27}, true, 400.0);
    // The populations 3.4, 50 and 50.6 straddle the threshold of fifty, so both the drawn path and
    // the expected-value path run.
    m.SetCellPopulation({12, 20}, true, 3.4);
    m.SetCellPopulation({12, 21}, false, 50.0);
    m.SetCellPopulation({12, 22}, true, 50.6);
}

TEST(GoldenRun, PileMatchesIndependentCalculationForTenGenerations) {
    auto model = StartupLattice();
    BuildPile(*model);
    ASSERT_EQ(model->CellKind({15, 3}), CellType::Steam);
    // The golden numbers depend on this exact seed and on the order of every draw. A change to
    // either one changes every comparison below.
    RandomGenerator random(20261212);
    SimulationDriver driver(*model, random);
    // The batch is expected to run exactly this many generations and to show one record for each.
    driver.StepsPerTick = 10;
    Recorder recorder;
    driver.Observer = &recorder;

    const BatchResult result = driver.RunGenerations();
    EXPECT_EQ(result.Generations, 10);
    EXPECT_FALSE(result.Failed);
    ASSERT_EQ(recorder.Records.size(), 10u);
    // The history record's fields in file order.
    const char* const recordFields[] = {"time",
                                        "fast neutron total",
                                        "slow neutron total",
                                        "heat produced",
                                        "heat removed",
                                        "highest uranium temperature",
                                        "lowest uranium temperature",
                                        "highest moderator temperature",
                                        "highest steam percentage",
                                        "fast neutron detected",
                                        "slow neutron detected"};
    // Exact equality on doubles is intended. The run must match the independent calculation bit
    // for bit, so even a reordered sum can fail here.
    for (int g = 0; g < 10; ++g) {
        SCOPED_TRACE("generation " + std::to_string(g + 1));
        // Values() gives the eleven fields in the order listed in recordFields, which is also the
        // order of the golden Record rows.
        const auto values = recorder.Records[g].Values();
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(values[i], golden::PileGenerations[g].Record[i]) << recordFields[i];
        EXPECT_EQ(recorder.Ratios[g], golden::PileGenerations[g].Ratio) << "N(i)/N(i-1) ratio";
    }
    for (const golden::CellState& expected : golden::PileFinalCells) {
        SCOPED_TRACE("final state of cell " + std::to_string(expected.Row) + "," +
                     std::to_string(expected.Col));
        const Cell& cell = model->CoreLattice[expected.Row][expected.Col];
        // The golden data store the material as an integer code, so the kind is compared as an
        // int.
        EXPECT_EQ(static_cast<int>(cell.Kind), expected.Kind) << "material";
        EXPECT_EQ(cell.FastCount, expected.Fast) << "fast neutron";
        EXPECT_EQ(cell.SlowCount, expected.Slow) << "slow neutron";
        EXPECT_EQ(cell.Energy, expected.Energy) << "heat content";
        EXPECT_EQ(cell.Temperature, expected.Temperature) << "temperature";
        EXPECT_EQ(cell.SteamFraction, expected.Steam) << "steam fraction";
    }
    EXPECT_EQ(model->NeutronTotal(true), golden::PileFinalTotals[0]) << "final fast neutron total";
    EXPECT_EQ(model->NeutronTotal(false), golden::PileFinalTotals[1]) << "final slow neutron total";
    const char* const statNames[] = {"fission heat",
                                     "removed heat",
                                     "highest uranium temperature",
                                     "lowest uranium temperature",
                                     "highest moderator temperature",
                                     "lowest moderator temperature",
                                     "highest steam fraction",
                                     "fast neutron detected",
                                     "slow neutron detected",
                                     "fast neutron leaked",
                                     "slow neutron leaked"};
    // This array, statNames and golden::PileFinalStats must keep the same order, index for index.
    const double stats[] = {model->FissionHeat,
                            driver.Run.RemovedHeat,
                            model->MaxUraniumTemperature,
                            model->MinUraniumTemperature,
                            model->MaxModeratorTemperature,
                            model->MinModeratorTemperature,
                            model->MaxSteamFraction,
                            model->FastDetected,
                            model->SlowDetected,
                            model->FastLeak,
                            model->SlowLeak};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(stats[i], golden::PileFinalStats[i]) << statNames[i] << " of the last generation";
}

// A 2 by 2 uranium block with very large populations, with the 12 surrounding cells made absorber.
// The run is expected to stop with a failure, and the test checks the failure's code, place, time
// and the final state.
TEST(GoldenRun, MeltdownFailsWhereIndependentCalculationSays) {
    auto model = StartupLattice();
    for (int r = 9; r <= 10; ++r)
        for (int c = 9; c <= 10; ++c) {
            model->SetCellKind({r, c}, CellType::Uranium);
            model->SetCellPopulation({r, c}, false, 5000000.0);
            model->SetCellPopulation({r, c}, true, 200000.0);
        }
    for (int r = 8; r <= 11; ++r)
        for (int c = 8; c <= 11; ++c)
            if (model->CellKind({r, c}) != CellType::Uranium)
                model->SetCellKind({r, c}, CellType::Absorber);
    RandomGenerator random(7);
    SimulationDriver driver(*model, random);
    // The step count is an upper bound. The failure ends the batch early, and result.Generations
    // must equal the golden count.
    driver.StepsPerTick = 40;

    const BatchResult result = driver.RunGenerations();
    EXPECT_TRUE(result.Failed);
    EXPECT_EQ(result.Generations, golden::MeltdownGenerationsRun);
    EXPECT_EQ(driver.Run.FailureCode, golden::MeltdownFailureCode);
    EXPECT_EQ(driver.Run.FailureRow, golden::MeltdownFailureRow);
    EXPECT_EQ(driver.Run.FailureCol, golden::MeltdownFailureCol);
    EXPECT_EQ(driver.Run.FailureTime, golden::MeltdownFailureTime);
    EXPECT_EQ(model->NeutronTotal(true), golden::MeltdownFinalTotals[0]);
    EXPECT_EQ(model->NeutronTotal(false), golden::MeltdownFinalTotals[1]);
    EXPECT_EQ(model->MaxUraniumTemperature, golden::MeltdownFinalMaxU);
}

} // namespace
} // namespace lattisim
