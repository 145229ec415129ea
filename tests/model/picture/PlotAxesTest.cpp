// The axes of the plot for each mode: their names and legends, the units of their labels and
// their scaling to the series.

#include "picture/PlotAxes.h"
#include "run/SimulationDriver.h"
#include "text/CatalogEntries.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

using namespace catalog;

TEST(PlotAxes, NamesFollowTheModeAndWhatItShows) {
    struct Case {
        const char* Name;
        int Mode, Quantity, View;
        PlotNames Expected;
    } cases[] = {
        {"neutrons in time",
         pmTimeFunctions,
         pqNeutrons,
         svTemperature,
         {PlotTimeAxis, PlotNeutronAxis, PlotFastLegend, PlotSlowLegend, 0}},
        {"power in time",
         pmTimeFunctions,
         pqPower,
         svNeutrons,
         {PlotTimeAxis, PlotPowerAxis, PlotProducedLegend, PlotRemovedLegend, 0}},
        {"moderator in time",
         pmTimeFunctions,
         pqModerator,
         svNeutrons,
         {PlotTimeAxis, PlotModeratorAxis, PlotModeratorTempLegend, PlotSteamLegend, 0}},
        {"a quantity past the last",
         pmTimeFunctions,
         9,
         svNeutrons,
         {PlotTimeAxis, PlotDetectorAxis, PlotFastLegend, PlotSlowLegend, 0}},
        // A column's section runs along its rows.
        {"neutrons along a column",
         pmXSection,
         pqPower,
         svNeutrons,
         {PlotRowAxis, PlotNeutronAxis, PlotFastLegend, PlotSlowLegend, ColumnSelector}},
        {"temperature along a row",
         pmYSection,
         pqNeutrons,
         svTemperature,
         {PlotColumnAxis, PlotTemperatureAxis, PlotTemperatureAxis, PlotSteamLegend, RowSelector}},
    };
    for (const Case& c : cases) {
        PlotSeries series;
        series.PlotMode = c.Mode;
        series.Quantity = c.Quantity;
        series.SectionView = c.View;
        const PlotNames names = NamesFor(series);
        EXPECT_EQ(names.HorizontalAxis, c.Expected.HorizontalAxis) << c.Name;
        EXPECT_EQ(names.VerticalAxis, c.Expected.VerticalAxis) << c.Name;
        EXPECT_EQ(names.FirstLegend, c.Expected.FirstLegend) << c.Name;
        EXPECT_EQ(names.SecondLegend, c.Expected.SecondLegend) << c.Name;
        EXPECT_EQ(names.SelectorCaption, c.Expected.SelectorCaption) << c.Name;
    }
}

TEST(PlotAxes, TimeIsLabelledInMillisecondsAndPowerInMegawatts) {
    PlotSeries series;
    series.Quantity = pqPower;
    PlotAxis horizontal, vertical;
    SetLabelFactors(series, horizontal, vertical);
    // The 6th record is 100 generations of 0.2 ms after the first.
    EXPECT_DOUBLE_EQ(5 * horizontal.LabelFactor, 20.0);
    EXPECT_DOUBLE_EQ(1234 * vertical.LabelFactor, SimulationDriver::Megawatts(1234));
    series.Quantity = pqUranium;
    SetLabelFactors(series, horizontal, vertical);
    EXPECT_EQ(vertical.LabelFactor, 1.0);
    // A section labels rows or columns and the values as they are, whatever came before.
    series.Quantity = pqPower;
    series.PlotMode = pmYSection;
    SetLabelFactors(series, horizontal, vertical);
    EXPECT_EQ(horizontal.LabelFactor, 1.0);
    EXPECT_EQ(vertical.LabelFactor, 1.0);
}

TEST(PlotAxes, OnlyTheTimeAxisKeepsAnEndSetByHand) {
    PlotSeries series;
    series.DataXMax = 30;
    series.DataYMin = 5;
    series.DataYMax = 48;
    const AutoEnds handUpperEnds{true, false, false, true};
    PlotAxis horizontal{1.0, 0, 100, 20, 5};
    PlotAxis vertical{1.0, 0, 80, 20, 4};
    ScaleAxes(series, handUpperEnds, horizontal, vertical);
    EXPECT_EQ(horizontal.AxisMax, 100);
    EXPECT_EQ(vertical.AxisMax, 80);

    // A section's horizontal axis counts the rows or columns, labelled every second one.
    series.PlotMode = pmXSection;
    ScaleAxes(series, handUpperEnds, horizontal, vertical);
    EXPECT_EQ(horizontal.AxisMin, 0);
    EXPECT_EQ(horizontal.AxisMax, 30);
    EXPECT_EQ(horizontal.TickStep, 2);
    EXPECT_EQ(horizontal.TickCount, 15);
    EXPECT_EQ(vertical.AxisMax, 80);
    // With its upper end automatic again, the vertical axis rounds up to the data.
    ScaleAxes(series, AutoEnds{}, horizontal, vertical);
    EXPECT_EQ(vertical.AxisMin, 0);
    EXPECT_EQ(vertical.AxisMax, 50);
}

} // namespace
} // namespace lattisim
