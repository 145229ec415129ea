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
        PlotModeKind Mode;
        PlotQuantityKind Quantity;
        SectionViewKind View;
        PlotNames Expected;
    } cases[] = {
        {"neutrons in time",
         PlotModeKind::TimeFunctions,
         PlotQuantityKind::Neutrons,
         SectionViewKind::Temperature,
         {PlotTimeAxis, PlotNeutronAxis, PlotFastLegend, PlotSlowLegend, 0}},
        {"power in time",
         PlotModeKind::TimeFunctions,
         PlotQuantityKind::Power,
         SectionViewKind::Neutrons,
         {PlotTimeAxis, PlotPowerAxis, PlotProducedLegend, PlotRemovedLegend, 0}},
        {"moderator in time",
         PlotModeKind::TimeFunctions,
         PlotQuantityKind::Moderator,
         SectionViewKind::Neutrons,
         {PlotTimeAxis, PlotModeratorAxis, PlotModeratorTempLegend, PlotSteamLegend, 0}},
        {"a quantity past the last",
         PlotModeKind::TimeFunctions,
         static_cast<PlotQuantityKind>(9),
         SectionViewKind::Neutrons,
         {PlotTimeAxis, PlotDetectorAxis, PlotFastLegend, PlotSlowLegend, 0}},
        // A column's section runs along its rows.
        {"neutrons along a column",
         PlotModeKind::XSection,
         PlotQuantityKind::Power,
         SectionViewKind::Neutrons,
         {PlotRowAxis, PlotNeutronAxis, PlotFastLegend, PlotSlowLegend, ColumnSelector}},
        {"temperature along a row",
         PlotModeKind::YSection,
         PlotQuantityKind::Neutrons,
         SectionViewKind::Temperature,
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
    series.Quantity = PlotQuantityKind::Power;
    PlotAxis horizontal, vertical;
    SetLabelFactors(series, horizontal, vertical);
    // The 6th record is 100 generations of 0.2 ms after the first.
    EXPECT_DOUBLE_EQ(5 * horizontal.LabelFactor, 20.0);
    EXPECT_DOUBLE_EQ(1234 * vertical.LabelFactor, SimulationDriver::Megawatts(1234));
    series.Quantity = PlotQuantityKind::Uranium;
    SetLabelFactors(series, horizontal, vertical);
    EXPECT_EQ(vertical.LabelFactor, 1.0);
    // A section labels rows or columns and the values as they are, whatever came before.
    series.Quantity = PlotQuantityKind::Power;
    series.PlotMode = PlotModeKind::YSection;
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
    series.PlotMode = PlotModeKind::XSection;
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
