// The growth factor of a cold, source-free pile and the search for its critical rod position.

#include "lattice/CriticalRod.h"
#include "lattice/LayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace lattisim {
namespace {

std::unique_ptr<LatticeModel> LoadExample(const std::string& name) {
    auto model = StartupLattice();
    const IoResult loaded = LoadLayoutFile(std::string(LATTISIM_EXAMPLES_DIR) + "/" + name, *model);
    EXPECT_TRUE(loaded) << loaded.Error;
    return model;
}

TEST(CriticalRod, FractionalRodBlendAgreesWithTheWholePercentRule) {
    PhysicsParameters whole;
    // Rows whose differences do not divide evenly by 100, so that the rounding shows.
    whole.Set.FastProb[CellType::Empty] = {9993, 1, 5, 2};
    whole.Set.RodFastProb = {7001, 3, 2497, 499};
    whole.Set.RodSlowProb = {1234, 0, 8765, 1};
    PhysicsParameters fractional = whole;
    for (int p = 0; p <= 100; ++p) {
        SCOPED_TRACE(p);
        whole.SetRodPosition(p);
        SetFractionalRodPosition(fractional, p);
        EXPECT_EQ(fractional.Set, whole.Set);
    }
    // Between whole percents the rows lie between their neighbours' rows.
    SetFractionalRodPosition(fractional, 37.5);
    EXPECT_EQ(fractional.Set.SlowProb[CellType::Absorber][Outcome::Absorb],
              10 + std::nearbyint(8755 * 0.375));
}

// Every cell an absorber whose neutron never move (no pass): no leak, no neighbour, and each
// cell a two-group multiplier. A fast neutron causes fission with f, slows down with s; a slow
// one causes fission with g; the rest is absorbed. Then fast' = nu (f fast + g slow) and
// slow' = s fast, and the growth factor is the larger root of x^2 - nu f x - nu g s = 0. The
// rod blends f and g linearly from the empty rows to the rod rows (which hold no fission), so
// the pile is critical where nu f + nu g s = 1.
struct StillMedium {
    double Nu;
    ProbRow EmptyFast, EmptySlow;

