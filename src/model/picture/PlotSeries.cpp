/*
 * Fills a plot series with points and tracks the extents its axes scale to. BuildPlotData starts
 * again from either the history file or one row or column of the lattice. From the history it
 * keeps each record's two values for the chosen quantity. AppendHistoryPoint then adds single
 * records while a run goes on. Every point passes through TakeIn, which widens one shared vertical
 * range, and ApplyMinimumSpan after each build or append gives a non-empty series at least
 * MinimumSpan of height.
 */
#include "picture/PlotSeries.h"

#include "run/HistoryFile.h"
#include "text/LittleEndian.h"

#include <algorithm>
#include <span>

namespace lattisim {

namespace {
// The quantity's two values are consecutive fields of the record, starting at this field.
constexpr std::size_t FirstField[] = {1, 3, 5, 7, 9};

std::size_t QuantityField(PlotQuantityKind quantity) {
    // Gives the field of the quantity's first value; index 2, for example, reads fields 5 and 6.
    return FirstField[ClampedIndex(quantity, PlotQuantityKind::Detectors)];
}
} // namespace

PlotPoint PlotSeries::TimePoint(const HistoryRecord& record, PlotQuantityKind quantity) {
    const auto values = record.Values();
    const std::size_t first = QuantityField(quantity);
    return {values[first], values[first + 1]};
}

PlotPoint PlotSeries::SectionPoint(const Cell& cell, SectionViewKind view) {
    if (view == SectionViewKind::Temperature)
        return {cell.Temperature, 100 * cell.SteamFraction};
    return {cell.FastCount, cell.SlowCount};
}

void PlotSeries::ClearPlotData() {
    PlotData.clear();
    PointCount = 0;
}

void PlotSeries::TakeIn(const PlotPoint& point) {
    PlotData.push_back(point);
    // Both values widen one common range, since both curves share the vertical axis.
    if (point.Value1 < DataYMin)
        DataYMin = point.Value1;
    if (point.Value1 > DataYMax)
        DataYMax = point.Value1;
    if (point.Value2 < DataYMin)
        DataYMin = point.Value2;
    if (point.Value2 > DataYMax)
        DataYMax = point.Value2;
}

void PlotSeries::ApplyMinimumSpan() {
    // A flat series, say all 5, gets DataYMax = 5 + MinimumSpan so the axis still has a width.
    // With no points, the no-data extents are kept.
    if (!PlotData.empty() && DataYMax - DataYMin < MinimumSpan)
        DataYMax = DataYMin + MinimumSpan;
}

void PlotSeries::Reset() {
    DataXMin = 0.0;
    DataXMax = 10.0;
    DataYMin = NoDataMin;
    DataYMax = NoDataMax;
    ClearPlotData();
}

IoResult PlotSeries::BuildPlotData(const LatticeModel& model, const std::string& historyPath) {
    Reset();
    HistoryLastRecordCut = false;
    IoResult result;
    if (PlotMode == PlotModeKind::TimeFunctions) {
        // The history is appended to with every record flushed, so it reads whole while a
        // run keeps it open. Only the quantity's two values of each record are kept.
        const std::size_t offset = 8 * QuantityField(Quantity);
        result = ReadHistoryRecords(
            historyPath,
            [&](std::span<const std::uint8_t> chunk) {
                // Steps through the chunk record by record.
                for (std::size_t at = 0; at < chunk.size(); at += HistoryRecord::Size) {
                    // Each field is an 8-byte little-endian double, so the quantity's pair starts
                    // offset bytes into the record.
                    const std::uint8_t* values = chunk.data() + at + offset;
                    TakeIn({le::GetF64(values), le::GetF64(values + 8)});
                }
            },
            &HistoryLastRecordCut);
        if (!result) {
            // A failed read drops any points gathered before the failure and restores the no-data
            // extents, so nothing partial is plotted.
            HistoryLastRecordCut = false;
            ClearPlotData();
            DataYMin = NoDataMin;
            DataYMax = NoDataMax;
        }
        // The time axis spans at least the 10 points that Reset set, and more once the history is
        // longer.
        DataXMax = std::max(DataXMax, static_cast<double>(PlotData.size()));
    } else {
        DataXMax = 2.0;
        const bool alongColumn = PlotMode == PlotModeKind::XSection;
        // The row or column is clamped into 0..LastSectionPosition, so a position left over from a
        // larger lattice still reads inside this one.
        const int fixed = std::clamp(SectionPosition, 0, LastSectionPosition(model));
        const int count = alongColumn ? model.RowCount : model.ColCount;
        for (int k = 0; k < count; ++k) {
            const Cell& cell =
                alongColumn ? model.CoreLattice[k][fixed] : model.CoreLattice[fixed][k];
            TakeIn(SectionPoint(cell, SectionView));
            // DataXMax ends at count - 1, the last index, but never below 2.
            if (k > DataXMax)
                DataXMax = k;
        }
    }
    PointCount = static_cast<std::int32_t>(PlotData.size());
    ApplyMinimumSpan();
    return result;
}

void PlotSeries::AppendHistoryPoint(const HistoryRecord& record, bool windowVisible) {
    // Live records are dropped while the window is hidden or a section is shown.
    if (PlotMode != PlotModeKind::TimeFunctions || !windowVisible)
        return;
    TakeIn(TimePoint(record, Quantity));
    ++PointCount;
    if (PointCount > DataXMax)
        DataXMax = PointCount;
    ApplyMinimumSpan();
}

int PlotSeries::LastSectionPosition(const LatticeModel& model) const {
    const int across = PlotMode == PlotModeKind::XSection ? model.ColCount : model.RowCount;
    // The result is never negative, so a lattice with fewer than two rows or columns gives
    // position 0.
    return std::max(0, across - 2);
}

} // namespace lattisim
