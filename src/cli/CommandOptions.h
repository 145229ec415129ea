#pragma once

// The options of the runner's commands: "--flag value" or "--flag=value".

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lattisim::cli {

struct CommandOption {
    std::string Flag;                       // "--flag"
    std::optional<std::string> InlineValue; // what followed "=", if the option had one
};

inline CommandOption SplitOption(const std::string& argument) {
    CommandOption option{argument, std::nullopt};
    if (const auto eq = argument.find('='); argument.starts_with("--") && eq != std::string::npos) {
        option.InlineValue = argument.substr(eq + 1);
        option.Flag.resize(eq);
    }
    return option;
}

// "--help" or "-h" after a command: that command's usage is printed, and nothing else done.
inline bool AsksForHelp(const CommandOption& option) {
    return (option.Flag == "--help" || option.Flag == "-h") && !option.InlineValue;
}

// The option's value: its inline value, else the next argument, which then is taken (at moves
// past it). A following word that begins with "--" is the next option: the value was
// forgotten, and the result is empty, as for a missing one.
inline std::string OptionValue(const CommandOption& option, const std::vector<std::string>& args,
                               std::size_t& at) {
    if (option.InlineValue)
        return *option.InlineValue;
    if (at + 1 < args.size() && !args[at + 1].starts_with("--"))
        return args[++at];
    return {};
}

} // namespace lattisim::cli
