/*
 * Copies the state a run carries from one generation to the next between the driver, its model and
 * a RunPoint, so that an undo step can capture it with Of and put it back with ApplyTo. It also
 * builds what the displays show, resets that state for a freshly loaded layout, and writes the
 * display texts. ShownStateOf treats the driver's NothingCounted flag as the sign that the model's
 * statistics do not yet describe the drawn cells.
 */
#include "run/RunPoint.h"

#include <algorithm>

namespace lattisim {

// Of and ApplyTo copy the same twelve fields; a field copied by only one of them would not come
// back on undo.
GenerationStatistics GenerationStatistics::Of(const LatticeModel& model) {
    return {model.FissionHeat,
            model.MaxUraniumTemperature,
            model.MinUraniumTemperature,
            model.MaxModeratorTemperature,
            model.MinModeratorTemperature,
            model.MaxSteamFraction,
            model.FastLeak,
            model.SlowLeak,
            model.SourceEmitted,
            model.FastDetected,
            model.SlowDetected,
            model.DetectedTotal};
}

void GenerationStatistics::ApplyTo(LatticeModel& model) const {
    model.FissionHeat = FissionHeat;
    model.MaxUraniumTemperature = MaxUraniumTemperature;
    model.MinUraniumTemperature = MinUraniumTemperature;
    model.MaxModeratorTemperature = MaxModeratorTemperature;
    model.MinModeratorTemperature = MinModeratorTemperature;
    model.MaxSteamFraction = MaxSteamFraction;
    model.FastLeak = FastLeak;
    model.SlowLeak = SlowLeak;
    model.SourceEmitted = SourceEmitted;
    model.FastDetected = FastDetected;
    model.SlowDetected = SlowDetected;
    model.DetectedTotal = DetectedTotal;
}

RunPoint RunPoint::Of(const SimulationDriver& driver, const HistoryFile* history) {
    RunPoint point;
    point.Run = driver.Run;
    point.Statistics = GenerationStatistics::Of(driver.Model);
    point.Ratio = driver.Ratio;
    point.LastRatio = driver.LastRatio;
    point.NothingCounted = driver.NothingCounted;
    // Without a history file, HistoryRecords stays 0 and HistoryOpen stays false.
    if (history) {
        point.HistoryRecords = history->RecordCount();
        point.HistoryOpen = history->IsOpen();
    }
    return point;
}

void RunPoint::ApplyTo(SimulationDriver& driver) const {
    driver.Run = Run;
    Statistics.ApplyTo(driver.Model);
    driver.Ratio = Ratio;
    driver.LastRatio = LastRatio;
    driver.NothingCounted = NothingCounted;
}

namespace {

// The temperature extremes of the cells in use, found as a generation finds them.
struct CellExtremes {
    double MaxUranium = 0;
    // The minimum starts high so that the first uranium cell lowers it; with no uranium cell in
    // use it stays at this start value, and the maxima stay 0.
    double MinUranium = UraniumMinimumSearchStart;
    double MaxModerator = 0;
    double MaxSteam = 0;
};

CellExtremes ExtremesOf(const LatticeModel& model) {
    CellExtremes found;
    // Only the rows and columns in use are scanned, and only the core array.
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c) {
            const Cell& cell = model.CoreLattice[r][c];
            const double t = cell.Temperature;
            if (cell.Kind == CellType::Uranium) {
                found.MinUranium = std::min(found.MinUranium, t);
                found.MaxUranium = std::max(found.MaxUranium, t);
            } else if (IsModeratorFamily(cell.Kind)) {
                found.MaxModerator = std::max(found.MaxModerator, t);
                found.MaxSteam = std::max(found.MaxSteam, cell.SteamFraction);
            }
        }
    return found;
}

} // namespace

ShownState ShownStateOf(const SimulationDriver& driver) {
    const LatticeModel& model = driver.Model;
    ShownState shown{BuildHistoryRecord(model, driver.Run), std::nullopt};
    // After a reset the model holds the start-up lattice's statistics, not these cells', so the
    // extremes are taken from the cells, the produced, removed and detected figures are zeroed,
    // and Ratio stays absent.
    if (driver.NothingCounted) {
        HistoryRecord& record = shown.Record;
        const CellExtremes extremes = ExtremesOf(model);
        record.HeatProduced = 0;
        record.HeatRemoved = 0;
        record.MaxUraniumTemp = extremes.MaxUranium;
        record.MinUraniumTemp = extremes.MinUranium;
        record.MaxModeratorTemp = extremes.MaxModerator;
        // A fraction becomes a percentage, so 0.25 is shown as 25.
        record.MaxSteamPercent = 100 * extremes.MaxSteam;
        record.FastDetected = 0;
        record.SlowDetected = 0;
        return shown;
    }
    // The next generation starts by giving the estimator the detectors' count of this one.
    shown.Ratio = driver.Ratio.Peek(model.FastDetected + model.SlowDetected);
    return shown;
}

void ResetRunForLoadedLayout(SimulationDriver& driver) {
    // NothingCounted is set last so that ShownStateOf takes the extremes from the loaded cells
    // until a generation has run.
    driver.Run = RunState{};
    driver.Ratio.Clear();
    driver.LastRatio = 1.0;
    GenerationStatistics::Of(*StartupLattice()).ApplyTo(driver.Model);
    driver.NothingCounted = true;
}

namespace {

std::string RightAligned(std::string text, std::size_t width) {
    // Text already at or beyond the width comes back unchanged, never cut.
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

std::string TimeText(double timeMs, DecimalMark mark) {
    return WithDecimalMark(FixedText(timeMs, 1), mark);
}

std::string ClockText(double timeMs, DecimalMark mark) {
    // "156.0" has five characters, so five spaces pad it to ten before " ms" is added.
    return RightAligned(TimeText(timeMs, mark), 10) + " ms";
}

std::string RatioText(std::optional<double> ratio, DecimalMark mark) {
    // No ratio gives an empty string; with seven decimals, 1.0036328 has nine characters and gets
    // one leading space.
    return ratio ? RightAligned(WithDecimalMark(FixedText(*ratio, 7), mark), 10) : std::string();
}

std::string PowerText(double heat, DecimalMark mark) {
    return WithDecimalMark(FixedPrecisionText(SimulationDriver::Megawatts(heat), 7, 3), mark) +
           " MW";
}

} // namespace lattisim
