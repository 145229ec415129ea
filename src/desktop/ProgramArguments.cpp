#include "desktop/ProgramArguments.h"

namespace lattisim {

ProgramArguments ParseProgramArguments(const std::vector<std::string>& args) {
    ProgramArguments parsed;
    bool optionsEnded = false;
    bool languageGiven = false;
    for (std::size_t i = 0; i < args.size() && parsed.Error.empty(); ++i) {
        const std::string& arg = args[i];
        const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!isOption) {
            if (!parsed.LayoutFile.empty())
                parsed.Error = "only one layout file can be loaded";
            else
                parsed.LayoutFile = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--lang" || arg.rfind("--lang=", 0) == 0) {
            if (languageGiven)
                parsed.Error = "--lang given twice";
            else if (arg != "--lang")
                parsed.Language = arg.substr(7);
            else if (i + 1 < args.size())
                parsed.Language = args[++i];
            languageGiven = true;
            if (parsed.Error.empty() && parsed.Language.empty())
                parsed.Error = "--lang needs a language code";
        } else if (arg == "--check") {
            parsed.Check = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.Help = true;
        } else {
            parsed.Error = "unknown option '" + arg + "'";
        }
    }
    if (parsed.Error.empty() && parsed.Check && !parsed.LayoutFile.empty())
        parsed.Error = "--check loads no layout file";
    return parsed;
}

bool AsksForCheck(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--")
            return false;
        if (args[i] == "--lang")
            ++i; // its code, whatever it reads
        else if (args[i] == "--check")
            return true;
    }
    return false;
}

} // namespace lattisim
