#pragma once

// What the program decides once, before any window exists: where it lives, where its data
// go, and the captions every window needs from the start.

#include "text/Catalog.h"
#include "text/FileIO.h"

#include <memory>
#include <string>

namespace lattisim {

// Each program run keeps its own history file, HistoryFilePrefix + its process number + "-" +
// six letters + HistoryFileSuffix ("Ndata-4711-qhxbwe.dta"), so that two windows never
// share one.
inline constexpr const char* HistoryFilePrefix = "Ndata-";
inline constexpr const char* HistoryFileSuffix = ".dta";
inline constexpr const char* DataFolderName = "M_Pile";

// The environment the start-up reads; tests give their own.
struct StartupEnvironment {
    std::string ExecutablePath; // full path of the running program
    std::string XdgCacheHome;   // $XDG_CACHE_HOME, empty when unset
    std::string Home;           // $HOME, empty when unset
    std::string XdgDataHome;    // $XDG_DATA_HOME, empty when unset
    std::string XdgDataDirs;    // $XDG_DATA_DIRS, empty when unset
    std::string LcAll;          // the locale variables, empty when unset
    std::string LcMessages;
    std::string Lang;

    // The environment of this process.
    static StartupEnvironment Current(const std::string& executablePath);
};

// The start-up values of a program run. The generations per tick and the failure values start
// with the driver that owns them (20 and no failure).
struct StartupState {
    // Folder of the program's shared data (the description, examples/), with a trailing "/".
    // RunStartup sets the program's own folder, where a build keeps them; the program then
    // sets the data folder it found (FindDataFolder), share/lattisim/ when installed.
    std::string ProgramDir;
    // Folder of the catalogue in use and of the description in its language (lang/hu/ for
    // Hungarian), with a trailing "/"; empty means ProgramDir.
    std::string LanguageDir;
    // Stands where a Windows program has its Windows folder: the user's cache folder
    // ($XDG_CACHE_HOME, else ~/.cache), private to the user.
    std::string WindowsDir;
    std::string DataDir;         // folder of the history file
    std::string HistoryFileName; // DataDir/Ndata-PID-xxxxxx.dta, created empty at start-up
    // Holds the history file for this program run (see HistoryFileClaim); the last copy of
    // the state to go removes it.
    std::shared_ptr<class HistoryFileClaim> HistoryClaim;
    std::string RowCaption;      // prefix of the row number of the cell under the mouse
    std::string ColumnCaption;
};

// The history file of one program run, created exclusively under a name of its own and
// locked (flock) while the program runs: a later start that finds a history file whose program
// is gone and whose lock nobody holds removes it as left over by a program that crashed.
class HistoryFileClaim {
public:
    HistoryFileClaim(std::string path, int fd) : Path_(std::move(path)), Fd_(fd) {}
    // Removes the file, if it is still the one created.
    ~HistoryFileClaim();
    HistoryFileClaim(const HistoryFileClaim&) = delete;
    HistoryFileClaim& operator=(const HistoryFileClaim&) = delete;

private:
    std::string Path_;
    int Fd_;
};

// Creates a new empty history file of this program run in folder (never through a link, never
// over an existing file), and removes those left over in it by programs that are gone.
IoResult ClaimHistoryFile(const std::string& folder, std::string& path,
                          std::shared_ptr<HistoryFileClaim>& claim);

// Whether a folder may hold the history: the user's own, and writable by nobody else (in a
// folder others may write, a planted file or link could make the program write elsewhere).
// Returns 0 when it may, else the catalogue entry that says why (its %1 the folder).
int CacheFolderRefusal(const std::string& folder);

// The catalogue beside the program.
std::string CatalogPath(const StartupEnvironment& environment);

// Runs the start-up in its order: program folder, cache folder, the data folder named by
// entry 100 of the catalogue (or the default one, also when that cannot be made), a new
// empty history file of this program run, and the row and column captions. Fails when the
// data folder is refused (CacheFolderRefusal) or the history file cannot be created, with a
// message that says where.
IoResult RunStartup(const StartupEnvironment& environment, Catalog& texts, StartupState& state);

// Creates a folder with all missing parents, each new one readable by its owner only.
IoResult CreatePrivateFolder(const std::string& path);

} // namespace lattisim
