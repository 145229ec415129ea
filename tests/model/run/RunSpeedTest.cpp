// The sizing of the fastest speed's batches.

#include "run/RunSpeed.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// A batch is sized to take about 30 ms at the rate the last one ran, grows at most fourfold
// at a time, and never drops below one generation.
TEST(FastestBatchSizer, SizesTheNextBatchFromTheLastOnesRate) {
    struct Case {
        const char* Name;
        int Generations;
        double Milliseconds;
        int Expected;
    };
    const Case cases[] = {
        {"rate of 1 ms a generation", 20, 20.0, 30},
        {"slow generations shrink the batch", 20, 200.0, 3},
        {"a generation slower than the target", 1, 500.0, 1},
        {"quick batch grows only fourfold", 20, 1.0, 80},
        {"too quick to time", 20, 0.0, 80},
        {"a clock that went back", 20, -5.0, 80},
        {"exact target", 300, 30.0, 300},
    };
    for (const Case& c : cases) {
        FastestBatchSizer sizer;
        sizer.Record(c.Generations, c.Milliseconds);
        EXPECT_EQ(sizer.NextBatch(), c.Expected) << c.Name;
    }
}

TEST(FastestBatchSizer, ReachesTheTargetAndStartsAgainAfterAReset) {
    FastestBatchSizer sizer;
    // 10 microseconds a generation: 3000 generations make 30 ms.
    for (int i = 0; i < 10; ++i)
        sizer.Record(sizer.NextBatch(), sizer.NextBatch() * 0.01);
    EXPECT_EQ(sizer.NextBatch(), 3000);
    // A batch that ran no generation (a refused step) teaches nothing.
    sizer.Record(0, 50);
    EXPECT_EQ(sizer.NextBatch(), 3000);
    sizer.Reset();
    EXPECT_EQ(sizer.NextBatch(), FastestBatchSizer::FirstBatch);
}

TEST(RunSpeed, AStoredNumberOutOfRangeGivesTheStandardPace) {
    EXPECT_EQ(RunSpeedFromIndex(4), RunSpeed::Fastest);
    for (int stored : {-1, 5, 1000})
        EXPECT_EQ(RunSpeedFromIndex(stored), RunSpeed::Standard) << stored;
}

} // namespace
} // namespace lattisim
