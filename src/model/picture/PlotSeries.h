#pragma once

// The points of the plot window: the history of a run as time functions, or one column or
// one row of the lattice as a cross-section, with the extents the axes scale from.

#include "lattice/LatticeModel.h"
#include "run/HistoryRecord.h"
#include "text/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lattisim {

enum class PlotModeKind : std::int32_t {
    TimeFunctions = 0,
    XSection = 1, // along one column
    YSection = 2, // along one row
};

// What the time functions show, in the order of the main window's statistics tabs.
enum class PlotQuantityKind : std::int32_t {
    Neutrons = 0,
    Power = 1,
    Uranium = 2,
    Moderator = 3,
    Detectors = 4,
};

// What a section shows, in the order of the main window's colouring tabs.
enum class SectionViewKind : std::int32_t {
    Neutrons = 0,
    Temperature = 1,
};

// The index of a kind in a table by kind, from the first kind to the last. The kinds come from
// tabs and menus as numbers: one outside the enumerators takes the nearest index.
template <class Kind> int ClampedIndex(Kind kind, Kind last) {
    return std::clamp(static_cast<int>(kind), 0, static_cast<int>(last));
}

// Simulated milliseconds from one point of the time functions to the next: a history record
// every 20 generations, each 0.2 ms long at the running pace.
inline constexpr double MsPerHistoryRecord = 4.0;

// Two values drawn as the green and the white curve; the x of point k is k.
struct PlotPoint {
    double Value1 = 0;
    double Value2 = 0;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

inline constexpr double NoDataMin = 1.0E120; // extents before any point is taken in
inline constexpr double NoDataMax = -1.0E120;
inline constexpr double MinimumSpan = 10.0;

class PlotSeries {
public:
    std::vector<PlotPoint> PlotData;
    std::int32_t PointCount = 0;
    double DataXMin = 0;
    double DataXMax = 0;
    double DataYMin = 0;
    double DataYMax = 0;

    PlotModeKind PlotMode = PlotModeKind::TimeFunctions;
    PlotQuantityKind Quantity = PlotQuantityKind::Neutrons;
    SectionViewKind SectionView = SectionViewKind::Neutrons;
    std::int32_t SectionPosition = 0; // the column (x-section) or row (y-section) shown
    // Whether the last build of the time functions left out a partial record that ended the
    // history file: the points are those of the whole records before it.
    bool HistoryLastRecordCut = false;

    void ClearPlotData();
    // Forgets the points and the extents: no value taken in yet, and at least 10 points along.
    void Reset();
    // Rebuilds the points and the extents for the current mode: the time functions from the
    // whole records of the history file, read a chunk at a time; a section from the lattice.
    // An unreadable history leaves an empty series and says why.
    IoResult BuildPlotData(const LatticeModel& model, const std::string& historyPath);
    // Adds the record of a run's 20th generation while the time functions are shown.
    void AppendHistoryPoint(const HistoryRecord& record, bool windowVisible);
    // The last column (x-section) or row (y-section) a section can show: the outer one, just
    // outside the drawn area, is not offered.
    int LastSectionPosition(const LatticeModel& model) const;

    // The two values of a record for a quantity.
    static PlotPoint TimePoint(const HistoryRecord& record, PlotQuantityKind quantity);
    // The two values of a cell for a section view.
    static PlotPoint SectionPoint(const Cell& cell, SectionViewKind view);

private:
    void TakeIn(const PlotPoint& point);
    void ApplyMinimumSpan();
};

// The points as CSV, in the units of the axis labels: a header of the three names, then x, first
// value, second value per point. Not in the web build (PlotCsv.cpp).
std::string PlotCsv(const PlotSeries& series, double xFactor, double yFactor,
                    const std::string& xName, const std::string& firstName,
                    const std::string& secondName);

} // namespace lattisim
