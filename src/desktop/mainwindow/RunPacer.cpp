#include "desktop/mainwindow/RunPacer.h"

#include <QApplication>

#include <algorithm>
#include <chrono>

namespace lattisim {

std::int64_t RunPacer::SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

RunPacer::RunPacer(Clock clock, QObject* parent) : QObject(parent), Clock_(std::move(clock)) {
    Timer_.setSingleShot(true);
    Timer_.setTimerType(Qt::PreciseTimer);
    connect(&Timer_, &QTimer::timeout, this, &RunPacer::Wake);
}

void RunPacer::SetTick(std::int32_t interval, std::function<void()> onTick) {
    Interval = interval;
    OnTick = std::move(onTick);
}

void RunPacer::Run(std::function<void()> whenFinished) {
    WhenFinished_ = std::move(whenFinished);
    Running = true;
    LastTick = Clock_();
    if (Interval <= 0) {
        Running = false;
        Finish();
        return;
    }
    ScheduleNextPass();
}

void RunPacer::Stop() {
    Running = false;
    // Let the waiting loop notice at once instead of at its next tick.
    if (Timer_.isActive())
        Timer_.start(0);
}

bool RunPacer::ModalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

bool RunPacer::Pass() {
    const std::int64_t now = Clock_();
    if (Held && Held()) {
        LastTick = now;
        return false;
    }
    if (now - LastTick <= Interval)
        return false;
    LastTick = now;
    if (OnTick)
        OnTick();
    return true;
}

void RunPacer::Wake() {
    if (Running)
        Pass();
    if (Running)
        ScheduleNextPass();
    else
        Finish();
}

void RunPacer::ScheduleNextPass() {
    // The first moment at which strictly more than Interval ms will have passed; a tick that
    // took longer than Interval is followed by the next one at once.
    const std::int64_t wait = std::max<std::int64_t>(0, Interval + 1 - (Clock_() - LastTick));
    Timer_.start(static_cast<int>(std::min<std::int64_t>(wait, Interval + 1)));
}

void RunPacer::Finish() {
    Timer_.stop();
    if (auto finished = std::move(WhenFinished_)) {
        WhenFinished_ = nullptr;
        finished();
    }
}

} // namespace lattisim
