// Default parameters, presets and the control rod.

#include "params/ParameterSet.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// The defaults are checked field by field, so a change to any default table or constant makes this
// test fail. Each probability row sums to 10000. For example, 9993 + 0 + 5 + 2 and 8295 + 1205 +
// 500 + 0 both give 10000.
TEST(ParameterSet, DefaultsMatchTheTablesOfThePile) {
    const PhysicsParameters params;
    const ParameterSet& p = params.Set;
    // There are seven material rows of four outcomes for fast neutrons. The absorber's row is the
    // same as RodFastProb, which is the full rod.
    const ProbTable fast = {{{9993, 0, 5, 2},
                             {9460, 10, 500, 30},
                             {5400, 0, 100, 4500},
                             {8000, 0, 1500, 500},
                             {9980, 0, 10, 10},
                             {9980, 0, 10, 10},
                             {9980, 0, 10, 10}}};
    // The slow table's fourth column is zero in every row. The absorber's slow row {1000, 0, 9000,
    // 0} equals RodSlowProb, so the default lattice already holds a fully inserted rod.
    const ProbTable slow = {{{9990, 0, 10, 0},
                             {8295, 1205, 500, 0},
                             {9000, 0, 1000, 0},
                             {1000, 0, 9000, 0},
                             {9950, 0, 50, 0},
                             {9900, 0, 100, 0},
                             {9995, 0, 5, 0}}};
    EXPECT_EQ(p.FastProb, fast);
    EXPECT_EQ(p.SlowProb, slow);
    EXPECT_EQ(p.RodFastProb, (ProbRow{8000, 0, 1500, 500}));
    EXPECT_EQ(p.RodSlowProb, (ProbRow{1000, 0, 9000, 0}));
    EXPECT_EQ(p.HeatCapacity, (std::array<double, 7>{0.001, 0.7, 1.0, 0.5, 0.3, 0.3, 0.3}));
    EXPECT_EQ(p.FissionNeutronCount, 2.5);
    EXPECT_EQ(p.FissionHeat, 2.0);
    EXPECT_EQ(p.BoilingPoint, 300.0);
    EXPECT_EQ(p.BoilingHeat, 1000.0);
    EXPECT_EQ(p.CoolingFactor, 0.2);
    EXPECT_EQ(p.SourceNeutronCount, 500.0);
    EXPECT_EQ(p.HeatScale, 0.001);
    EXPECT_EQ(p.EnrichmentIndex, 0);
    EXPECT_EQ(p.ModeratorIndex, 0);
    EXPECT_EQ(p.RodPosition, 0);
    EXPECT_EQ(p.Padding, 0u);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            // The heat transfer matrix must be symmetric. The empty test comes before the
            // moderator test, so the pair [0][2] expects 0.5, not 1.0.
            EXPECT_EQ(p.HeatTransfer[i][j], p.HeatTransfer[j][i]);
            const bool empty = i == 0 || j == 0;
            const bool moderator = i == 2 || j == 2;
            const double expected = empty ? 0.5 : moderator ? 1.0 : (i == 6 && j == 6) ? 0.8 : 0.1;
            EXPECT_EQ(p.HeatTransfer[i][j], expected) << i << "," << j;
        }
    EXPECT_EQ(params.EnrichmentPresets[2].Fast, (ProbRow{8970, 500, 500, 30}));
    EXPECT_EQ(params.EnrichmentPresets[1].Slow, (ProbRow{7800, 1700, 500, 0}));
    EXPECT_EQ(params.ModeratorPresets[1].Slow, (ProbRow{9500, 0, 500, 0}));
    // These slots were never filled, so they must compare equal to a value-initialised PresetSlot.
    EXPECT_EQ(params.ModeratorPresets[2], PresetSlot{});
    EXPECT_EQ(params.EnrichmentPresets[3], PresetSlot{});
}

