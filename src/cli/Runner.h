#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lattisim::cli {

inline constexpr int ExitCompleted = 0;
inline constexpr int ExitCoreFailure = 1;
inline constexpr int ExitRefused = 2; // usage error, or an input file that was refused

// lattisim-cli with its arguments (without the program name). Prints the summary on out and
// problems on err; returns the exit status.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lattisim::cli