    std::unique_ptr<LatticeModel> Build() const {
        auto model = StartupLattice();
        for (int r = 0; r < model->RowCount - 1; ++r)
            for (int c = 0; c < model->ColCount - 1; ++c)
                model->SetCellKind({r, c}, CellType::Absorber);
        ParameterSet& set = model->Parameters.Set;
        set.FissionNeutronCount = Nu;
        set.FastProb[CellType::Empty] = EmptyFast;
        set.SlowProb[CellType::Empty] = EmptySlow;
        set.RodFastProb = {0, 0, static_cast<std::uint16_t>(10000 - EmptyFast[Outcome::SlowDown]),
                           EmptyFast[Outcome::SlowDown]};
        set.RodSlowProb = {0, 0, 10000, 0};
        return model;
    }
    double Growth(double position) const {
        const double out = 1 - position / 100;
        const double f = EmptyFast[Outcome::Fission] / ProbabilityUnit * out;
        const double s = EmptyFast[Outcome::SlowDown] / ProbabilityUnit;
        const double g = EmptySlow[Outcome::Fission] / ProbabilityUnit * out;
        return (Nu * f + std::sqrt(Nu * f * Nu * f + 4 * Nu * g * s)) / 2;
    }
    double CriticalPosition() const {
        const double atRodOut = Nu * EmptyFast[Outcome::Fission] / ProbabilityUnit +
                                Nu * EmptySlow[Outcome::Fission] / ProbabilityUnit *
                                    EmptyFast[Outcome::SlowDown] / ProbabilityUnit;
        return 100 * (1 - 1 / atRodOut);
    }
};

TEST(CriticalRod, StillMediumGrowsByItsTwoGroupFactor) {
    const StillMedium medium{2.4, {0, 2000, 3000, 5000}, {0, 6000, 4000, 0}};
    const auto model = medium.Build();
    GrowthIteration iteration(*model);
    for (double position : {0.0, 16.0, 33.3, 80.0}) {
        SCOPED_TRACE(position);
        const std::optional<GrowthFactor> growth = iteration.Measure(position);
        ASSERT_TRUE(growth);
        EXPECT_TRUE(growth->Converged);
        EXPECT_NEAR(growth->Growth, medium.Growth(position), 1e-9);
    }
}

// The three answers, on media whose critical position can be written down.
TEST(CriticalRod, SearchGivesTheThreeOutcomes) {
    struct Case {
        const char* Label;
        StillMedium Medium;
        Criticality Outcome;
    } cases[] = {
        {"CriticalAtOneSixth",
         {2.4, {0, 2000, 3000, 5000}, {0, 6000, 4000, 0}},
         Criticality::CriticalInside},
        {"CriticalNearTheFullRod",
         {10, {0, 3000, 2000, 5000}, {0, 6000, 4000, 0}},
         Criticality::CriticalInside},
        {"TooLittleFission",
         {2.4, {0, 1000, 4000, 5000}, {0, 2000, 8000, 0}},
         Criticality::SubcriticalRodOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        const auto model = c.Medium.Build();
        const std::optional<CriticalRodResult> result = FindCriticalRodPosition(*model);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Outcome, c.Outcome);
        EXPECT_NEAR(result->GrowthRodOut, c.Medium.Growth(0), 1e-9);
        EXPECT_NEAR(result->GrowthRodIn, c.Medium.Growth(100), 1e-9);
        if (c.Outcome != Criticality::CriticalInside)
            continue;
        EXPECT_NEAR(result->Position, c.Medium.CriticalPosition(), CriticalRodResolution);
        EXPECT_NEAR(result->GrowthAtPosition, c.Medium.Growth(result->Position), 1e-9);
    }

    // A rod whose full rows still multiply: above 1 at every position.
    const auto model = StillMedium{2.4, {0, 2000, 3000, 5000}, {0, 6000, 4000, 0}}.Build();
    model->Parameters.Set.RodFastProb = {0, 1500, 3500, 5000};
    model->Parameters.Set.RodSlowProb = {0, 8000, 2000, 0};
    const std::optional<CriticalRodResult> result = FindCriticalRodPosition(*model);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, Criticality::SupercriticalRodIn);
    EXPECT_GT(result->GrowthRodIn, 1);
}

// Whether the generation step of the model advances a population of the cell by expected
// values alone: the population, and the group of it that moves on, are above 50 (or there is
// nothing).
bool AdvancedByExpectedValues(const LatticeModel& model, const CellPos& pos, bool fast) {
    const double n = model.CellPopulation(pos, fast);
    const double lost = model.OutcomeProbability(pos, fast, Outcome::Fission) * n +
                        model.OutcomeProbability(pos, fast, Outcome::Absorb) * n +
                        (fast ? model.OutcomeProbability(pos, fast, Outcome::SlowDown) * n : 0);
    return n == 0 || (n > MovingThreshold && n - lost > MovingThreshold);
}

