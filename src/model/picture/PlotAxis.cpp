#include "picture/PlotAxis.h"

#include <array>
#include <cmath>
#include <limits>

namespace lattisim {

namespace {

constexpr std::array<double, 4> StepTable{0.0, 1.0, 2.0, 5.0}; // indexed 1..3

// Every pass of the step search moves one place along 1, 2, 5, 10, ...; the doubles from the
// smallest subnormal to the largest finite value span fewer than 640 decades, three places each.
// A search that has not settled after this many passes never will.
constexpr int MaxSearchPasses = 3 * 700;

void SetDefaultRange(PlotAxis& axis) {
    axis.AxisMin = 0.0;
    axis.AxisMax = 10.0;
    axis.TickStep = 2.0;
    axis.TickCount = 5;
}

} // namespace

std::string TickLabel(const PlotAxis& axis, int tick, DecimalMark mark) {
    return WithDecimalMark(GeneralText((tick * axis.TickStep + axis.AxisMin) * axis.LabelFactor),
                           mark);
}

void NiceScale(PlotAxis& axis) {
    // The step search only ends for a positive, finite width in label units. An empty or inverted
    // range (an automatic upper end can fall below a lower end set by hand when smaller data
    // arrive), a factor of zero, a negative or non-finite factor, or non-finite ends would keep
    // it going forever, and so would a width so small that the step underflows to zero. All of
    // these get the default range instead, as does a result that overflows.
    const double factor = axis.LabelFactor;
    double lo = axis.AxisMin * factor;
    double hi = axis.AxisMax * factor;
    if (factor == 0.0 || !std::isfinite(factor) || !std::isfinite(lo) || !std::isfinite(hi) ||
        !(hi > lo) || !std::isfinite(hi - lo)) {
        SetDefaultRange(axis);
        return;
    }

    int k = 1;
    double d = 1.0;
    double r = (hi - lo) / (StepTable[k] * d);
    int passes = 0;
    while (r > 8.0 || r < 3.0) {
        if (++passes > MaxSearchPasses) {
            SetDefaultRange(axis);
            return;
        }
        // Both tests see the ratio of the start of the pass: r is only computed anew below.
        if (r > 8.0) {
            ++k;
            if (k > 3) {
                k = 1;
                d = d * 10.0;
            }
        }
        if (r < 3.0) {
            --k;
            if (k < 1) {
                k = 3;
                d = d / 10.0;
            }
        }
        r = (hi - lo) / (StepTable[k] * d);
    }

    const double s = StepTable[k] * d;
    lo = std::trunc(lo / s) * s;
    const double h = std::trunc(hi / s) * s;
    if (h < hi)
        hi = h + s;
    const double count = std::trunc((hi - lo) / s + 0.5);

    const double axisMin = lo / factor;
    const double axisMax = hi / factor;
    const double tickStep = s / factor;
    // Raising the upper end to a whole step can overflow near the largest double, and so can
    // the division by a tiny factor.
    if (!std::isfinite(axisMin) || !std::isfinite(axisMax) || !std::isfinite(tickStep) ||
        !(count >= 0.0 && count <= std::numeric_limits<std::int32_t>::max())) {
        SetDefaultRange(axis);
        return;
    }
    axis.TickCount = static_cast<std::int32_t>(count);
    axis.AxisMin = axisMin;
    axis.AxisMax = axisMax;
    axis.TickStep = tickStep;
}

void AutoScaleAxis(PlotAxis& axis, bool isTime, bool autoMax, bool autoMin, double dataMin,
                   double dataMax) {
    if (dataMax <= 0.0 || dataMax < dataMin) {
        SetDefaultRange(axis); // no data: the boxes are not consulted
        return;
    }
    if (isTime) {
        if (autoMax) {
            axis.AxisMax = dataMax;
            NiceScale(axis);
        }
        if (autoMin) {
            axis.AxisMin = 0.0; // the axis starts at zero, not at the smallest value
            NiceScale(axis);
        }
        return;
    }
    // The horizontal axis of a cross-section: dataMax is a number of rows or columns, labelled
    // every second one. A value whose tick count cannot be represented (only a broken series
    // gives one) falls back to the default range.
    const double halfCount = std::trunc(dataMax) / 2.0;
    if (!(halfCount <= std::numeric_limits<std::int32_t>::max())) {
        SetDefaultRange(axis);
        return;
    }
    axis.AxisMax = dataMax;
    axis.AxisMin = 0.0;
    axis.TickStep = 2.0;
    axis.TickCount = static_cast<std::int32_t>(halfCount); // truncated: integer division by 2
}

void StepAxisUp(PlotAxis& axis, bool upperEnd, const std::function<void()>& redraw) {
    if (upperEnd) {
        const double old = axis.AxisMax;
        axis.AxisMax = axis.AxisMax + axis.TickStep;
        NiceScale(axis);
        if (axis.AxisMax == old) {
            // The rounding undid the move: try two of the steps now in force.
            axis.AxisMax = axis.AxisMax + 2.0 * axis.TickStep;
            NiceScale(axis);
        }
    } else {
        const double t = axis.AxisMin + axis.TickStep;
        if (t < axis.AxisMax) {
            const double old = axis.AxisMin;
            axis.AxisMin = t;
            NiceScale(axis);
            if (axis.AxisMin == old) {
                axis.AxisMin = axis.AxisMin + 2.0 * axis.TickStep;
                NiceScale(axis);
            }
        }
    }
    if (redraw)
        redraw();
}

void StepAxisDown(PlotAxis& axis, bool upperEnd, const std::function<void()>& redraw) {
    if (upperEnd) {
        const double t = axis.AxisMax - axis.TickStep;
        if (axis.AxisMin < t) {
            const double old = axis.AxisMax;
            axis.AxisMax = t;
            NiceScale(axis);
            if (axis.AxisMax == old) {
                axis.AxisMax = axis.AxisMax - 2.0 * axis.TickStep;
                NiceScale(axis);
            }
        }
    } else {
        const double t = axis.AxisMin - axis.TickStep;
        if (t < 0.0) {
            axis.AxisMin = 0.0;
            NiceScale(axis);
        } else {
            const double old = axis.AxisMin;
            axis.AxisMin = t;
            NiceScale(axis);
            if (axis.AxisMin == old) {
                axis.AxisMin = axis.AxisMin - 2.0 * axis.TickStep;
                if (axis.AxisMin < 0.0)
                    axis.AxisMin = 0.0;
                NiceScale(axis);
            }
        }
    }
    if (redraw)
        redraw();
}

} // namespace lattisim
