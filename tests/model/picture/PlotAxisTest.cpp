// Axis scaling of the plot window: 1-2-5 rounding, automatic ranges and the arrow steps.

#include "picture/PlotAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace lattisim {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string Describe(const PlotAxis& a) {
    std::ostringstream os;
    os << "{factor " << a.LabelFactor << ", " << a.AxisMin << ".." << a.AxisMax << ", step "
       << a.TickStep << ", count " << a.TickCount << "}";
    return os.str();
}

void ExpectAxis(const PlotAxis& actual, const PlotAxis& expected) {
    SCOPED_TRACE(::testing::Message()
                 << "actual " << Describe(actual) << ", expected " << Describe(expected));
    EXPECT_DOUBLE_EQ(actual.LabelFactor, expected.LabelFactor);
    EXPECT_DOUBLE_EQ(actual.AxisMin, expected.AxisMin);
    EXPECT_DOUBLE_EQ(actual.AxisMax, expected.AxisMax);
    EXPECT_DOUBLE_EQ(actual.TickStep, expected.TickStep);
    EXPECT_EQ(actual.TickCount, expected.TickCount);
}

// Table cases print as their names in test output.
template <class Case>
requires requires(const Case& c) {
    c.Name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

// ---- NiceScale ----

struct NiceCase {
    std::string Name;
    double Factor, Min, Max;
    double ExpMin, ExpMax, ExpStep;
    int ExpCount;
};

class NiceScaleRounds : public ::testing::TestWithParam<NiceCase> {};

TEST_P(NiceScaleRounds, ToOneTwoFiveSteps) {
    const NiceCase& c = GetParam();
    PlotAxis axis{c.Factor, c.Min, c.Max, 123.0, 77};
    NiceScale(axis);
    ExpectAxis(axis, {c.Factor, c.ExpMin, c.ExpMax, c.ExpStep, c.ExpCount});
}

INSTANTIATE_TEST_SUITE_P(
    Axis, NiceScaleRounds,
    ::testing::Values(
        // r = 37, 18.5, 7.4
        NiceCase{"ZeroTo37", 1.0, 0.0, 37.0, 0.0, 40.0, 5.0, 8},
        // labels 0..40: r = 40, 20, 8 and 8 stops the search; the step goes back to data units
        NiceCase{"TimeAxisOfTenPoints", 4.0, 0.0, 10.0, 0.0, 10.0, 1.25, 8},
        NiceCase{"ZeroTo2point4", 1.0, 0.0, 2.4, 0.0, 2.5, 0.5, 5},
        NiceCase{"LowerEndTruncated", 1.0, 3.0, 37.0, 0.0, 40.0, 5.0, 8},
        NiceCase{"ThreeIntervalsStop", 1.0, 0.0, 3.0, 0.0, 3.0, 1.0, 3},
        NiceCase{"UpperEndOnAStepStays", 1.0, 0.0, 40.0, 0.0, 40.0, 5.0, 8},
        NiceCase{"LowerEndRaisedToAStep", 1.0, 12.0, 37.0, 10.0, 40.0, 5.0, 6},
        // width 74: step 10; -37 truncates toward zero to -30, not down to -40
        NiceCase{"NegativeLowerEndTruncatedTowardZero", 1.0, -37.0, 37.0, -30.0, 40.0, 10.0, 7},
        // r = 0.024 walks down the decades to 0.005
        NiceCase{"SmallRange", 1.0, 0.0, 0.024, 0.0, 0.025, 0.005, 5},
        // heat per generation in MW: 0.001 / 200 ms; labels 0..0.0051 round to 0..0.006
        NiceCase{"PowerFactor", 0.001 / 200.0, 0.0, 1020.0, 0.0, 1200.0, 200.0, 6}),
    [](const auto& info) { return info.param.Name; });

struct FallbackCase {
    std::string Name;
    double Factor, Min, Max;
};

class NiceScaleFallsBack : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(NiceScaleFallsBack, ToTheDefaultRange) {
    const FallbackCase& c = GetParam();
    PlotAxis axis{c.Factor, c.Min, c.Max, 3.0, 7};
    NiceScale(axis);
    EXPECT_EQ(axis.AxisMin, 0.0);
    EXPECT_EQ(axis.AxisMax, 10.0);
    EXPECT_EQ(axis.TickStep, 2.0);
    EXPECT_EQ(axis.TickCount, 5);
    if (std::isnan(c.Factor))
        EXPECT_TRUE(std::isnan(axis.LabelFactor));
    else
        EXPECT_EQ(axis.LabelFactor, c.Factor);
}

INSTANTIATE_TEST_SUITE_P(
    Axis, NiceScaleFallsBack,
    ::testing::Values(
        FallbackCase{"EmptyRange", 1.0, 5.0, 5.0}, FallbackCase{"InvertedRange", 1.0, 500.0, 320.0},
        FallbackCase{"NaNUpperEnd", 1.0, 0.0, NaN}, FallbackCase{"NaNLowerEnd", 1.0, NaN, 10.0},
        FallbackCase{"InfiniteUpperEnd", 1.0, 0.0, Inf},
        FallbackCase{"InfiniteLowerEnd", 1.0, -Inf, 10.0},
        FallbackCase{"ZeroFactor", 0.0, 0.0, 37.0}, FallbackCase{"NaNFactor", NaN, 0.0, 37.0},
        FallbackCase{"InfiniteFactor", Inf, 1.0, 37.0},
        // inverted once in label units
        FallbackCase{"NegativeFactor", -1.0, 0.0, 37.0},
        // the label ends overflow
        FallbackCase{"FactorOverflows", 1e300, 0.0, 1e10},
        // the width overflows
        FallbackCase{"WidthOverflows", 1.0, -1e308, 1e308},
        // the step 5e307 is found, but raising 1.7e308 to a whole step overflows
        FallbackCase{"RoundedUpperEndOverflows", 1.0, 0.0, 1.7e308},
        // the step underflows to zero and the search would go on forever
        FallbackCase{"WidthOfTheSmallestDouble", 1.0, 0.0,
                     std::numeric_limits<double>::denorm_min()}),
    [](const auto& info) { return info.param.Name; });

// Ranges at the ends of the double range that the step search still rounds: they must neither
// spin nor fall back to 0..10.
struct ExtremeCase {
    std::string Name;
    double Min, Max;
};

class NiceScaleAtExtremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(NiceScaleAtExtremes, CoversTheRangeWithFewTicks) {
    const ExtremeCase& c = GetParam();
    PlotAxis axis{1.0, c.Min, c.Max, 0.0, 0};
    NiceScale(axis);
    SCOPED_TRACE(Describe(axis));
    EXPECT_TRUE(std::isfinite(axis.AxisMax));
    EXPECT_LE(axis.AxisMin, c.Min);
    EXPECT_GE(axis.AxisMax, c.Max);
    EXPECT_LE(axis.AxisMax - axis.AxisMin, 2.0 * (c.Max - c.Min));
    EXPECT_GE(axis.TickCount, 3);
    EXPECT_LE(axis.TickCount, 10);
    EXPECT_NEAR((axis.AxisMax - axis.AxisMin) / axis.TickStep, axis.TickCount, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Axis, NiceScaleAtExtremes,
                         ::testing::Values(ExtremeCase{"WidthOf1eMinus300", 0.0, 1e-300},
                                           ExtremeCase{"SubnormalWidth", 0.0, 1e-320},
                                           ExtremeCase{"ZeroTo1e308", 0.0, 1e308},
                                           ExtremeCase{"NarrowRangeFarFromZero", 1e15, 1e15 + 1}),
                         [](const auto& info) { return info.param.Name; });

// ---- AutoScaleAxis ----

TEST(AutoScaleAxis, NoDataGivesTheDefaultRangeWhateverTheBoxes) {
    struct Case {
        const char* Name;
        bool IsTime, AutoMax, AutoMin;
        double DataMin, DataMax;
    };
    const Case cases[] = {
        {"zero data, boxes unchecked", true, false, false, 0.0, 0.0},
        {"zero data, boxes checked", true, true, true, 0.0, 0.0},
        {"negative data", true, true, true, -20.0, -5.0},
        {"maximum below minimum", true, false, false, 30.0, 20.0},
        {"empty cross-section", false, false, false, 0.0, 0.0},
        {"cross-section of an infinite count", false, true, true, 0.0, Inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlotAxis axis{4.0, 100.0, 500.0, 100.0, 4};
        AutoScaleAxis(axis, c.IsTime, c.AutoMax, c.AutoMin, c.DataMin, c.DataMax);
        ExpectAxis(axis, {4.0, 0.0, 10.0, 2.0, 5});
    }
}

TEST(AutoScaleAxis, TimeAxisFollowsOnlyTheCheckedEnds) {
    struct Case {
        const char* Name;
        bool AutoMax, AutoMin;
        PlotAxis Expected;
    };
    // Data 250..320 on an axis whose ends were set by hand to 100..200.
    const Case cases[] = {
        // 100..320 rounds to 100..350, then the lower end goes to 0, not to the data's 250
        {"both ends", true, true, {1.0, 0.0, 350.0, 50.0, 7}},
        {"upper end only", true, false, {1.0, 100.0, 350.0, 50.0, 5}},
        // 0..200: r = 200, 100, 40, 20, 10, 4
        {"lower end only", false, true, {1.0, 0.0, 200.0, 50.0, 4}},
        {"neither end", false, false, {1.0, 100.0, 200.0, 20.0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlotAxis axis{1.0, 100.0, 200.0, 20.0, 5};
        AutoScaleAxis(axis, true, c.AutoMax, c.AutoMin, 250.0, 320.0);
        ExpectAxis(axis, c.Expected);
    }
}

TEST(AutoScaleAxis, CrossSectionCountsRowsInStepsOfTwoWithoutRounding) {
    struct Case {
        double DataMax;
        PlotAxis Expected;
    };
    const Case cases[] = {
        {24.0, {1.0, 0.0, 24.0, 2.0, 12}},
        {11.0, {1.0, 0.0, 11.0, 2.0, 5}},  // integer division
        {24.9, {1.0, 0.0, 24.9, 2.0, 12}}, // truncated before the division
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DataMax);
        for (bool boxes : {false, true}) {
            PlotAxis axis{1.0, 7.0, 500.0, 100.0, 4};
            AutoScaleAxis(axis, false, boxes, boxes, 3.0, c.DataMax);
            ExpectAxis(axis, c.Expected);
        }
    }
}

// ---- StepAxisUp / StepAxisDown ----

enum class Arrow { Up, Down };

struct StepCase {
    std::string Name;
    Arrow Direction;
    bool UpperEnd;
    PlotAxis Start, Expected;
};

class StepAxis : public ::testing::TestWithParam<StepCase> {
protected:
    int Redraws = 0;
    void Step(PlotAxis& axis, Arrow direction, bool upperEnd) {
        const auto redraw = [this] { ++Redraws; };
        if (direction == Arrow::Up)
            StepAxisUp(axis, upperEnd, redraw);
        else
            StepAxisDown(axis, upperEnd, redraw);
    }
};

TEST_P(StepAxis, MovesOneEndAndRedrawsOnce) {
    const StepCase& c = GetParam();
    PlotAxis axis = c.Start;
    Step(axis, c.Direction, c.UpperEnd);
    ExpectAxis(axis, c.Expected);
    EXPECT_EQ(Redraws, 1);
}

// A cross-section axis over 20 rows: ticks every 2, which is no step NiceScale would choose.
constexpr PlotAxis TwentyRows{1.0, 0.0, 20.0, 2.0, 10};

INSTANTIATE_TEST_SUITE_P(
    Axis, StepAxis,
    ::testing::Values(
        StepCase{"UpperEndUp", Arrow::Up, true, {1, 0, 30, 5, 6}, {1, 0, 35, 5, 7}},
        StepCase{"UpperEndDown", Arrow::Down, true, {1, 0, 35, 5, 7}, {1, 0, 30, 5, 6}},
        StepCase{"LowerEndUp", Arrow::Up, false, {1, 0, 35, 5, 7}, {1, 5, 35, 5, 6}},
        StepCase{"LowerEndDown", Arrow::Down, false, {1, 10, 40, 5, 6}, {1, 5, 40, 5, 7}},
        // the new ticks come from NiceScale: 0..45 rounds to 0..50 in steps of 10
        StepCase{"UpperEndUpToACoarserStep", Arrow::Up, true, {1, 0, 40, 5, 8}, {1, 0, 50, 10, 5}},
        StepCase{"LowerEndDownAtZeroStays", Arrow::Down, false, {1, 0, 40, 5, 8}, {1, 0, 40, 5, 8}},
        // 2..10 would fall below zero: the lower end goes to 0 and the axis is rounded again
        StepCase{"LowerEndDownStopsAtZero", Arrow::Down, false, {1, 2, 10, 4, 2}, {1, 0, 10, 2, 5}},
        // 8 + 2 reaches the upper end: nothing changes, not even the non-1-2-5 step
        StepCase{"LowerEndUpBlocked", Arrow::Up, false, {1, 8, 10, 2, 1}, {1, 8, 10, 2, 1}},
        StepCase{"UpperEndDownBlocked", Arrow::Down, true, {1, 8, 10, 2, 1}, {1, 8, 10, 2, 1}},
        // 0..18 rounds back up to 0..20 (step 5); the second try is two of those steps down
        StepCase{"UpperEndDownUndoneByRounding", Arrow::Down, true, TwentyRows, {1, 0, 10, 2, 5}},
        // 2..20 truncates back down to 0 (step 5); the second try is two of those steps up
        StepCase{"LowerEndUpUndoneByRounding", Arrow::Up, false, TwentyRows, {1, 10, 20, 2, 5}},
        // At 1e17 the doubles lie 16 apart, so a step of 1 is lost in the addition; the second
        // try uses the step of 2e16 that NiceScale chose.
        StepCase{"UpperEndUpLostInTheAddition",
                 Arrow::Up,
                 true,
                 {1, 0, 1e17, 1, 5},
                 {1, 0, 1.4e17, 2e16, 7}},
        StepCase{"LowerEndDownLostInTheSubtraction",
                 Arrow::Down,
                 false,
                 {1, 1e17, 2e17, 1, 5},
                 {1, 6e16, 2e17, 2e16, 7}},
        // ... and when two of the new steps reach below zero, the lower end stops at 0
        StepCase{"LowerEndDownLostThenClampedAtZero",
                 Arrow::Down,
                 false,
                 {1, 2e16, 1.2e17, 1, 5},
                 {1, 0, 1.2e17, 2e16, 6}}),
    [](const auto& info) { return info.param.Name; });

TEST(StepAxisCallback, WorksWithoutARedraw) {
    PlotAxis axis{1, 0, 30, 5, 6};
    StepAxisUp(axis, true, {});
    StepAxisDown(axis, false, nullptr);
    ExpectAxis(axis, {1, 0, 35, 5, 7});
}

// The tick labels are the general form of the label units, with the decimal mark given.
TEST(TickLabel, WritesTheTickInLabelUnitsWithTheMark) {
    const PlotAxis axis{0.2, 0, 10, 2.5, 4}; // ticks at 0, 0.5, 1, 1.5, 2 label units
    const char* point[] = {"0", "0.5", "1", "1.5", "2"};
    const char* comma[] = {"0", "0,5", "1", "1,5", "2"};
    for (int i = 0; i <= axis.TickCount; ++i) {
        EXPECT_EQ(TickLabel(axis, i, DecimalMark::Point), point[i]) << i;
        EXPECT_EQ(TickLabel(axis, i, DecimalMark::Comma), comma[i]) << i;
    }
}

} // namespace
} // namespace lattisim
