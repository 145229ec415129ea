// The fate of a drawn neutron: the bounds on the generator's state against the running sums of
// the weights.

#include "lattice/NeutronFate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace lattisim {
namespace {

// A generator whose next state is the given one: the step run backwards.
RandomGenerator LeadingTo(std::uint32_t state) {
    constexpr std::uint32_t Multiplier = 134775813u;
    std::uint32_t inverse = Multiplier; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - Multiplier * inverse;
    return RandomGenerator((state - 1) * inverse);
}

constexpr double TwoToThe32 = 4294967296.0;

struct WeightCase {
    const char* Name;
    FateWeights Weights;
};

const WeightCase Usable[] = {
    {"natural uranium, slow", {0.1205, 0.05, 0, 0.1659, 0.1659, 0.1659, 0.1659}},
    {"light water, fast", {0, 0.01, 0.45, 0.108, 0.108, 0.108, 0.108}},
    // Sums that are whole multiples of 2^-32: a state lands exactly on each of them.
    {"binary fractions", {0.25, 0.125, 0, 0.0625, 0.03125, 0.5, 0.015625}},
    {"all zero: every draw stays", {0, 0, 0, 0, 0, 0, 0}},
    {"sums beyond one", {0.5, 0.7, 0.1, 0.1, 0.1, 0.1, 0.1}},
    {"below the smallest draw", {1e-300, 1e-12, 0, 0, 0, 0, 2e-10}},
    // Sums between the two smallest states and between the two largest.
    {"next to the ends", {1.5 / TwoToThe32, 0, 0, 0, 0, 0.5, 0.5 - 3 / TwoToThe32}},
    {"a first weight of -0", {-0.0, 0.5, 0, 0, 0, 0, 0.5}},
};

// Every state where a sum could be misjudged (on a bound, one either side, the ends), and a
// spread of others.
std::vector<std::uint32_t> TellingStates(const FateWeights& weights) {
    std::vector<std::uint32_t> states = {0,           1,           2,          0x7FFFFFFFu,
                                         0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    double sum = 0;
    for (double w : weights) {
        sum += w;
        const double scaled = std::floor(sum * TwoToThe32);
        if (scaled >= 0 && scaled < TwoToThe32)
            for (std::int64_t delta : {-1, 0, 1})
                states.push_back(
                    static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled) + delta));
    }
    // The first and last states of every slice of the lookup (the top byte of the state).
    for (std::uint32_t slice = 0; slice < 256; ++slice)
        for (std::uint32_t offset : {0u, 1u, 0xFFFFFEu, 0xFFFFFFu})
            states.push_back((slice << 24) + offset);
    for (std::uint32_t s = 12345; states.size() < 3000; s = s * 2891336453u + 7)
        states.push_back(s);
    return states;
}

// The bounds, and the lookup by the top byte of the state built on them.
TEST(FateBounds, DecideAsTheRunningSumsForEveryTellingState) {
    for (const WeightCase& c : Usable) {
        SCOPED_TRACE(c.Name);
        const FateBounds bounds(c.Weights);
        ASSERT_TRUE(bounds.Usable());
        const FateLookup lookup(bounds);
        for (std::uint32_t state : TellingStates(c.Weights)) {
            RandomGenerator random = LeadingTo(state);
            const NeutronFate expected = DrawFate(c.Weights, random);
            ASSERT_EQ(random.Seed, state);
            ASSERT_EQ(static_cast<int>(bounds.FateIndex(state)) + 1, static_cast<int>(expected))
                << "state " << state;
            ASSERT_EQ(lookup.FateIndex(state), bounds.FateIndex(state)) << "state " << state;
        }
    }
}

TEST(FateBounds, SumsThatDecreaseOrAreNaNAreLeftToTheSums) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FateWeights cases[] = {
        {0.1, 0.1, -0.05, 0.2, 0.2, 0.2, 0.2}, // a cold moderator's slowing down
        {0.1, nan, 0.1, 0.1, 0.1, 0.1, 0.1},
        {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, -std::numeric_limits<double>::infinity()},
    };
    for (const FateWeights& weights : cases)
        EXPECT_FALSE(FateBounds(weights).Usable());
}

// Every weight case, those that can give no fission among them (their draws skip the test).
TEST(DrawFates, TallyTheDrawsOneByOneWithTheYieldDrawAfterEachFission) {
    for (const WeightCase& c : Usable) {
        SCOPED_TRACE(c.Name);
        const FateWeights weights = c.Weights;
        const FateBounds bounds(weights);
        for (double fraction : {0.5, 0.0, 1.0}) {
            for (std::uint32_t seed : {1u, 77u, 0xDEADBEEFu}) {
                for (int count : {0, 1, 17, MaxDrawnNeutrons}) {
                    SCOPED_TRACE(std::to_string(fraction) + " " + std::to_string(seed) + " " +
                                 std::to_string(count));
                    RandomGenerator one(seed);
                    std::array<int, FateCount> expectedCounts{};
                    FateTally expected;
                    for (int i = 0; i < count; ++i) {
                        const NeutronFate fate = DrawFate(weights, one);
                        ++expectedCounts[static_cast<int>(fate) - 1];
                        if (fate == NeutronFate::Fission) {
                            if (fraction > one.NextReal()) {
                                expected.ExtraNeutrons |= std::uint64_t{1} << expected.Fissions;
                                ++expected.ExtraNeutronCount;
                            }
                            ++expected.Fissions;
                        }
                    }
                    RandomGenerator all(seed);
                    RandomGenerator looked(seed);
                    for (const FateTally& tally :
                         {DrawFates(count, bounds, fraction, all),
                          DrawFates(count, FateLookup(bounds), fraction, looked)}) {
                        for (int f = 1; f <= FateCount; ++f)
                            EXPECT_EQ(tally.Count(static_cast<NeutronFate>(f)),
                                      expectedCounts[f - 1])
                                << "fate " << f;
                        EXPECT_EQ(tally.Fissions, expected.Fissions);
                        EXPECT_EQ(tally.ExtraNeutrons, expected.ExtraNeutrons);
                        EXPECT_EQ(tally.ExtraNeutronCount, expected.ExtraNeutronCount);
                    }
                    EXPECT_EQ(all.Seed, one.Seed);
                    EXPECT_EQ(looked.Seed, one.Seed);
                }
            }
        }
    }
}

} // namespace
} // namespace lattisim
