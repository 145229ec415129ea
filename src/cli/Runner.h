#pragma once

#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

namespace lattisim::cli {

inline constexpr int ExitCompleted = 0;
inline constexpr int ExitCoreFailure = 1;
inline constexpr int ExitRefused = 2; // usage error, or a file or output that was refused

// The number of a signal that asked the run to stop, or 0. Set by the program's signal
// handler; the run then ends after its current batch, drops its outputs (no temporary file is
// left behind) and prints nothing more.
inline volatile std::sig_atomic_t StopSignal = 0;

// lattisim-cli with its arguments (without the program name). Prints the summary on out and
// problems on err; returns the exit status, or 128 plus the number of the signal that stopped
// the run. An output named "-" is written to the process's standard output (file descriptor
// 1), before the summary: out must then be that same standard output, with nothing pending.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lattisim::cli
