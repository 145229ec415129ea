#pragma once

// The command line of the window program, after Qt has taken its own options.

#include <string>
#include <vector>

namespace lattisim {

inline constexpr const char* ProgramUsage =
    "usage: lattisim [--lang CODE] [FILE.mnt] [FILE.prb]\n"
    "       lattisim [--lang CODE] --check\n"
    "--lang CODE   read the captions of that language (en, hu); without it the locale's\n"
    "              language (LC_ALL, LC_MESSAGES, LANG) when installed, else English\n"
    "FILE.mnt      load this layout at start-up\n"
    "FILE.prb      load this parameter set at start-up (after the layout, if one is given),\n"
    "              as Load in the parameter editor does\n"
    "--check       start up and build the window, print the catalogue read and the window's\n"
    "              title, and exit without showing anything (messages go to standard error);\n"
    "              needs no display\n";

struct ProgramArguments {
    std::string Language;   // --lang; empty when not given
    std::string LayoutFile; // empty when not given
    std::string ParameterFile; // a file ending in .prb (in any case); empty when not given
    bool Check = false;
    bool Help = false;
    std::string Error; // why the command line was refused; empty when it was taken
};

// Options may come in any order; "--" ends them, so a file may begin with "-". A file is a
// parameter set when its name ends in .prb, else a layout.
ProgramArguments ParseProgramArguments(const std::vector<std::string>& args);

// Whether the command line, Qt's own options still in it, asks for --check. It is read before
// the application object exists, which needs a screen unless told otherwise, and the check
// needs none.
bool AsksForCheck(const std::vector<std::string>& args);

} // namespace lattisim
