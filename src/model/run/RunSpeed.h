#pragma once

// How fast a run goes in the window: how many generations one tick of the pacer runs and how
// long it waits between ticks. The simulated time of a generation is the same at every speed.

#include <array>

namespace lattisim {

enum class RunSpeed {
    OneGeneration, // one generation a tick, to watch each one
    Standard,      // 20 generations every 200 ms
    Four,          // four times the standard pace
    Twenty,        // twenty times the standard pace
    Fastest,       // as fast as the machine goes, in batches sized by FastestBatchSizer
};
inline constexpr int RunSpeedCount = 5;
inline constexpr RunSpeed DefaultRunSpeed = RunSpeed::Standard;

struct RunPace {
    int Generations = 0; // generations of one tick
    int IntervalMs = 0;  // milliseconds that must pass between two ticks
};

// The pace of each speed; the fastest one's generations are only where its sizing starts.
RunPace PaceOf(RunSpeed speed);

// A stored speed back from its number; a number out of range gives the default.
RunSpeed RunSpeedFromIndex(int index);

// Sizes the batches of the fastest speed so that each takes about TargetMs: long enough that
// the time spent showing a batch stays small, short enough that the window answers a click
// within a tenth of a second and the lattice is repainted about 30 times a second.
class FastestBatchSizer {
public:
    static constexpr double TargetMs = 30;
    static constexpr int FirstBatch = 20;
    static constexpr int LargestBatch = 1'000'000;

    int NextBatch() const { return Batch_; }
    // The last batch ran this many generations in this many milliseconds. A batch grows at
    // most fourfold at a time, so one quick batch cannot make the next one hang the window.
    void Record(int generations, double milliseconds);
    void Reset() { Batch_ = FirstBatch; }

private:
    int Batch_ = FirstBatch;
};

} // namespace lattisim
