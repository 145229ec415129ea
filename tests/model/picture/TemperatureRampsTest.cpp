// The ramps of the temperature fill, as the colour key describes them.

#include "picture/TemperatureRamps.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// The tops are the lowest whole degrees T with (10 / scale)^2 * (T - 19)^2 >= 150, worked out
// by hand: 19 + scale * sqrt(1.5), rounded up.
TEST(TemperatureRamps, ShippedTableHasTheThreeRampsWithTheirTops) {
    const struct {
        CellType Material;
        double Top;
    } expected[] = {{CellType::Empty, 81}, {CellType::Uranium, 1857}, {CellType::Moderator, 387}};
    const std::vector<TemperatureRamp> ramps = TemperatureRamps(BuildColourTable());
    ASSERT_EQ(ramps.size(), std::size(expected));
    for (std::size_t i = 0; i < ramps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ramps[i].Material, expected[i].Material);
        EXPECT_EQ(ramps[i].LowTemperature, 20);
        EXPECT_EQ(ramps[i].TopTemperature, expected[i].Top);
        // The ends are the first and the last entry, and the degree below the top is not.
        EXPECT_EQ(RampIndex(ramps[i].Material, 20), 0);
        EXPECT_EQ(RampIndex(ramps[i].Material, expected[i].Top), ColourRampLength - 1);
        EXPECT_LT(RampIndex(ramps[i].Material, expected[i].Top - 1), ColourRampLength - 1);
    }
}

// A row of one colour has no ramp to key; a row that changes colour has, whatever material.
TEST(TemperatureRamps, FollowTheTable) {
    ColourTableArray table = BuildColourTable();
    table[CellType::Uranium].fill(Rgb(200, 0, 0));
    table[CellType::Absorber][ColourRampLength - 1] = Rgb(90, 90, 90);
    const std::vector<TemperatureRamp> ramps = TemperatureRamps(table);
    ASSERT_EQ(ramps.size(), 3u);
    EXPECT_EQ(ramps[0].Material, CellType::Empty);
    EXPECT_EQ(ramps[1].Material, CellType::Moderator);
    EXPECT_EQ(ramps[2].Material, CellType::Absorber);
    EXPECT_EQ(ramps[2].TopTemperature, 3694); // 19 + 3000 * sqrt(1.5) = 3693.2
    EXPECT_EQ(TemperatureColour(table, CellType::Absorber, 3694), Rgb(90, 90, 90));
    EXPECT_EQ(TemperatureColour(table, CellType::Absorber, 3693), Rgb(0, 0, 0));
}

} // namespace
} // namespace lattisim
