// The pacing of a run, with a clock the test moves by hand.

#include "desktop/mainwindow/RunPacer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace lattisim {
namespace {

struct Pacing : ::testing::Test {
    std::int64_t Now = 1000;
    int Ticks = 0;
    RunPacer Pacer{[this] { return Now; }};
    Pacing() {
        Pacer.SetTick(200, [this] { ++Ticks; });
    }
};

TEST_F(Pacing, TicksOnlyWhenStrictlyMoreThanTheIntervalHasPassed) {
    Pacer.LastTick = Now;
    struct Step {
        std::int64_t Advance;
        bool Ticks;
    } steps[] = {{100, false}, {100, false}, {1, true}, {0, false}, {200, false}, {1, true}};
    for (const Step& step : steps) {
        Now += step.Advance;
        EXPECT_EQ(Pacer.Pass(), step.Ticks) << "at " << Now;
    }
    EXPECT_EQ(Ticks, 2);
    EXPECT_EQ(Pacer.LastTick, Now);
}

TEST_F(Pacing, ALongTickIsFollowedByOneTickNotByMakeUpTicks) {
    Pacer.LastTick = Now;
    Now += 1000; // five intervals have passed
    EXPECT_TRUE(Pacer.Pass());
    EXPECT_FALSE(Pacer.Pass());
    EXPECT_EQ(Ticks, 1);
}

TEST_F(Pacing, NoTickWhileHeldAndAFullIntervalAfterwards) {
    bool held = true;
    Pacer.Held = [&] { return held; };
    Pacer.LastTick = Now;
    Now += 1000;
    EXPECT_FALSE(Pacer.Pass());
    held = false;
    Now += 200; // the interval counts from the last held pass
    EXPECT_FALSE(Pacer.Pass());
    Now += 1;
    EXPECT_TRUE(Pacer.Pass());
    EXPECT_FALSE(Pacer.Pass());
    EXPECT_EQ(Ticks, 1);
}

TEST_F(Pacing, NoIntervalEndsTheRunAtOnceWithoutATick) {
    for (int interval : {0, -5}) {
        Pacer.Interval = interval;
        bool finished = false;
        Pacer.Run([&] { finished = true; });
        EXPECT_FALSE(Pacer.Running);
        EXPECT_TRUE(finished);
        Now += 10000;
        // A pass still scheduled would tick within a millisecond.
        EXPECT_FALSE(QTest::qWaitFor([&] { return Ticks > 0; }, 50));
    }
}

TEST_F(Pacing, RunTicksOnTheEventLoopUntilStoppedFromAHandler) {
    bool finished = false;
    // Every reading of the clock moves it on, as time passes while the loop waits.
    RunPacer pacer([this] { return Now += 7; });
    pacer.SetTick(20, [&] {
        ++Ticks;
        if (Ticks == 3)
            pacer.Stop();
    });
    pacer.Run([&] { finished = true; });
    EXPECT_TRUE(pacer.Running);
    EXPECT_EQ(Ticks, 0); // Run returns before the first tick
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(Ticks, 3);
    EXPECT_FALSE(pacer.Running);
}

TEST_F(Pacing, ClearingRunningFromOutsideEndsTheRunAtTheNextPass) {
    bool finished = false;
    RunPacer pacer([this] { return Now += 25; });
    pacer.SetTick(20, [&] { ++Ticks; });
    pacer.Run([&] { finished = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ticks >= 2; }, 5000));
    pacer.Running = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    const int ticks = Ticks;
    // A pass still scheduled would tick within 21 ms.
    EXPECT_FALSE(QTest::qWaitFor([&] { return Ticks > ticks; }, 100));
}

} // namespace
} // namespace lattisim
