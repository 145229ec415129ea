// The plot series: time functions from the history file, sections from the lattice, and the
// extents the axes scale from.

#include "picture/PlotSeries.h"
#include "TestFiles.h"
#include "lattice/LatticeModel.h"
#include "run/HistoryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace lattisim {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Builds a record of eleven consecutive values, base to base + 10. Each plotted quantity takes two
// neighbouring values after the first, so Record(300) plots as {301, 302} for neutrons and as
// {309, 310} for detectors.
HistoryRecord Record(double base) {
    return HistoryRecord::FromValues({base, base + 1, base + 2, base + 3, base + 4, base + 5,
                                      base + 6, base + 7, base + 8, base + 9, base + 10});
}

// Each test gets its own temporary folder, a history path inside it, the startup lattice and a
// default series, so nothing carries over from one test to the next.
struct PlotSeriesTest : ::testing::Test {
    TempFolder Folder{"plot"};
    std::string History = Folder.File("Ndata.dta");
    std::unique_ptr<LatticeModel> Model = StartupLattice();
    PlotSeries Series;

    // Rewrites the whole history with records based at 0, step, 2 * step and so on. With the
    // default step of 100, the last of four records is Record(300).
    void WriteHistory(int records, double step = 100) {
        std::vector<HistoryRecord> all;
        for (int i = 0; i < records; ++i)
            all.push_back(Record(i * step));
        ASSERT_TRUE(WriteHistoryFile(History, all));
    }
};

TEST_F(PlotSeriesTest, EmptyHistoryGivesNoPointsAndUntouchedExtents) {
    WriteHistory(0);
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    EXPECT_TRUE(Series.PlotData.empty());
    // With no records the horizontal extent still spans 0 to 10. The vertical extents stay at
    // opposite huge sentinels, so the first value compared replaces both of them.
    EXPECT_EQ(Series.DataXMin, 0);
    EXPECT_EQ(Series.DataXMax, 10);
    EXPECT_EQ(Series.DataYMin, 1.0E120);
    EXPECT_EQ(Series.DataYMax, -1.0E120);
    // The first record of a run sets both extents.
    Series.AppendHistoryPoint(Record(1000), true);
    EXPECT_EQ(Series.DataYMin, 1001);
    EXPECT_EQ(Series.DataYMax, 1002 + 9); // the minimum span of 10 from 1001
}

// The same series is used for both cases. The sizes of 3 and then 25 show that each build replaces
// the earlier points instead of adding to them. The horizontal maximum is ten for 3 records and
// the count itself for 25.
TEST_F(PlotSeriesTest, HorizontalExtentIsTenOrTheNumberOfRecords) {
    for (const auto& [records, expected] : {std::pair{3, 10.0}, {25, 25.0}}) {
        WriteHistory(records);
        ASSERT_TRUE(Series.BuildPlotData(*Model, History));
        EXPECT_EQ(Series.PlotData.size(), static_cast<std::size_t>(records));
        EXPECT_EQ(Series.PointCount, records);
        EXPECT_EQ(Series.DataXMax, expected);
    }
}

TEST_F(PlotSeriesTest, QuantityChoosesTheTwoValuesOfEachRecord) {
    WriteHistory(4);
    // The four records are based at 0, 100, 200 and 300, and each case gives the two values its
    // quantity takes from Record(300).
    const std::pair<PlotQuantityKind, PlotPoint> cases[] = {
        {PlotQuantityKind::Neutrons, {301, 302}},
        {PlotQuantityKind::Power, {303, 304}},
        {PlotQuantityKind::Uranium, {305, 306}},
        {PlotQuantityKind::Moderator, {307, 308}},
        {PlotQuantityKind::Detectors, {309, 310}}};
    for (const auto& [quantity, last] : cases) {
        Series.Quantity = quantity;
        ASSERT_TRUE(Series.BuildPlotData(*Model, History));
        // The whole curve is rebuilt from the file, not only what came after the switch.
        ASSERT_EQ(Series.PlotData.size(), 4u);
        EXPECT_EQ(Series.PlotData.back(), last) << static_cast<int>(quantity);
        // Values rise with every record, so the minimum comes from the first record, 300 below the
        // last, and the maximum comes from the last record. For power that gives 3 and 304, a span
        // wide enough that no widening applies.
        EXPECT_EQ(Series.DataYMin, last.Value1 - 300);
        EXPECT_EQ(Series.DataYMax, last.Value2);
    }
}

