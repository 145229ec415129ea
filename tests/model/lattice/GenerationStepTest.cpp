// The neutron game of one generation.

#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace lattisim {
namespace {

TEST(GenerationStep, SourceInTheMiddleEmitsThenSpreadsByExpectedValues) {
    auto model = StartupLattice();
    const CellPos middle{9, 13};
    model->SetCellKind(middle, CellType::Source);
    RandomGenerator random(1);
    RunState run;

    ASSERT_TRUE(model->GenerationStep(run, random));
    EXPECT_EQ(model->SourceEmitted, 500);
    EXPECT_EQ(model->CellPopulation(middle, true), 500);
    EXPECT_EQ(model->NeutronTotal(true), 500);
    EXPECT_EQ(model->NeutronTotal(false), 0);

    // Source row 9980, 0, 10, 10: 0.5 slow down, 0.5 are absorbed, 499 move on, a fifth to
    // each neighbour and a fifth staying with the 500 new ones.
    ASSERT_TRUE(model->GenerationStep(run, random));
    for (const CellPos n : model->Neighbours(middle))
        EXPECT_DOUBLE_EQ(model->CellPopulation(n, true), 99.8);
    EXPECT_DOUBLE_EQ(model->CellPopulation(middle, true), 599.8);
    EXPECT_DOUBLE_EQ(model->CellPopulation(middle, false), 0.5);
    EXPECT_DOUBLE_EQ(model->NeutronTotal(true), 999.0);
}

// A detector counts the neutron that move on through it: expected values above 50, whole
// neutron drawn one by one at 50 and below.
TEST(GenerationStep, DetectorCountsAndTheThresholdOfFifty) {
    struct Case {
        double Fast;
        double Detected;
    } cases[] = {{100, 99.8}, {51, 51 * 0.998}, {50, 50}, {10, 10}, {2.5, 2}, {3.5, 4}, {0.4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fast);
        auto model = StartupLattice();
        model->SetCellKind({6, 6}, CellType::Detector);
        model->SetCellPopulation({6, 6}, true, c.Fast);
        RandomGenerator random(99);
        RunState run;
        model->GenerationStep(run, random);
        EXPECT_NEAR(model->FastDetected, c.Detected, 1e-9);
        EXPECT_EQ(model->SlowDetected, 0);
    }
}

// A population above 50 goes by expected values, but its moving part, once fissions,
// absorptions and slowing down are taken out, is drawn neutron by neutron when it is 50 or
// fewer. A detector that slows down half its fast neutron and passes the other half makes
// the moving part exactly half the population.
TEST(GenerationStep, MovingNeutronOfFiftyAreDrawnAndAboveFiftySpread) {
    struct Case {
        double Fast;
        double Moving;
        bool Drawn;
    } cases[] = {{102, 51, false}, {100.5, 50.25, false}, {100, 50, true}, {98, 49, true}};
    const CellPos cell{6, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fast);
        auto model = StartupLattice();
        model->Parameters.Set.FastProb[CellType::Detector] = {5000, 0, 0, 5000};
        model->SetCellKind(cell, CellType::Detector);
        model->SetCellPopulation(cell, true, c.Fast);
        RandomGenerator random(99);
        const std::uint32_t seed = random.Seed;
        RunState run;
        ASSERT_TRUE(model->GenerationStep(run, random));
        EXPECT_EQ(model->FastDetected, c.Moving);
        EXPECT_EQ(model->CellPopulation(cell, false), c.Fast / 2); // slowed down, staying
        EXPECT_EQ(random.Seed != seed, c.Drawn);
        double moved = 0;
        for (const CellPos n : model->Neighbours(cell)) {
            const double fast = model->CellPopulation(n, true);
            if (c.Drawn) {
                EXPECT_EQ(fast, std::nearbyint(fast)) << "a drawn neutron moves whole";
            } else {
                EXPECT_EQ(fast, 0.2 * c.Moving);
            }
            moved += fast;
        }
        EXPECT_DOUBLE_EQ(moved + model->CellPopulation(cell, true), c.Moving);
    }
}

TEST(GenerationStep, PopulationBelowOneHalfVanishesWithoutTrace) {
    auto model = StartupLattice();
    model->SetCellPopulation({6, 6}, true, 0.4);
    model->SetCellPopulation({6, 7}, false, 0.5); // rounds to even: 0
    RandomGenerator random(5);
    RunState run;
    const std::uint32_t seed = random.Seed;
    model->GenerationStep(run, random);
    EXPECT_EQ(model->NeutronTotal(true), 0);
    EXPECT_EQ(model->NeutronTotal(false), 0);
    EXPECT_EQ(model->FastLeak + model->SlowLeak, 0);
    EXPECT_EQ(random.Seed, seed); // nothing was drawn
}

