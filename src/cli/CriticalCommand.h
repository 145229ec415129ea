#pragma once

// lattisim-cli critical: the rod position at which a pile is exactly critical.

#include <iosfwd>
#include <string>
#include <vector>

namespace lattisim::cli {

inline constexpr const char* CriticalUsage =
    "usage: lattisim-cli critical [--layout FILE] [--params FILE]\n";

// What the command prints on standard output, and its exit status. A refusal is reported on
// err and prints nothing; so does a search stopped by a signal.
struct CriticalOutput {
    int Status = 0;
    std::string Text;
};

// The command with its arguments, "critical" first.
CriticalOutput RunCriticalCommand(const std::vector<std::string>& args, std::ostream& err);

} // namespace lattisim::cli
