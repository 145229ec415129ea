/*
 * Turns the command-line words into a ProgramArguments record in one pass that stops at the first
 * error, sorting file names by extension into the layout or parameter slot. AsksForCheck answers
 * only whether --check is asked for, skipping the parser's rules so that Qt's own options left in
 * the line do not stop it.
 */
#include "desktop/ProgramArguments.h"

#include <algorithm>
#include <cctype>

namespace lattisim {

namespace {

bool IsParameterFileName(const std::string& name) {
    // Shorter than ".prb" leaves no room for the extension.
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    // Lower-cased so that "A.PRB" and "x.Prb" both end in ".prb".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".prb";
}

} // namespace

ProgramArguments ParseProgramArguments(const std::vector<std::string>& args) {
    ProgramArguments parsed;
    bool optionsEnded = false;
    bool languageGiven = false;
    for (std::size_t i = 0; i < args.size() && parsed.Error.empty(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is no option and is taken as a file name; after "--" every word is a file.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!isOption) {
            const bool parameters = IsParameterFileName(arg);
            // The reference picks the slot by extension; a second file of the same kind is
            // refused, not replaced.
            std::string& file = parameters ? parsed.ParameterFile : parsed.LayoutFile;
            if (!file.empty())
                parsed.Error = parameters ? "only one parameter file can be loaded"
                                          : "only one layout file can be loaded";
            else
                file = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--lang" || arg.rfind("--lang=", 0) == 0) {
            // "--lang=hu" takes "hu", the text after the seven characters of "--lang="; a bare
            // --lang takes the next word whatever it is. A bare --lang as the last word, or
            // "--lang=", leaves the language empty and is refused below.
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
    // Checked after the loop, so --check is refused with a file whether it comes before or after
    // it.
    if (parsed.Error.empty() && parsed.Check && !parsed.LayoutFile.empty())
        parsed.Error = "--check loads no layout file";
    if (parsed.Error.empty() && parsed.Check && !parsed.ParameterFile.empty())
        parsed.Error = "--check loads no parameter file";
    return parsed;
}

bool AsksForCheck(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--")
            return false;
        // The word after --lang is skipped so a language code that reads "--check" is not taken as
        // the option; the "--lang=" form holds its code in the same word and needs no skip.
        if (args[i] == "--lang")
            ++i; // its code, whatever it reads
        else if (args[i] == "--check")
            return true;
    }
    return false;
}

} // namespace lattisim
