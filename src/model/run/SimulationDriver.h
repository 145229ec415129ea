#pragma once

#include "lattice/LatticeModel.h"
#include "lattice/Random.h"
#include "lattice/RunState.h"
#include "run/GenerationRatio.h"
#include "run/HistoryFile.h"
#include "run/HistoryRecord.h"

namespace lattisim {

// How a run shows itself. The window repaints and rewrites its labels; the runner collects
// the history records.
class DriverObserver {
public:
    virtual ~DriverObserver() = default;
    // The record of the state before this generation's step, and the N(i)/N(i-1) estimate.
    virtual void GenerationShown(const HistoryRecord& /*record*/, double /*ratio*/) {}
    // Every 20th generation by step number: the record the history and the plots take.
    virtual void HistoryPoint(const HistoryRecord& /*record*/) {}
    // The lattice will change; repaint it when convenient.
    virtual void LatticeChanged() {}
};

struct BatchResult {
    int Generations = 0; // generation steps run, a failing one included
    bool Failed = false; // a failure of the core ended the batch
    IoResult History;    // a history-file error that abandoned the batch
};

// Runs the core generation by generation: the simulated clock, the statistics of each
// generation, the history records every 20th generation, and the reset of a new run.
class SimulationDriver {
public:
    static constexpr int HistoryCadence = 20;
    // Generations of one tick while a run goes on; One Step runs a single one.
    static constexpr int StepsPerRunningTick = 20;
    static constexpr int RunningIntervalMs = 200;
    static constexpr int IdleIntervalMs = 1000;
    // Simulated time of one generation in ms, at every pace and for a single step alike: a
    // thousandth of the running pace's interval.
    static constexpr double GenerationMs = RunningIntervalMs / 1000.0;
    // The heat of one generation over the running interval in ms, divided by this, is the
    // power in megawatts that the displays and the plot show.
    static constexpr double HeatPerMegawatt = 1000;
    static double Megawatts(double heat) { return heat / RunningIntervalMs / HeatPerMegawatt; }

    SimulationDriver(LatticeModel& model, RandomGenerator& random) : Model(model), Random(random) {}

    LatticeModel& Model;
    RandomGenerator& Random;
    RunState Run;
    int StepsPerTick = StepsPerRunningTick; // generations of one batch
    GenerationRatioEstimator Ratio;
    double LastRatio = 1.0;         // the latest N(i)/N(i-1) estimate
    HistoryFile* History = nullptr; // appended to while open
    DriverObserver* Observer = nullptr;
    // No generation has run since Start or a load: the model's statistics do not describe the
    // lattice yet. Only the displays read it; the records are built as always.
    bool NothingCounted = false;

    // One batch of StepsPerTick generations; stops early at a failure or a history error.
    BatchResult RunGenerations();
    // The reset of Start: clock 0, no neutron, heat of 20 degrees, fresh ratio history.
    void ResetForStart();
};

} // namespace lattisim