// The reference: the model's own generation step on a pile where it advances every cell by
// expected values, with the temperatures put back and the populations scaled to the fixed
// total after each generation. It starts from the distribution the iteration settled on; if
// the two steps differed, the growth would drift away from there. The edge rule may leave the
// ratio of totals in a cycle of a few generations: the growth is its mean over the last
// averaged generations.
double GrowthByGenerationSteps(const LatticeModel& settled, int rodPosition, int generations,
                               int averaged) {
    auto model = std::make_unique<LatticeModel>(settled);
    model->Parameters.SetRodPosition(rodPosition);
    const auto cold = std::make_unique<LatticeModel>(*model);
    RandomGenerator random(1);
    const double held = model->NeutronTotal(true) + model->NeutronTotal(false);
    double growthSum = 0;
    for (int g = 0; g < generations; ++g) {
        for (int r = 0; r < model->RowCount; ++r)
            for (int c = 0; c < model->ColCount; ++c)
                for (const bool fast : {true, false})
                    if (!AdvancedByExpectedValues(*model, {r, c}, fast)) {
                        ADD_FAILURE() << "cell " << r << "," << c << " would draw neutron";
                        return 0;
                    }
        RunState run;
        EXPECT_TRUE(model->GenerationStep(run, random));
        const double next = model->NeutronTotal(true) + model->NeutronTotal(false);
        if (g >= generations - averaged)
            growthSum += next / held;
        for (int r = 0; r < model->RowCount; ++r)
            for (int c = 0; c < model->ColCount; ++c) {
                const CellPos pos{r, c};
                const double fast = model->CellPopulation(pos, true) * held / next;
                const double slow = model->CellPopulation(pos, false) * held / next;
                model->CoreLattice[r][c] = cold->CoreLattice[r][c];
                model->SetCellPopulation(pos, true, fast);
                model->SetCellPopulation(pos, false, slow);
            }
    }
    return growthSum / averaged;
}

// Fuel and moderator alternating over a lattice of 5 rows and 7 columns, with an absorber
// column in the middle: small enough for every population to stay above 50.
std::unique_ptr<LatticeModel> SmallPile() {
    auto model = std::make_unique<LatticeModel>(140, 100);
    for (int r = 0; r < model->RowCount - 1; ++r)
        for (int c = 0; c < model->ColCount - 1; ++c)
            model->SetCellKind({r, c}, c == 3             ? CellType::Absorber
                                       : (r + c) % 2 == 0 ? CellType::Uranium
                                                          : CellType::Moderator);
    model->Parameters.ApplyEnrichmentPreset(1);
    model->Parameters.ApplyModeratorPreset(1);
    return model;
}

TEST(CriticalRod, GrowthAgreesWithTheGenerationStepOfTheModel) {
    const auto pile = SmallPile();
    ASSERT_EQ(pile->RowCount - 1, 5);
    ASSERT_EQ(pile->ColCount - 1, 7);
    GrowthIteration iteration(*pile);
    for (int position : {0, 30}) {
        SCOPED_TRACE(position);
        const std::optional<GrowthFactor> growth = iteration.Measure(position);
        ASSERT_TRUE(growth);
        ASSERT_TRUE(growth->Converged);
        EXPECT_NEAR(growth->Growth, GrowthByGenerationSteps(iteration.Pile(), position, 500, 200),
                    1e-7);
    }
}

TEST(CriticalRod, GrowthFallsAsTheRodGoesIn) {
    const auto pile = LoadExample("pile.mnt");
    GrowthIteration iteration(*pile);
    double previous = 0;
    for (int position = 0; position <= 100; position += 10) {
        SCOPED_TRACE(position);
        const std::optional<GrowthFactor> growth = iteration.Measure(position);
        ASSERT_TRUE(growth);
        EXPECT_TRUE(growth->Converged);
        if (position > 0) {
            EXPECT_LT(growth->Growth, previous);
        }
        previous = growth->Growth;
    }
}

TEST(CriticalRod, StoppedSearchGivesNoAnswer) {
    const auto pile = LoadExample("pile.mnt");
    std::vector<double> reported;
    const std::optional<CriticalRodResult> result =
        FindCriticalRodPosition(*pile, [&](double done) {
            reported.push_back(done);
            return reported.size() < 2000;
        });
    EXPECT_FALSE(result);
    EXPECT_EQ(reported.size(), 2000u);
    // Stopped in the middle: some of the search was done, not all of it.
    EXPECT_GT(reported.back(), 0);
    EXPECT_LT(reported.back(), 1);

    reported.clear();
    ASSERT_TRUE(FindCriticalRodPosition(*pile, [&](double done) {
        reported.push_back(done);
        return true;
    }));
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), 1.0);
}

} // namespace
} // namespace lattisim
