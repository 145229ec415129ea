// The run's random generator.

#include "lattice/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace lattisim {
namespace {

// Each draw advances Seed once, as seed * 134775813 + 1 modulo 2^32. NextReal returns the new seed
// divided by 2^32, and NextInt(n) returns the high half of the new seed times n.
TEST(RandomGenerator, IsTheThirtyTwoBitCongruentialSequence) {
    RandomGenerator random(0);
    EXPECT_EQ(random.NextReal(), 1 / 4294967296.0); // 0 * 134775813 + 1
    EXPECT_EQ(random.Seed, 1u);
    // 1 * 134775813 + 1 = 134775814; the high half of 134775814 * 5 is 0.
    EXPECT_EQ(random.NextInt(5), 0u);
    EXPECT_EQ(random.Seed, 134775814u);
    // The multiplication wraps modulo 2^32.
    RandomGenerator wrap(0xFFFFFFFFu);
    wrap.NextReal();
    EXPECT_EQ(wrap.Seed, static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
}

TEST(RandomGenerator, SameSeedRepeatsTheRunAndIntegersAreUniform) {
    RandomGenerator a(2026);
    RandomGenerator b(2026);
    std::array<int, 5> counts{};
    constexpr int Draws = 50000;
    for (int i = 0; i < Draws; ++i) {
        const std::uint32_t x = a.NextInt(5);
        ASSERT_EQ(x, b.NextInt(5));
        ASSERT_LT(x, 5u);
        ++counts[x];
    }
    // Each count is binomial, with mean 10000 and standard deviation sqrt(50000 * 0.2 * 0.8),
    // which is about 89.
    for (int count : counts)
        EXPECT_NEAR(count, Draws / 5, 500); // about six standard deviations
    for (int i = 0; i < 1000; ++i) {
        const double r = a.NextReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(RandomGenerator, TimeOfDaySeedIsWithinADay) {
    // The bound, 24 * 60 * 60 * 1000 = 86,400,000, is the number of milliseconds in one day.
    EXPECT_LT(TimeOfDaySeed(), 24u * 60 * 60 * 1000);
}

} // namespace
} // namespace lattisim