TEST_F(PlotSeriesTest, ValuesCloserThanTenGetTheMinimumSpan) {
    // Uranium temperatures 20 .. 24.
    std::vector<HistoryRecord> records;
    for (int i = 0; i < 5; ++i) {
        HistoryRecord r;
        r.MaxUraniumTemp = 20 + i;
        r.MinUraniumTemp = 20;
        records.push_back(r);
    }
    ASSERT_TRUE(WriteHistoryFile(History, records));
    Series.Quantity = PlotQuantityKind::Uranium;
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    // The values lie between 20 and 24, a span of only 4. The maximum is pushed up to 20 + 10
    // while the minimum stays where it is.
    EXPECT_EQ(Series.DataYMin, 20);
    EXPECT_EQ(Series.DataYMax, 30);
}

TEST_F(PlotSeriesTest, AppendsOnlyToVisibleTimeFunctionsAndExtentsOnlyGrow) {
    WriteHistory(12);
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    EXPECT_EQ(Series.DataXMax, 12);
    // With false the point is not added, and the count stays at 12.
    Series.AppendHistoryPoint(Record(5000), false);
    EXPECT_EQ(Series.PointCount, 12);
    Series.AppendHistoryPoint(Record(5000), true);
    EXPECT_EQ(Series.PointCount, 13);
    EXPECT_EQ(Series.PlotData.size(), 13u);
    // Past ten points the horizontal extent follows the count, here 13. Record(5000) plots as
    // {5001, 5002}.
    EXPECT_EQ(Series.DataXMax, 13);
    EXPECT_EQ(Series.DataYMax, 5002);
    // Record(-50) plots as {-49, -48}. The minimum falls to -49, but the maximum keeps 5002
    // because extents only widen.
    Series.AppendHistoryPoint(Record(-50), true);
    EXPECT_EQ(Series.DataYMin, -49);
    EXPECT_EQ(Series.DataYMax, 5002);

    // In x-section mode the append still counts the record, which takes the count to 14.
    Series.PlotMode = PlotModeKind::XSection;
    Series.AppendHistoryPoint(Record(7), true);
    EXPECT_EQ(Series.PointCount, 14);
}

// The file stays open while the series reads it, so each Append must already be in the file. The
// second build rereads from the start and finds three records.
TEST_F(PlotSeriesTest, RebuildDuringARunReadsWhatTheOpenFileHolds) {
    HistoryFile file(History);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Append(Record(0)));
    ASSERT_TRUE(file.Append(Record(100)));
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    EXPECT_EQ(Series.PlotData.size(), 2u);
    // The run appends after the last record read.
    ASSERT_TRUE(file.Append(Record(200)));
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    EXPECT_EQ(Series.PlotData.size(), 3u);
}

TEST_F(PlotSeriesTest, UnreadableHistoryGivesAnEmptySeriesAndTheReason) {
    // A missing file fails with an error that names it, and the series is left with no points.
    const IoResult missing = Series.BuildPlotData(*Model, Folder.File("none.dta"));
    EXPECT_FALSE(missing.Ok);
    EXPECT_NE(missing.Error.find("none.dta"), std::string::npos);
    EXPECT_TRUE(Series.PlotData.empty());
    WriteBytes(History, Bytes(100, 0));
    fs::permissions(History, fs::perms::none);
    if (::access(History.c_str(), R_OK) != 0) { // the superuser reads it all the same
        EXPECT_FALSE(Series.BuildPlotData(*Model, History).Ok);
        EXPECT_TRUE(Series.PlotData.empty());
    }
}

// After a full disk the history ends in part of a record: the whole records before it are
// plotted, and the series says that the last one was cut.
TEST_F(PlotSeriesTest, HistoryEndingInACutRecordPlotsTheWholeRecords) {
    // Three whole records are followed by 50 bytes of a fourth.
    WriteHistory(3);
    Bytes image = ReadBytes(History);
    image.resize(image.size() + 50, 0x7f);
    WriteBytes(History, image);
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    EXPECT_TRUE(Series.HistoryLastRecordCut);
    ASSERT_EQ(Series.PlotData.size(), 3u);
    // The third point matches what TimePoint makes of Record(200), the last whole record, for the
    // series' current quantity.
    EXPECT_EQ(Series.PlotData[2].Value1, Series.TimePoint(Record(200), Series.Quantity).Value1);
    // A rebuild from whole records clears the flag again, so the flag describes only the latest
    // build.
    WriteHistory(2);
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    EXPECT_FALSE(Series.HistoryLastRecordCut);
}

