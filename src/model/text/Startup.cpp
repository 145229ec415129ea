#include "text/Startup.h"

#include "text/CatalogEntries.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lattisim {

namespace fs = std::filesystem;

namespace {

std::string UserCacheFolder(const StartupEnvironment& environment) {
    if (!environment.XdgCacheHome.empty() && environment.XdgCacheHome.front() == '/')
        return environment.XdgCacheHome;
    std::string home = environment.Home;
    if (home.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    return (fs::path(home) / ".cache").string();
}

// A folder named in the catalogue may be written the Windows way.
std::string LocalPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

StartupEnvironment StartupEnvironment::Current(const std::string& executablePath) {
    StartupEnvironment environment;
    environment.ExecutablePath = executablePath;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"))
        environment.XdgCacheHome = cache;
    if (const char* home = std::getenv("HOME"))
        environment.Home = home;
    const std::pair<const char*, std::string*> variables[] = {
        {"XDG_DATA_HOME", &environment.XdgDataHome},
        {"XDG_DATA_DIRS", &environment.XdgDataDirs},
        {"LC_ALL", &environment.LcAll},
        {"LC_MESSAGES", &environment.LcMessages},
        {"LANG", &environment.Lang}};
    for (const auto& [name, value] : variables)
        if (const char* text = std::getenv(name))
            *value = text;
    return environment;
}

std::string CatalogPath(const StartupEnvironment& environment) {
    return (fs::path(environment.ExecutablePath).parent_path() / "Lattisim.ini").string();
}

IoResult CreatePrivateFolder(const std::string& path) {
    if (path.empty())
        return IoResult::Failure(Told(catalog::NoFolderName));
    fs::path built;
    for (const fs::path& part : fs::path(path)) {
        built /= part;
        if (part.empty() || part == "/")
            continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            return IoResult::Failure(
                SystemFailure(catalog::CannotCreateFolder, built.string(), errno));
    }
    std::error_code error;
    if (!fs::is_directory(path, error))
        return IoResult::Failure(Told(catalog::FileInFolderPlace, {path}));
    return IoResult::Success();
}

IoResult RunStartup(const StartupEnvironment& environment, Catalog& texts, StartupState& state) {
    state = StartupState{};
    state.ProgramDir =
        FolderWithSeparator(fs::path(environment.ExecutablePath).parent_path().string());
    state.WindowsDir = UserCacheFolder(environment);

    const std::string defaultFolder = (fs::path(state.WindowsDir) / DataFolderName).string();
    state.DataDir = texts.CatalogText(catalog::DataDirectory);
    if (state.DataDir == MissingText)
        state.DataDir = defaultFolder;
    else if (state.DataDir = LocalPath(state.DataDir); !CreatePrivateFolder(state.DataDir))
        state.DataDir = defaultFolder;
    // Whether this works shows when the history file is created.
    CreatePrivateFolder(state.DataDir);

    state.HistoryFileName = (fs::path(state.DataDir) / HistoryFileBaseName).string();
    std::FILE* history = std::fopen(state.HistoryFileName.c_str(), "wb");
    if (!history)
        return IoResult::Failure(
            SystemFailure(catalog::CannotCreateHistory, state.HistoryFileName, errno));
    std::fclose(history);

    state.RowCaption = texts.CatalogText(catalog::RowCaption);
    state.ColumnCaption = texts.CatalogText(catalog::ColumnCaption);
    return IoResult::Success();
}

} // namespace lattisim
