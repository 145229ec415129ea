#include "run/RunSpeed.h"

#include "run/SimulationDriver.h"

#include <algorithm>
#include <cmath>

namespace lattisim {

RunPace PaceOf(RunSpeed speed) {
    constexpr int standardSteps = SimulationDriver::StepsPerRunningTick;
    constexpr int standardMs = SimulationDriver::RunningIntervalMs;
    switch (speed) {
    case RunSpeed::OneGeneration:
        return {1, standardMs};
    case RunSpeed::Standard:
        return {standardSteps, standardMs};
    case RunSpeed::Four:
        return {standardSteps, standardMs / 4};
    case RunSpeed::Twenty:
        // Four standard batches every 40 ms: 25 repaints a second, not 100.
        return {4 * standardSteps, standardMs / 5};
    case RunSpeed::Fastest:
        // A tick whenever the event loop is free again after the last one.
        return {FastestBatchSizer::FirstBatch, 1};
    }
    return {standardSteps, standardMs};
}

RunSpeed RunSpeedFromIndex(int index) {
    if (index < 0 || index >= RunSpeedCount)
        return DefaultRunSpeed;
    return static_cast<RunSpeed>(index);
}

void FastestBatchSizer::Record(int generations, double milliseconds) {
    if (generations <= 0)
        return;
    // A batch too quick to time grows by the largest step.
    const double perGeneration = std::max(milliseconds, 0.0) / generations;
    double wanted = perGeneration > 0 ? TargetMs / perGeneration : 4.0 * generations;
    wanted = std::min(wanted, 4.0 * generations);
    Batch_ = static_cast<int>(std::clamp(std::floor(wanted), 1.0, double(LargestBatch)));
}

} // namespace lattisim