TEST(GenerationStep, ExpectedValueFissionMakesFastNeutronAndHeat) {
    auto model = StartupLattice();
    model->SetCellKind({8, 8}, CellType::Uranium);
    model->SetCellPopulation({8, 8}, false, 1000);
    RandomGenerator random(3);
    RunState run;
    model->GenerationStep(run, random);
    // Natural uranium, slow row 8295, 1205, 500, 0: 120.5 fissions of 2.5 neutron and 2 heat.
    EXPECT_DOUBLE_EQ(model->FissionHeat, 241);
    EXPECT_DOUBLE_EQ(model->CellPopulation({8, 8}, true), 301.25);
    // 50 are absorbed; the remaining 829.5 spread, a fifth each way and a fifth staying.
    EXPECT_DOUBLE_EQ(model->CellPopulation({8, 8}, false), 0.2 * 829.5);
    EXPECT_DOUBLE_EQ(model->CellPopulation({8, 9}, false), 0.2 * 829.5);
}

TEST(GenerationStep, SampledFissionAddsTwoOrThreeForAYieldOfTwoAndAHalf) {
    int three = 0;
    constexpr int Trials = 2000;
    for (std::uint32_t seed = 1; seed <= Trials; ++seed) {
        auto model = StartupLattice();
        model->Parameters.Set.FastProb[CellType::Uranium] = {0, 10000, 0, 0};
        model->SetCellKind({4, 4}, CellType::Uranium);
        model->SetCellPopulation({4, 4}, true, 1);
        RandomGenerator random(seed);
        RunState run;
        model->GenerationStep(run, random);
        const double fast = model->CellPopulation({4, 4}, true);
        ASSERT_TRUE(fast == 2 || fast == 3) << fast;
        ASSERT_EQ(model->FissionHeat, 2.0);
        three += fast == 3;
    }
    // Half of them, within five standard deviations (about 112).
    EXPECT_NEAR(three, Trials / 2, 112);
}

// The fate of one sampled neutron follows the running sum of the weights: fission, absorption,
// slowing down, then a fifth of the pass probability for left, right, up and down; what is
// left over stays, and so does a draw of exactly 0. Each seed below makes the generator's first
// draw the number given (a fission draws a second one for the half neutron of a yield of 2.5).
TEST(GenerationStep, EachFateOfASampledNeutronSendsItToItsPlace) {
    const CellPos cell{5, 5};
    struct Case {
        const char* Fate;
        std::uint32_t Seed;
        double Draw;
        CellPos Where; // the cell that holds the neutron afterwards (row -1: none does)
        double Fast;
        double Slow;
    };
    const Case cases[] = {
        {"fission, no extra neutron", 3960092303u, 0.05, cell, 2, 0}, // then 0.62
        {"fission, an extra neutron", 2689557307u, 0.01, cell, 3, 0}, // then 0.10
        {"absorption", 3355889418u, 0.2, {-1, 0}, 0, 0},
        {"slowing down", 3400777400u, 0.35, cell, 0, 1},
        {"left", 134663946u, 0.45, {5, 4}, 1, 0},
        {"right", 1812608655u, 0.55, {5, 6}, 1, 0},
        {"up", 2841462497u, 0.65, {4, 5}, 1, 0},
        {"down", 3870316339u, 0.75, {6, 5}, 1, 0},
        {"staying", 3915204321u, 0.9, cell, 1, 0},
        {"staying on a draw of 0", 649090867u, 0.0, cell, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fate);
        RandomGenerator replay(c.Seed);
        ASSERT_NEAR(replay.NextReal(), c.Draw, 1e-9); // the seed draws what the case says
        auto model = StartupLattice();
        // Weights 0.1 fission, 0.2 absorption, 0.1 slowing down, 0.5 pass (0.1 per move).
        model->Parameters.Set.FastProb[CellType::Absorber] = {5000, 1000, 2000, 1000};
        model->SetCellKind(cell, CellType::Absorber);
        model->SetCellPopulation(cell, true, 1);
        RandomGenerator random(c.Seed);
        RunState run;
        ASSERT_TRUE(model->GenerationStep(run, random));

        if (c.Where.Row >= 0) {
            EXPECT_EQ(model->CellPopulation(c.Where, true), c.Fast);
            EXPECT_EQ(model->CellPopulation(c.Where, false), c.Slow);
        }
        // Nowhere else, and nothing leaked.
        EXPECT_EQ(model->NeutronTotal(true), c.Fast);
        EXPECT_EQ(model->NeutronTotal(false), c.Slow);
        EXPECT_EQ(model->FastLeak + model->SlowLeak, 0);
        EXPECT_EQ(model->FissionHeat, c.Fast > 1 ? 2.0 : 0.0);
    }
}

