#pragma once

// Where the program finds its shared data (catalogues, descriptions, example layouts), and
// which language's catalogue it reads. The program runs from its build folder, with the data
// beside it, or installed, with the data under share/lattisim/.

#include "text/Startup.h"

#include <optional>
#include <string>
#include <vector>

namespace lattisim {

inline constexpr const char* CatalogFileName = "Lattisim.ini";
inline constexpr const char* EnglishLanguage = "en";

// The folders that may hold the data, in the order they are tried, each with a trailing "/":
// the program's own folder (a build folder), ../share/lattisim/ relative to it (an installed
// tree), then lattisim/ in $XDG_DATA_HOME (else ~/.local/share) and in each folder of
// $XDG_DATA_DIRS (else /usr/local/share and /usr/share). Relative XDG folders are ignored.
std::vector<std::string> DataFolderCandidates(const StartupEnvironment& environment);

// The first candidate that holds the English catalogue; none when no folder does.
std::optional<std::string> FindDataFolder(const StartupEnvironment& environment);

// The language code of the user's locale: the first set one of LC_ALL, LC_MESSAGES and LANG,
// in lower case, up to its territory, codeset or modifier ("hu_HU.UTF-8" gives "hu"); "en"
// when none is set.
std::string LocaleLanguage(const StartupEnvironment& environment);

// The catalogue (Lattisim.ini) and description (Lattisim.rtf) of the language chosen, or why
// none could be chosen.
struct LanguageChoice {
    std::string Folder; // with a trailing "/"; empty on error
    std::string Error;
};

// English is in the data folder itself, every other language in lang/CODE/ inside it. A
// language asked for on the command line (requested, empty when not given) must be there;
// the locale's language is taken when it is there, else English.
LanguageChoice ChooseLanguage(const std::string& dataFolder, const std::string& requested,
                              const StartupEnvironment& environment);

} // namespace lattisim