TEST_F(PlotSeriesTest, LongHistoryIsReadChunkByChunkIntoEveryPoint) {
    const int records = 2 * static_cast<int>(HistoryChunkRecords) + 5;
    // With a step of 1, record k is Record(k), which the uranium quantity plots as {k + 5, k + 6}.
    // The file holds two full chunks plus five records.
    WriteHistory(records, 1);
    Series.Quantity = PlotQuantityKind::Uranium;
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    ASSERT_EQ(Series.PlotData.size(), static_cast<std::size_t>(records));
    // The points checked are the first, both sides of the first chunk boundary, and the last.
    for (int k : {0, static_cast<int>(HistoryChunkRecords) - 1,
                  static_cast<int>(HistoryChunkRecords), records - 1})
        EXPECT_EQ(Series.PlotData[k], (PlotPoint{k + 5.0, k + 6.0})) << k;
    EXPECT_EQ(Series.DataXMax, records);
    // The vertical extents come from record 0 at the low end and from the last record at the high
    // end.
    EXPECT_EQ(Series.DataYMin, 5);
    EXPECT_EQ(Series.DataYMax, records - 1 + 6);
}

TEST_F(PlotSeriesTest, OversizedHistoryIsRefusedFromItsSize) {
    // A sparse file: two GiB that cost no disk. Read whole it would take a gigabyte of memory.
    WriteHistory(3);
    // This first build fills the series. The checks after the refused build then show that a
    // failure resets the points, the count and the extents.
    ASSERT_TRUE(Series.BuildPlotData(*Model, History));
    // 2 << 30 is 2147483648 bytes, above the 1073741824 the message gives as the limit.
    std::filesystem::resize_file(History, std::uintmax_t(2) << 30);
    const IoResult result = Series.BuildPlotData(*Model, History);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, "the history file " + History +
                                " is too large (2147483648 bytes; at most 1073741824)");
    EXPECT_TRUE(Series.PlotData.empty());
    EXPECT_EQ(Series.PointCount, 0);
    EXPECT_EQ(Series.DataYMin, NoDataMin);
}

TEST(PlotSeriesSections, XSectionTakesEveryRowOfTheColumnIncludingTheOuterOne) {
    LatticeModel model(540, 200); // 11 rows: ten drawn and the outer one
    ASSERT_EQ(model.RowCount, 11);
    for (int r = 0; r < 11; ++r)
        model.SetCellPopulation({r, 4}, true, 10.0 * r);
    // Row 3 also gets a second population of 7. Each point pairs the two populations of one row of
    // column 4, so row 3 plots as {30, 7}.
    model.SetCellPopulation({3, 4}, false, 7);
    PlotSeries series;
    series.PlotMode = PlotModeKind::XSection;
    series.SectionPosition = 4;
    // Section modes read the lattice alone, and the history path passed here is never opened.
    ASSERT_TRUE(series.BuildPlotData(model, "unused"));
    ASSERT_EQ(series.PlotData.size(), 11u);
    // The horizontal extent is the last row index, 10, for eleven points.
    EXPECT_EQ(series.DataXMax, 10);
    EXPECT_EQ(series.PlotData[3], (PlotPoint{30, 7}));
    EXPECT_EQ(series.PlotData[10].Value1, 100);
    EXPECT_EQ(series.DataYMin, 0);
    EXPECT_EQ(series.DataYMax, 100);
}

TEST(PlotSeriesSections, YSectionShowsTemperatureAndSteamAndKeepsTheSelectorInside) {
    LatticeModel model(540, 365);
    model.ResizeLattice(30); // 13 rows, 19 columns
    ASSERT_EQ(model.RowCount, 13);
    model.SetCellKind({11, 2}, CellType::Moderator);
    // A steam fraction of 0.25 plots as 25, so the temperature view pairs each cell's temperature
    // with its steam in percent.
    model.CoreLattice[11][2].SteamFraction = 0.25;
    model.CoreLattice[11][2].Temperature = 300;
    PlotSeries series;
    series.PlotMode = PlotModeKind::YSection;
    series.SectionView = SectionViewKind::Temperature;
    series.SectionPosition = 20; // a column number left over from the x-section
    ASSERT_TRUE(series.BuildPlotData(model, "unused"));
    // Position 20 lies beyond the last row offered, which is 11. The points match row 11, where
    // the moderator cell was set, so the position is held at 11. There are 19 points, one per
    // column.
    ASSERT_EQ(series.PlotData.size(), 19u);
    EXPECT_EQ(series.PlotData[2], (PlotPoint{300, 25}));
    // Column 3 is untouched and shows {20, 0}.
    EXPECT_EQ(series.PlotData[3], (PlotPoint{20, 0}));
    EXPECT_EQ(series.DataXMax, 18);
    // The selector offers every row but the outer one, and every column but the outer one.
    EXPECT_EQ(series.LastSectionPosition(model), 11);
    series.PlotMode = PlotModeKind::XSection;
    // Both results are two below the count: 13 rows give 11, and 19 columns give 17.
    EXPECT_EQ(series.LastSectionPosition(model), 17);
}

} // namespace
} // namespace lattisim
