#include "cli/Runner.h"

#include <csignal>
#include <iostream>

namespace {

// The first interruption asks the run to stop cleanly; a second one ends the program at once
// (the run may be stuck writing into a pipe nobody reads).
extern "C" void RequestStop(int signal) {
    if (lattisim::cli::StopSignal != 0 && signal != SIGPIPE) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (lattisim::cli::StopSignal == 0)
        lattisim::cli::StopSignal = signal;
}

// A signal the caller chose to ignore (nohup, a background job) stays ignored.
void CatchUnlessIgnored(int signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        CatchUnlessIgnored(signal);
    const int status =
        lattisim::cli::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // Stopped by a signal: end the way that signal ends a program, as the caller expects.
    if (const int signal = lattisim::cli::StopSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
}
