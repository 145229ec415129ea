#pragma once

#include "text/NumberText.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lattisim {

// One axis of the plot window. The ends and the tick step are in data units; LabelFactor turns
// data units into the numbers written at the ticks and in the mouse read-out.
struct PlotAxis {
    double LabelFactor = 0.0;
    double AxisMin = 0.0;
    double AxisMax = 0.0;
    double TickStep = 0.0;
    std::int32_t TickCount = 0; // number of tick intervals
};

// The number written at tick i (0 at the lower end) in label units, in the general form
// (GeneralText) with the decimal mark given.
std::string TickLabel(const PlotAxis& axis, int tick, DecimalMark mark);

// Rounds the axis to a 1-2-5 tick step (in label units) with 3 to 8 intervals: the lower end is
// truncated toward zero to a whole step, the upper end raised to the next whole step. A range
// that cannot be rounded (empty, inverted, not finite, a factor of zero) becomes 0..10, step 2.
void NiceScale(PlotAxis& axis);

// Sets the axis from the data extents at every drawing. isTime is true for the time axis and for
// the vertical axis; false for the horizontal axis of a cross-section, which counts rows or
// columns. autoMax and autoMin are the "Auto" boxes of the two ends.
void AutoScaleAxis(PlotAxis& axis, bool isTime, bool autoMax, bool autoMin, double dataMin,
                   double dataMax);

// Move the upper end (upperEnd) or the lower end of the axis one step up or down, then call
// redraw (if it is set).
void StepAxisUp(PlotAxis& axis, bool upperEnd, const std::function<void()>& redraw);
void StepAxisDown(PlotAxis& axis, bool upperEnd, const std::function<void()>& redraw);

} // namespace lattisim
