#pragma once

// Where a run stands apart from its cells: what the model and the driver keep from one
// generation to the next (the clock and failure, the statistics of the last generation, the
// ratio estimator) and how many records the history holds. A step of the undo history keeps it
// so that it puts a run back exactly as it was; the displays read what they show from it.

#include "lattice/LatticeModel.h"
#include "lattice/RunState.h"
#include "run/GenerationRatio.h"
#include "run/HistoryFile.h"
#include "run/HistoryRecord.h"
#include "run/SimulationDriver.h"
#include "text/NumberText.h"

#include <cstddef>
#include <optional>
#include <string>

namespace lattisim {

// The statistics of the last generation that the model keeps.
struct GenerationStatistics {
    double FissionHeat = 0;
    double MaxUraniumTemperature = 0;
    double MinUraniumTemperature = 0;
    double MaxModeratorTemperature = 0;
    double MinModeratorTemperature = 0;
    double MaxSteamFraction = 0;
    double FastLeak = 0;
    double SlowLeak = 0;
    double SourceEmitted = 0;
    double FastDetected = 0;
    double SlowDetected = 0;
    double DetectedTotal = 0;

    static GenerationStatistics Of(const LatticeModel& model);
    void ApplyTo(LatticeModel& model) const;
    friend bool operator==(const GenerationStatistics&, const GenerationStatistics&) = default;
};

struct RunPoint {
    RunState Run;
    GenerationStatistics Statistics;
    GenerationRatioEstimator Ratio;
    double LastRatio = 1.0;
    bool NothingCounted = false;
    std::size_t HistoryRecords = 0; // records in the history file
    bool HistoryOpen = false;       // the file is open for the run to append to

    // history may be absent (the page keeps its records elsewhere).
    static RunPoint Of(const SimulationDriver& driver, const HistoryFile* history);
    // Puts back everything but the history.
    void ApplyTo(SimulationDriver& driver) const;
    friend bool operator==(const RunPoint&, const RunPoint&) = default;
};

// What the displays show of the lattice as it stands: the record the next generation would
// start from (so the clock, totals, power, extremes and detector counts belong to the cells
// that are drawn), and the ratio that includes the detectors' count of the last generation,
// absent until enough generations have been counted to measure it. Before the first generation
// after Start or a load nothing has been produced, removed or detected, and the temperature
// extremes are those of the cells.
struct ShownState {
    HistoryRecord Record;
    std::optional<double> Ratio;
};
ShownState ShownStateOf(const SimulationDriver& driver);

// The texts of the displays that show a fraction, as the window and the page write them in the
// given decimal mark: a time in milliseconds as the clock writes it, to a tenth ("156.0"; a
// failure's time and a run's step name it so too), the clock and the ratio right-aligned in ten
// places ("     156.0 ms", "  1.0036328"; no ratio is blank), the power in megawatts
// ("9.285 MW").
std::string TimeText(double timeMs, DecimalMark mark);
std::string ClockText(double timeMs, DecimalMark mark);
std::string RatioText(std::optional<double> ratio, DecimalMark mark);
std::string PowerText(double heat, DecimalMark mark);

// The state a loaded layout starts from: the clock at 0 with no failure, a fresh ratio estimate,
// and the statistics a start-up lattice has (so the records of its run are those of the runner
// loading the same layout), nothing counted yet.
void ResetRunForLoadedLayout(SimulationDriver& driver);

} // namespace lattisim
