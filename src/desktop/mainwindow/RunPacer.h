#pragma once

// The pacing of a running simulation: a tick whenever strictly more than Interval
// milliseconds have passed since the last one. Between ticks it waits on the event loop, so
// a run at the default pace leaves the processor idle; elapsed time comes from a monotonic
// clock, so neither midnight nor a change of the system time disturbs it.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace lattisim {

class RunPacer : public QObject {
    Q_OBJECT
public:
    // Milliseconds from any fixed start; tests give their own clock.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t SteadyMilliseconds();

    explicit RunPacer(Clock clock = SteadyMilliseconds, QObject* parent = nullptr);

    std::int64_t LastTick = 0;    // clock reading at the last tick, or when the run began
    std::int32_t Interval = 1000; // milliseconds that must pass between two ticks
    std::function<void()> OnTick;
    // True while the ticking goes on. Clearing it ends the run at the end of the current
    // pass; Stop() also wakes the waiting loop at once.
    bool Running = false;
    // While this holds, no tick happens and the interval starts again: a run waits while a
    // modal window (a dialog, a message, a file chooser) is open, as the user expects, and
    // goes on at its pace after it closes, without a burst of ticks to catch up.
    std::function<bool()> Held = ModalWindowOpen;
    static bool ModalWindowOpen();

    void SetTick(std::int32_t interval, std::function<void()> onTick);
    // Starts ticking and returns. whenFinished runs once the run has ended (Running cleared),
    // as the code after a blocking run loop would; with Interval <= 0 it runs at once and no
    // tick happens.
    void Run(std::function<void()> whenFinished = {});
    void Stop();

    // One pass of the loop: reads the clock and ticks if strictly more than Interval ms have
    // passed since the last tick. Never more than one tick per pass, and no make-up ticks.
    bool Pass();

private:
    void Wake();
    void ScheduleNextPass();
    void Finish();

    Clock Clock_;
    QTimer Timer_;
    std::function<void()> WhenFinished_;
};

} // namespace lattisim