TEST(OutcomeProbability, TemperatureFeedbackActsOnModeratorSlowingDownOnly) {
    auto model = StartupLattice();
    const CellPos pos{5, 5};
    model->SetCellKind(pos, CellType::Moderator);
    model->CoreLattice[5][5].Temperature = 120;
    model->TemperatureFeedback = false;
    EXPECT_DOUBLE_EQ(model->OutcomeProbability(pos, true, Outcome::SlowDown), 0.45);
    model->TemperatureFeedback = true;
    EXPECT_DOUBLE_EQ(model->OutcomeProbability(pos, true, Outcome::SlowDown), 0.225);
    EXPECT_DOUBLE_EQ(model->OutcomeProbability(pos, true, Outcome::Pass), 0.54);

    // Steam half boiled at 300 degrees mixes the moderator and steam rows.
    Cell& cell = model->CoreLattice[5][5];
    cell.Kind = CellType::Steam;
    cell.SteamFraction = 0.5;
    cell.Temperature = 300;
    EXPECT_NEAR(model->OutcomeProbability(pos, true, Outcome::SlowDown), 0.0902, 1e-15);
    EXPECT_NEAR(model->OutcomeProbability(pos, true, Outcome::Pass), 0.769, 1e-15);
    EXPECT_NEAR(model->OutcomeProbability(pos, false, Outcome::Absorb), 0.5 * 0.1 + 0.5 * 0.0005,
                1e-15);
}

// A cell at the left edge with 100 fast neutron; its right neighbour decides the leak to the left.
TEST(GenerationStep, BoundaryLeakGrowsWithTheGradientTowardsTheInside) {
    struct Case {
        double Right;
        double LeakShare; // of the moving neutron
    } cases[] = {{300, 0.2}, {200, 0.2}, {120, 0.12}, {100, 0.1}, {80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Right);
        auto model = StartupLattice();
        model->SetCellPopulation({5, 0}, true, 100);
        model->SetCellPopulation({5, 1}, true, c.Right);
        RandomGenerator random(1);
        RunState run;
        model->GenerationStep(run, random);
        const double moving = 100 - 0.0005 * 100 - 0.0002 * 100; // empty row 9993, 0, 5, 2
        EXPECT_NEAR(model->FastLeak, c.LeakShare * moving, 1e-9);
        // What does not leak stays in the cell.
        const double stay =
            model->CellPopulation({5, 0}, true) - 0.2 * (c.Right - 0.07 * c.Right / 100);
        EXPECT_NEAR(stay, moving - (3 * 0.2 + c.LeakShare) * moving, 1e-9);
    }
}

TEST(GenerationStep, ALineWithoutNeighboursLeaksNothingSideways) {
    LatticeModel model(0, 365); // a single column in use
    ASSERT_EQ(model.ColCount, 1);
    model.SetCellPopulation({5, 0}, true, 1000);
    RandomGenerator random(1);
    RunState run;
    model.GenerationStep(run, random);
    const double moving = 1000 - 0.0005 * 1000 - 0.0002 * 1000;
    EXPECT_EQ(model.FastLeak, 0);
    EXPECT_DOUBLE_EQ(model.CellPopulation({4, 0}, true), 0.2 * moving);
    EXPECT_DOUBLE_EQ(model.CellPopulation({5, 0}, true), moving - 0.4 * moving);
}

TEST(GenerationStep, OuterRowSendsInwardsButReceivesNothing) {
    auto model = StartupLattice(); // row 18 is the outer row
    model->SetCellPopulation({17, 5}, true, 1000);
    model->SetCellPopulation({18, 9}, true, 1000);
    RandomGenerator random(1);
    RunState run;
    model->GenerationStep(run, random);
    const double moving = 1000 - 0.0005 * 1000 - 0.0002 * 1000;
    EXPECT_EQ(model->CellPopulation({18, 5}, true), 0);
    EXPECT_DOUBLE_EQ(model->CellPopulation({17, 9}, true), 0.2 * moving);
}

TEST(GenerationStep, PendingFailureRefusesTheStepAndChangesNothing) {
    auto model = StartupLattice();
    model->SetCellKind({9, 9}, CellType::Source);
    model->SetCellPopulation({9, 10}, true, 30);
    RunState run;
    run.FailureCode = FailureBoiledThrough;
    RandomGenerator random(8);
    const auto before = SaveLayout(*model);
    EXPECT_FALSE(model->GenerationStep(run, random));
    EXPECT_EQ(SaveLayout(*model), before);
    EXPECT_EQ(random.Seed, 8u);
    EXPECT_EQ(run.FailureCode, FailureBoiledThrough);
}

} // namespace
} // namespace lattisim
