#pragma once

// The two axes of the plot for the series it shows: the catalogue entries of their names and
// of the legends, the units their labels are written in, and their scaling to the data at
// every drawing.

#include "picture/PlotAxis.h"
#include "picture/PlotSeries.h"

namespace lattisim {

// Catalogue entries of the names written around the picture.
struct PlotNames {
    int HorizontalAxis = 0;
    int VerticalAxis = 0;
    int FirstLegend = 0;     // of the green curve
    int SecondLegend = 0;    // of the white curve
    int SelectorCaption = 0; // of the section selector; 0 for the time functions, which have none
};

// The names for the series' mode and its quantity (time functions) or view (sections).
PlotNames NamesFor(const PlotSeries& series);

// Sets the label factors for the series' mode. The time functions count simulated
// milliseconds along and show the power in megawatts; a section labels rows or columns and
// the values as they are.
void SetLabelFactors(const PlotSeries& series, PlotAxis& horizontal, PlotAxis& vertical);

// Which ends of the two axes follow the data: the "Auto" boxes.
struct AutoEnds {
    bool HorizontalLower = true;
    bool HorizontalUpper = true;
    bool VerticalUpper = true;
    bool VerticalLower = true;
};

// Scales the two axes to the series' extents. The time axis and the vertical axis round to
// 1-2-5 steps, keeping an end that is not automatic; the horizontal axis of a section counts
// the rows or columns.
void ScaleAxes(const PlotSeries& series, const AutoEnds& ends, PlotAxis& horizontal,
               PlotAxis& vertical);

} // namespace lattisim
