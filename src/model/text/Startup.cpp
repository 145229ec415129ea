/*
 * Decides the folders of a program run and claims its private history file. RunStartup works in a
 * fixed order: the program folder from the executable path, the cache folder from the environment,
 * and the data folder from the catalogue or the default under the cache folder. CacheFolderRefusal
 * runs next, then ClaimHistoryFile, which clears leftovers of dead runs and creates a new locked
 * file. The HistoryFileClaim it returns deletes that file when the last copy of the state goes.
 * StartupEnvironment::Current reads the variables, so tests can pass their own.
 */
#include "text/Startup.h"

#include "text/CatalogEntries.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lattisim {

namespace fs = std::filesystem;

namespace {

// Only an absolute XDG_CACHE_HOME is taken. Otherwise .cache is appended to HOME, or to the real
// user's password entry when HOME is empty; e.g. /home/u gives /home/u/.cache, and with neither
// the result is the relative .cache.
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

// The process number in the name of a history file, or 0 for a name of another form.
pid_t HistoryFileOwner(const std::string& name) {
    const std::string prefix = HistoryFilePrefix;
    const std::string suffix = HistoryFileSuffix;
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return 0;
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Up to nine digits are allowed before the first dash, so stol fits and a pid_t holds the
    // number; e.g. middle "4711-qhxbwe" gives dash 4 and owner 4711. The letters after the dash
    // are not checked.
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 ||
        !std::all_of(middle.begin(), middle.begin() + static_cast<long>(dash),
                     [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

// Removes the history files that programs now gone left in the folder: the process named
// does not exist, and nobody holds the file's lock (a process number used again by another
// program keeps its file, which is harmless; a lock held means a program still writes there).
void RemoveLeftOverHistories(int folderFd) {
    // A second descriptor is opened because fdopendir takes over the one it gets and closedir
    // closes it, while folderFd must stay open for openat and unlinkat.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(list)) {
        const std::string name = entry->d_name;
        const pid_t owner = HistoryFileOwner(name);
        // Goes on only when kill(owner, 0) fails with ESRCH, no such process; a live process, or
        // EPERM for another user's live process, keeps the file.
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a
        // FIFO.
        const int fd = ::openat(folderFd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // Deletes only a regular file of this user whose lock is free; a running program that
        // holds its lock makes the non-blocking flock fail.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(list);
}

std::string RandomLetters() {
    static std::mt19937 letters{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 25);
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += static_cast<char>('a' + pick(letters));
    return text;
}

} // namespace

HistoryFileClaim::~HistoryFileClaim() {
    // Only the file this run created goes: whatever else stands there now is not ours.
    struct stat ours {};
    struct stat there {};
    // The same device and inode means the path still names the file this descriptor opened. A file
    // put there since, or a link (lstat does not follow it), stays.
    if (::fstat(Fd_, &ours) == 0 && ::lstat(Path_.c_str(), &there) == 0 &&
        ours.st_dev == there.st_dev && ours.st_ino == there.st_ino)
        ::unlink(Path_.c_str());
    ::close(Fd_);
}

IoResult ClaimHistoryFile(const std::string& folder, std::string& path,
                          std::shared_ptr<HistoryFileClaim>& claim) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return IoResult::Failure(SystemFailure(catalog::CannotCreateHistoryIn, folder, errno));
    RemoveLeftOverHistories(folderFd);
    int fd = -1;
    std::string name;
    int error = EEXIST;
    // New letters are drawn only while the name was taken (EEXIST), for at most 100 tries; any
    // other error stops the loop at once. O_EXCL fails on any existing name, a dangling link
    // included.
    for (int attempt = 0; attempt < 100 && fd < 0 && error == EEXIST; ++attempt) {
        name = HistoryFilePrefix + std::to_string(::getpid()) + "-" + RandomLetters() +
               HistoryFileSuffix;
        fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        error = errno;
    }
    ::close(folderFd);
    // Set even on failure, so the message names the file tried last.
    path = (fs::path(folder) / name).string();
    if (fd < 0)
        return IoResult::Failure(SystemFailure(catalog::CannotCreateHistory, path, error));
    // Held as long as the program runs: a later start sees that the file is in use.
    ::flock(fd, LOCK_EX | LOCK_NB);
    claim = std::make_shared<HistoryFileClaim>(path, fd);
    return IoResult::Success();
}

int CacheFolderRefusal(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return 0; // creating the history file there says why
    // E.g. a folder of mode 0775 has S_IWGRP and is refused as open to others.
    if (info.st_uid != ::geteuid())
        return catalog::CacheFolderNotOwnedText;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return catalog::CacheFolderOpenToOthersText;
    return 0;
}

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
    // Makes each prefix in turn with mode 0700 (less the umask), skipping the root and empty
    // parts. An existing part is accepted, and the is_directory check below catches a file
    // standing in the place.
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
    // Replacing the state drops its earlier claim, which deletes that run's history file if no
    // other copy holds it.
    state = StartupState{};
    state.ProgramDir =
        FolderWithSeparator(fs::path(environment.ExecutablePath).parent_path().string());
    state.WindowsDir = UserCacheFolder(environment);

    const std::string defaultFolder = (fs::path(state.WindowsDir) / DataFolderName).string();
    state.DataDir = texts.CatalogText(catalog::DataDirectory);
    // A missing entry gives the default folder. A named folder that cannot be made, after its
    // backslashes became slashes, also falls back to the default.
    if (state.DataDir == MissingText)
        state.DataDir = defaultFolder;
    else if (state.DataDir = LocalPath(state.DataDir); !CreatePrivateFolder(state.DataDir))
        state.DataDir = defaultFolder;
    // Whether this works shows when the history file is created.
    CreatePrivateFolder(state.DataDir);

    // Checked before the claim, so no file is created in a folder of another user or one that
    // others may write.
    if (const int refusal = CacheFolderRefusal(state.DataDir))
        return IoResult::Failure(Told(refusal, {state.DataDir}));
    if (IoResult claimed =
            ClaimHistoryFile(state.DataDir, state.HistoryFileName, state.HistoryClaim);
        !claimed)
        return claimed;

    state.RowCaption = texts.CatalogText(catalog::RowCaption);
    state.ColumnCaption = texts.CatalogText(catalog::ColumnCaption);
    return IoResult::Success();
}

} // namespace lattisim
