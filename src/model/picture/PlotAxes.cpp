/*
 * Connects a plot series to its two axes. NamesFor picks catalogue entries for the axis names, the
 * legends and the section selector from the series' mode and its quantity or section view.
 * SetLabelFactors sets how data units become the numbers written at the ticks, and ScaleAxes
 * passes the data extents and the Auto boxes to AutoScaleAxis. The name tables are indexed by enum
 * value, so their rows must follow the order of those enums.
 */
#include "picture/PlotAxes.h"

#include "run/SimulationDriver.h"
#include "text/CatalogEntries.h"

#include <algorithm>

namespace lattisim {

using namespace catalog;

// The build fails if the milliseconds per history record stop matching the driver's cadence times
// the generation length, because the time labels depend on it.
static_assert(MsPerHistoryRecord ==
              SimulationDriver::HistoryCadence * SimulationDriver::GenerationMs);

namespace {

// The horizontal-axis names, by mode.
constexpr int HorizontalNames[] = {PlotTimeAxis, PlotRowAxis, PlotColumnAxis};

// The vertical-axis name and the two legends.
struct QuantityNames {
    int Axis, First, Second;
};
// By quantity of the time functions.
constexpr QuantityNames TimeNames[] = {
    {PlotNeutronAxis, PlotFastLegend, PlotSlowLegend},
    {PlotPowerAxis, PlotProducedLegend, PlotRemovedLegend},
    {PlotUraniumAxis, PlotHighestLegend, PlotLowestLegend},
    {PlotModeratorAxis, PlotModeratorTempLegend, PlotSteamLegend},
    {PlotDetectorAxis, PlotFastLegend, PlotSlowLegend},
};
// By view of a section.
constexpr QuantityNames SectionNames[] = {
    {PlotNeutronAxis, PlotFastLegend, PlotSlowLegend},
    {PlotTemperatureAxis, PlotTemperatureAxis, PlotSteamLegend},
};

} // namespace

PlotNames NamesFor(const PlotSeries& series) {
    PlotNames names;
    names.HorizontalAxis = HorizontalNames[ClampedIndex(series.PlotMode, PlotModeKind::YSection)];
    QuantityNames quantity;
    if (series.PlotMode == PlotModeKind::TimeFunctions) {
        quantity = TimeNames[ClampedIndex(series.Quantity, PlotQuantityKind::Detectors)];
    } else {
        quantity = SectionNames[ClampedIndex(series.SectionView, SectionViewKind::Temperature)];
        // Only sections get a selector caption; for the time functions it stays 0.
        names.SelectorCaption =
            series.PlotMode == PlotModeKind::XSection ? ColumnSelector : RowSelector;
    }
    names.VerticalAxis = quantity.Axis;
    names.FirstLegend = quantity.First;
    names.SecondLegend = quantity.Second;
    return names;
}

void SetLabelFactors(const PlotSeries& series, PlotAxis& horizontal, PlotAxis& vertical) {
    if (series.PlotMode == PlotModeKind::TimeFunctions) {
        // Each point along the time axis is one history record, so its index times this factor
        // gives simulated milliseconds.
        horizontal.LabelFactor = MsPerHistoryRecord;
        // The heat of one generation in megawatts, as the main window shows the power.
        vertical.LabelFactor =
            series.Quantity == PlotQuantityKind::Power
                ? 1 / SimulationDriver::HeatPerMegawatt / SimulationDriver::RunningIntervalMs
                : 1.0;
    } else {
        horizontal.LabelFactor = 1.0;
        vertical.LabelFactor = 1.0;
    }
}

void ScaleAxes(const PlotSeries& series, const AutoEnds& ends, PlotAxis& horizontal,
               PlotAxis& vertical) {
    // The upper box is passed before the lower one, in AutoScaleAxis's order. Only the time
    // functions' horizontal axis is scaled as time, while the vertical axis always is.
    AutoScaleAxis(horizontal, series.PlotMode == PlotModeKind::TimeFunctions, ends.HorizontalUpper,
                  ends.HorizontalLower, series.DataXMin, series.DataXMax);
    AutoScaleAxis(vertical, true, ends.VerticalUpper, ends.VerticalLower, series.DataYMin,
                  series.DataYMax);
}

} // namespace lattisim
