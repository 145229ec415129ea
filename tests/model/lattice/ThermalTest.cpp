// Heat exchange between neighbours, cooling, and the state pass with its failures.

#include "lattice/CellRecord.h"
#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace lattisim {
namespace {

// Conductance of two cells in series with the given capacities and coefficient.
double Conductance(double c1, double c2, double h) {
    return (c1 / 4 * c2 / 4) / (c1 / 4 + c2 / 4) * h;
}

// A lattice without cooling, so that the exchange alone moves heat.
std::unique_ptr<LatticeModel> Uncooled() {
    auto model = StartupLattice();
    model->Parameters.Set.CoolingFactor = 0;
    return model;
}

TEST(Thermal, UraniumAndModeratorNeighboursExchangeThroughTheirConductance) {
    auto model = Uncooled();
    model->SetCellKind({5, 5}, CellType::Uranium);
    model->SetCellEnergy({5, 5}, 100 * 0.7 / 0.001); // 100 degrees
    model->SetCellKind({5, 6}, CellType::Moderator);
    RandomGenerator random(1);
    RunState run;
    model->GenerationStep(run, random);

    const double g = Conductance(0.7, 1.0, 1.0);
    EXPECT_NEAR(g, 0.10294, 1e-5);
    const double perVisit = 0.5 * 80 * g / 0.001;
    EXPECT_NEAR(perVisit, 4117.6, 0.05);
    // The moderator's other neighbours are empty cells at 20 degrees like itself.
    EXPECT_NEAR(model->CellEnergy({5, 6}), 20000 + 2 * perVisit, 1e-6);
    // The uranium also warms its three empty neighbours a little.
    const double toEmpty = 80 * Conductance(0.7, 0.001, 0.5) / 0.001;
    EXPECT_NEAR(model->CellEnergy({5, 5}), 70000 - 2 * perVisit - 3 * toEmpty, 1e-6);
}

TEST(Thermal, NothingFlowsThroughTheLatticeEdge) {
    auto model = Uncooled();
    model->SetCellKind({5, 0}, CellType::Uranium);
    model->SetCellEnergy({5, 0}, 100 * 0.7 / 0.001);
    RandomGenerator random(1);
    RunState run;
    model->GenerationStep(run, random);
    // Right, up and down each take the full exchange; the absent left side takes nothing.
    const double toEmpty = 80 * Conductance(0.7, 0.001, 0.5) / 0.001;
    EXPECT_NEAR(model->CellEnergy({5, 0}), 70000 - 3 * toEmpty, 1e-6);
}

TEST(Thermal, AcrossTheOuterSeamOnlyHalfFlows) {
    auto model = Uncooled();
    model->SetCellKind({18, 5}, CellType::Uranium); // the outer row
    model->SetCellEnergy({18, 5}, 100 * 0.7 / 0.001);
    RandomGenerator random(1);
    RunState run;
    model->GenerationStep(run, random);
    const double halfToEmpty = 0.5 * 80 * Conductance(0.7, 0.001, 0.5) / 0.001;
    EXPECT_NEAR(model->CellEnergy({17, 5}) - 20, halfToEmpty, 1e-9);
}

// A cooling factor of 0.2 takes a fifth of the way to 20 degrees in each generation.
TEST(Thermal, CoolingPullsModeratorAndEmptyCellsTowardsTwentyDegrees) {
    auto model = StartupLattice();
    for (auto& row : model->Parameters.Set.HeatTransfer)
        row.fill(0); // no exchange: cooling alone
    model->SetCellKind({5, 5}, CellType::Moderator);
    model->SetCellEnergy({5, 5}, 120000); // 120 degrees
    model->SetCellKind({6, 6}, CellType::Uranium);
    model->SetCellEnergy({6, 6}, 70000); // not cooled directly
    model->SetCellEnergy({2, 2}, 220);   // an empty cell at 220 degrees
    RandomGenerator random(1);
    RunState run;
    model->GenerationStep(run, random);
    EXPECT_NEAR(model->CellEnergy({5, 5}), 100000, 1e-6);
    EXPECT_NEAR(model->CellTemperature({5, 5}), 100, 1e-9);
    EXPECT_NEAR(model->CellEnergy({2, 2}), 180, 1e-9);
    EXPECT_NEAR(model->CellTemperature({2, 2}), 180, 1e-9);
    // Empty cells at 20 degrees lose nothing.
    EXPECT_NEAR(model->CellEnergy({4, 4}), 20, 1e-9);
    EXPECT_NEAR(run.RemovedHeat, 20000 + 40, 1e-6);
    EXPECT_EQ(model->CellEnergy({6, 6}), 70000);
}

TEST(Thermal, ExtremesWithoutUraniumOrModerator) {
    auto model = StartupLattice();
    RandomGenerator random(1);
    RunState run;
    model->GenerationStep(run, random);
    EXPECT_EQ(model->MaxUraniumTemperature, 0);
    EXPECT_EQ(model->MinUraniumTemperature, 3001);
    EXPECT_EQ(model->MaxModeratorTemperature, 0);
    EXPECT_EQ(model->MinModeratorTemperature, 20);
    EXPECT_EQ(model->MaxSteamFraction, 0);
}

TEST(Thermal, ExtremesFollowTheMaterialAtTheStartOfTheGeneration) {
    auto model = Uncooled();
    for (auto& row : model->Parameters.Set.HeatTransfer)
        row.fill(0);
    model->SetCellKind({2, 2}, CellType::Uranium);
    model->SetCellEnergy({2, 2}, 700000);          // 1000 degrees
    model->SetCellKind({3, 3}, CellType::Uranium); // 20 degrees
    model->SetCellKind({4, 4}, CellType::Moderator);
    model->CoreLattice[4][4].Energy = model->NextLattice[4][4].Energy = 800000; // half boiled
    model->SetCellKind({5, 5}, CellType::Moderator);
    model->CoreLattice[5][5].Energy = model->NextLattice[5][5].Energy = 10000; // 10 degrees
    RandomGenerator random(1);
    RunState run;
    EXPECT_TRUE(model->GenerationStep(run, random));
    EXPECT_NEAR(model->MaxUraniumTemperature, 1000, 1e-9);
    EXPECT_NEAR(model->MinUraniumTemperature, 20, 1e-9);
    EXPECT_NEAR(model->MaxModeratorTemperature, 300, 1e-9);
    EXPECT_NEAR(model->MinModeratorTemperature, 10, 1e-9);
    EXPECT_NEAR(model->MaxSteamFraction, 0.5, 1e-12);
    EXPECT_EQ(model->CellKind({4, 4}), CellType::Steam);
}

// Uranium melts above 3000 degrees, not at them; moderator fails once it has boiled through
// (steam fraction 1), superheated or not. A later failing cell overwrites an earlier one, and the
// generation is completed either way.
TEST(Thermal, MeltingAndBoilingThroughStartExactlyAtTheirLimits) {
    constexpr double Below = -1; // one step of the last bit down, up
    constexpr double Above = +1;
    const auto step = [](double v, double direction) {
        return std::nextafter(v, direction * std::numeric_limits<double>::infinity());
    };
    struct Heated {
        CellPos Pos;
        CellType Kind;
        double HeatContent;
    };
    struct Case {
        const char* Name;
        std::vector<Heated> Cells;
        std::int32_t Failure;
        CellPos Failing;
    };
    // With a heat scale and capacities of 1 a heat content reads as the same number of degrees,
    // and the moderator boils from 300 to 300 + 1000 (the boiling heat): the limits are met
    // exactly.
    const Case cases[] = {
        {"uranium just below 3000 degrees",
         {{{3, 3}, CellType::Uranium, step(3000, Below)}},
         0,
         {}},
        {"uranium at exactly 3000 degrees", {{{3, 3}, CellType::Uranium, 3000}}, 0, {}},
        {"uranium just above 3000 degrees",
         {{{3, 3}, CellType::Uranium, step(3000, Above)}},
         FailureMelting,
         {3, 3}},
        {"two melting cells: the later in row order is named",
         {{{3, 3}, CellType::Uranium, 3100}, {{7, 2}, CellType::Uranium, 3050}},
         FailureMelting,
         {7, 2}},
        {"moderator just short of boiling through",
         {{{6, 8}, CellType::Moderator, step(1300, Below)}},
         0,
         {}},
        {"moderator boiled through exactly",
         {{{6, 8}, CellType::Moderator, 1300}},
         FailureBoiledThrough,
         {6, 8}},
        {"superheated steam", {{{6, 8}, CellType::Moderator, 1500}}, FailureBoiledThrough, {6, 8}},
        {"a melting cell before a boiled-through one",
         {{{3, 3}, CellType::Uranium, 3100}, {{6, 8}, CellType::Moderator, 1500}},
         FailureBoiledThrough,
         {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto model = Uncooled();
        ParameterSet& p = model->Parameters.Set;
        for (auto& row : p.HeatTransfer)
            row.fill(0);
        p.HeatScale = 1;
        p.HeatCapacity.fill(1);
        for (const Heated& cell : c.Cells) {
            model->SetCellKind(cell.Pos, cell.Kind);
            model->DeriveState(model->CoreLattice, cell.Pos, cell.HeatContent);
            model->NextLattice[cell.Pos.Row][cell.Pos.Col] =
                model->CoreLattice[cell.Pos.Row][cell.Pos.Col];
        }
        model->SetCellKind({9, 9}, CellType::Source);
        RandomGenerator random(1);
        RunState run;
        run.SimTime = 12.4;

        EXPECT_EQ(model->GenerationStep(run, random), c.Failure == 0);
        // The readings the limits are compared with.
        const Heated& last = c.Cells.back();
        if (last.Kind == CellType::Uranium) {
            EXPECT_EQ(model->CellTemperature(last.Pos), last.HeatContent);
        } else if (last.HeatContent <= 1300) {
            EXPECT_EQ(model->CellSteam(last.Pos), (last.HeatContent - 300) / 1000);
        }
        EXPECT_EQ(run.FailureCode, c.Failure);
        if (c.Failure != 0) {
            EXPECT_EQ(run.FailureRow, c.Failing.Row);
            EXPECT_EQ(run.FailureCol, c.Failing.Col);
            EXPECT_EQ(run.FailureTime, 12.4);
        }
        EXPECT_EQ(model->CellPopulation({9, 9}, true), 500); // the generation was completed
    }
}

// The cells in use as their file records: compared byte for byte, a NaN equals itself.
std::vector<std::uint8_t> CellImages(const LatticeModel& model, const LatticeArray& lattice) {
    std::vector<std::uint8_t> bytes;
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c) {
            std::uint8_t record[cellrecord::Size];
            cellrecord::Encode(lattice[r][c], record);
            bytes.insert(bytes.end(), record, record + cellrecord::Size);
        }
    return bytes;
}

// Numbers past the range stop the run like a failure of the core, at the first such cell in
// row-major order, and the generation is undone: no number out of range reaches the lattice,
// the statistics, a saved layout or a history record.
TEST(Thermal, NumbersOutOfRangeStopTheRunAtTheFirstCellAndUndoTheGeneration) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const auto slowNeutrons = [](CellPos pos, double n) {
        return [=](LatticeModel& m) {
            m.SetCellKind(pos, CellType::Uranium);
            m.SetCellPopulation(pos, false, n);
        };
    };
    const auto heat = [](CellPos pos, CellType kind, double e) {
        return [=](LatticeModel& m) {
            m.SetCellKind(pos, kind);
            m.CoreLattice[pos.Row][pos.Col].Energy = e;
            m.NextLattice[pos.Row][pos.Col].Energy = e;
        };
    };
    struct Case {
        const char* Name;
        std::function<void(LatticeModel&)> Furnish;
        CellPos Failing;
    };
    // With a fission yield of 1000, natural uranium turns 1e299 slow neutron into
    // 0.1205 * 1e299 * 1000 = 1.2e301 fast ones in one generation.
    const Case cases[] = {
        {"slow neutron multiplied past 1e300", slowNeutrons({5, 6}, 1e299), {5, 6}},
        {"two such cells: the first in row order",
         [&](LatticeModel& m) {
             slowNeutrons({7, 3}, 1e299)(m);
             slowNeutrons({5, 20}, 1e299)(m);
         },
         {5, 20}},
        {"1e297 stays in range", slowNeutrons({5, 6}, 1e297), {-1, 0}},
        {"infinite heat content", heat({4, 4}, CellType::Absorber, Inf), {4, 4}},
        {"NaN heat content", heat({8, 8}, CellType::Empty, NaN), {8, 8}},
        {"heat content below -1e300", heat({2, 11}, CellType::Moderator, -2e300), {2, 11}},
        {"past the range beside a melting uranium cell",
         [&](LatticeModel& m) {
             heat({2, 2}, CellType::Uranium, 3100 * 0.7 / 0.001)(m);
             heat({10, 10}, CellType::Empty, 2e300)(m);
         },
         {10, 10}},
        {"a temperature past 1e300 from a heat content within it",
         [&](LatticeModel& m) {
             m.Parameters.Set.HeatCapacity[CellType::Detector] = 1e-300;
             heat({6, 1}, CellType::Detector, 1e10)(m);
         },
         {6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto model = Uncooled();
        for (auto& row : model->Parameters.Set.HeatTransfer)
            row.fill(0);
        model->Parameters.Set.FissionNeutronCount = 1000;
        model->Parameters.Set.FissionHeat = 0; // the neutron cases do not melt
        c.Furnish(*model);
        // Statistics of an earlier generation, to be kept.
        model->FissionHeat = 11;
        model->MaxUraniumTemperature = 321;
        model->MinUraniumTemperature = 21;
        model->FastDetected = 7;
        model->FastLeak = 3;
        RandomGenerator random(1);
        RunState run;
        run.SimTime = 3.4;
        run.RemovedHeat = 5;
        const auto before = std::make_unique<LatticeModel>(*model);

        const bool completed = model->GenerationStep(run, random);
        if (c.Failing.Row < 0) {
            EXPECT_TRUE(completed);
            EXPECT_EQ(run.FailureCode, 0);
            EXPECT_GT(model->NeutronTotal(true), 1e299);
            continue;
        }
        EXPECT_FALSE(completed);
        EXPECT_EQ(run.FailureCode, FailureOutOfRange);
        EXPECT_EQ(run.FailureRow, c.Failing.Row);
        EXPECT_EQ(run.FailureCol, c.Failing.Col);
        EXPECT_EQ(run.FailureTime, 3.4);
        EXPECT_EQ(SaveLayout(*model), SaveLayout(*before));
        EXPECT_EQ(CellImages(*model, model->NextLattice), CellImages(*before, before->CoreLattice));
        EXPECT_EQ(model->FissionHeat, 11);
        EXPECT_EQ(model->MaxUraniumTemperature, 321);
        EXPECT_EQ(model->MinUraniumTemperature, 21);
        EXPECT_EQ(model->FastDetected, 7);
        EXPECT_EQ(model->FastLeak, 3);
        EXPECT_EQ(model->SourceEmitted, 0);
        EXPECT_EQ(run.RemovedHeat, 5);
        // Like the other failures it refuses the next step until acknowledged.
        EXPECT_FALSE(model->GenerationStep(run, random));
        EXPECT_EQ(run.FailureCode, FailureOutOfRange);
    }
}

} // namespace
} // namespace lattisim
