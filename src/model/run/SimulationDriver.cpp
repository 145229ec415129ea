#include "run/SimulationDriver.h"

#include <cmath>

namespace lattisim {

BatchResult SimulationDriver::RunGenerations() {
    BatchResult result;
    const double stepLength = GenerationMs;
    if (StepsPerTick <= 0)
        return result;
    for (int i = 0; i < StepsPerTick; ++i) {
        // Rounded, not truncated: the sum of 0.2 steps drifts, and truncation would skip a
        // record now and then.
        const double step = std::nearbyint(Run.SimTime / stepLength);
        const bool recorded = std::fmod(step, HistoryCadence) == 0;
        const HistoryRecord record = BuildHistoryRecord(Model, Run);
        // The estimate takes the detectors' count of the generation before this step.
        Model.DetectedTotal = Model.FastDetected + Model.SlowDetected;
        LastRatio = Ratio.Next(Model.DetectedTotal);
        if (recorded && History && History->IsOpen()) {
            result.History = History->Append(record);
            if (!result.History)
                return result;
        }
        if (Observer) {
            Observer->GenerationShown(record, LastRatio);
            if (recorded)
                Observer->HistoryPoint(record);
            Observer->LatticeChanged();
        }
        Run.SimTime = Run.SimTime + stepLength;
        // A failure not yet acknowledged refuses the step; it is not counted as run.
        if (Run.FailureCode == 0)
            ++result.Generations;
        NothingCounted = false;
        if (!Model.GenerationStep(Run, Random)) {
            result.Failed = true;
            return result;
        }
    }
    return result;
}

void SimulationDriver::ResetForStart() {
    Run.SimTime = 0;
    Model.ResetForStart();
    Ratio.Clear();
    NothingCounted = true;
}

} // namespace lattisim