// The position blends each absorber entry between the empty rod row and the full rod row. At 50,
// fast (9993 + 8000) / 2 = 8996.5 is expected as 8996, and (5 + 1500) / 2 = 752.5 as 752, so the
// half is dropped.
TEST(ParameterSet, RodBlendsTheAbsorberBetweenEmptyAndFullRod) {
    struct Case {
        int Position;
        ProbRow Fast;
        ProbRow Slow;
    } cases[] = {
        {0, {9993, 0, 5, 2}, {9990, 0, 10, 0}},
        {50, {8996, 0, 752, 251}, {5495, 0, 4505, 0}},
        {100, {8000, 0, 1500, 500}, {1000, 0, 9000, 0}},
    };
    for (const Case& c : cases) {
        PhysicsParameters params;
        params.SetRodPosition(c.Position);
        EXPECT_EQ(params.Set.RodPosition, c.Position);
        EXPECT_EQ(params.Set.FastProb[ctAbsorber], c.Fast) << c.Position;
        EXPECT_EQ(params.Set.SlowProb[ctAbsorber], c.Slow) << c.Position;
        // Reading the position back from the blended row must give the position that was set.
        EXPECT_EQ(params.CurrentRodPosition(), c.Position);
    }
}

TEST(ParameterSet, CurrentRodPositionIsLimitedAndSafeWithoutADivisor) {
    PhysicsParameters params;
    // This gives 100 although Set.RodPosition is 0, because the value is derived from the
    // absorber's slow absorb entry. By default that entry equals the full rod's 9000.
    EXPECT_EQ(params.CurrentRodPosition(), 100);
    params.SetRodPosition(37);
    EXPECT_EQ(params.CurrentRodPosition(), 37);
    // Values beyond the range between the empty cell (10) and the full rod (9000) are limited to
    // 100 at the top and 0 at the bottom.
    params.Set.SlowProb[ctAbsorber][opAbsorb] = 9900; // more than the full rod absorbs
    EXPECT_EQ(params.CurrentRodPosition(), 100);
    params.Set.SlowProb[ctAbsorber][opAbsorb] = 0; // less than an empty cell
    EXPECT_EQ(params.CurrentRodPosition(), 0);
    // The full rod now absorbs no more than an empty cell, so the span is zero. The result must be
    // 0, with no division by that span.
    params.Set.RodSlowProb[opAbsorb] = params.Set.SlowProb[ctEmpty][opAbsorb];
    EXPECT_EQ(params.CurrentRodPosition(), 0);
}

TEST(ParameterSet, PresetsReplaceOnlyTheirOwnRows) {
    PhysicsParameters params;
    // Comparing the whole set checks that a preset changes nothing but its own rows and its index.
    ParameterSet expected = params.Set;
    params.ApplyEnrichmentPreset(2);
    expected.EnrichmentIndex = 2;
    expected.FastProb[ctUranium] = {8970, 500, 500, 30};
    expected.SlowProb[ctUranium] = {7800, 1700, 500, 0};
    EXPECT_EQ(params.Set, expected);

    // Only the moderator's slow row is expected to differ here, so its fast row must come out as
    // it was before.
    params.ApplyModeratorPreset(1);
    expected.ModeratorIndex = 1;
    expected.SlowProb[ctModerator] = {9500, 0, 500, 0};
    EXPECT_EQ(params.Set, expected);

    // A slot nothing was stored into holds zeros.
    params.ApplyModeratorPreset(2);
    // Both moderator rows become zero, so a moderator preset writes the fast row too and copies an
    // unfilled slot as it is.
    EXPECT_EQ(params.Set.FastProb[ctModerator], (ProbRow{0, 0, 0, 0}));
    EXPECT_EQ(params.Set.SlowProb[ctModerator], (ProbRow{0, 0, 0, 0}));
}

TEST(ParameterSet, IndicesOutsideThePresetTablesApplyNothing) {
    // 4 is one past slot 3, the last slot read above. Each index gets a fresh PhysicsParameters.
    for (int index : {-1, 4, 1000}) {
        PhysicsParameters params;
        // This row differs from every preset, so a preset applied by mistake would show up in the
        // comparison.
        params.Set.FastProb[ctUranium] = {1, 2, 3, 4};
        // The indices are stored beforehand so that the comparison also proves they are left
        // untouched.
        params.Set.EnrichmentIndex = index;
        params.Set.ModeratorIndex = index;
        const ParameterSet before = params.Set;
        params.ApplyEnrichmentPreset(index);
        params.ApplyModeratorPreset(index);
        EXPECT_EQ(params.Set, before) << index;
    }
}

} // namespace
} // namespace lattisim
