#include "text/FileIO.h"

#include "text/CatalogEntries.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace lattisim {

Telling TooLarge(const std::string& path, std::size_t maxSize) {
    return Told(catalog::FileTooLarge, {path, std::to_string(maxSize)});
}

namespace {

// Writes everything, going on after a signal unless giveUp says otherwise.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size,
              const std::function<bool()>& giveUp = {}) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR && !(giveUp && giveUp()))
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// As many links as the system itself follows before it calls it a loop.
constexpr int MaxLinkHops = 40;

// Follows a chain of symbolic links to the file that is really written, which may not exist
// yet. Returns 0, or the error number: ELOOP for a chain that does not end.
int ResolveLinks(std::string& target) {
    for (int hops = 0; hops <= MaxLinkHops; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        link.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(link);
        target = next.is_absolute() ? link
                                    : (std::filesystem::path(target).parent_path() / next).string();
    }
    return ELOOP;
}

// Why an existing regular file may not be replaced, or 0. A file nobody may write stays as
// it is even for the superuser, whom the system would let through.
int WriteRefusal(const std::string& target, const struct stat& existing) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    return (existing.st_mode & 0222) == 0 ? EACCES : 0;
}

// Copies the extended attributes of one open file to another, as far as the system lets the
// user set them (those of the security modules may stay behind).
void CopyExtendedAttributes(int from, int to) {
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize <= 0)
        return;
    std::string names(static_cast<std::size_t>(listSize), '\0');
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got <= 0)
        return;
    names.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t valueSize = ::fgetxattr(from, name, nullptr, 0);
        if (valueSize < 0)
            continue;
        std::string value(static_cast<std::size_t>(valueSize), '\0');
        const ssize_t read = ::fgetxattr(from, name, value.data(), value.size());
        if (read >= 0)
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

// Copies the bytes from begin to end of one file to the same place in another, a piece at a
// time. False with errno set when a read or a write fails.
bool CopyRange(int from, int to, off_t begin, off_t end) {
    std::vector<std::uint8_t> piece(std::size_t(1) << 16);
    for (off_t at = begin; at < end;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(piece.size())));
        const ssize_t got = ::pread(from, piece.data(), wanted, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the staging file is shorter than it was
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t written =
                ::pwrite(to, piece.data() + done, static_cast<std::size_t>(got - done), at + done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return false;
            done += written;
        }
        at += got;
    }
    return true;
}

// A short name for the temporary file, opened relative to the folder: it fits the system's
// limits whatever the length of the target's name and path.
std::string TemporaryName() {
    static std::mt19937 letters{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 25);
    std::string name = ".lattisim-";
    for (int i = 0; i < 6; ++i)
        name += static_cast<char>('a' + pick(letters));
    return name;
}

// The absolute path of a name, "." and ".." taken out and the links of the folders that exist
// followed, so that two spellings of a file that does not exist yet compare equal.
std::string NormalisedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::filesystem::path(path).lexically_normal().string();
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).lexically_normal().string();
}

} // namespace

bool NameTheSameFile(const std::string& first, const std::string& second) {
    std::string a = first;
    std::string b = second;
    // A chain that cannot be followed is compared as it is spelled.
    ResolveLinks(a);
    ResolveLinks(b);
    struct stat infoA {};
    struct stat infoB {};
    const bool existsA = ::stat(a.c_str(), &infoA) == 0;
    const bool existsB = ::stat(b.c_str(), &infoB) == 0;
    if (existsA && existsB)
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (existsA != existsB)
        return false;
    return NormalisedPath(a) == NormalisedPath(b);
}

IoResult ReadWholeFile(const std::string& path, std::size_t maxSize,
                       std::vector<std::uint8_t>& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return IoResult::Failure(SystemFailure(catalog::CannotOpenFile, path, errno));
    struct stat info {};
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return IoResult::Failure(Told(catalog::CannotReadFolder, {path}));
    }
    // One read of the whole file; the size from the folder entry only sets the first guess.
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::vector<std::uint8_t> bytes(std::min(expected, maxSize) + 1);
    std::size_t got = 0;
    bool failed = false;
    while (got < bytes.size()) {
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, file);
        if (std::ferror(file)) {
            failed = true;
            break;
        }
        if (std::feof(file) || got > maxSize)
            break;
        bytes.resize(std::min(bytes.size() * 2, maxSize + 1));
    }
    const int error = errno;
    std::fclose(file);
    if (failed)
        return IoResult::Failure(SystemFailure(catalog::CannotReadFile, path, error));
    if (got > maxSize)
        return IoResult::Failure(TooLarge(path, maxSize));
    bytes.resize(got);
    out = std::move(bytes);
    return IoResult::Success();
}

IoResult FileWriter::Fail(int error) {
    Abandon();
    return IoResult::Failure(SystemFailure(catalog::CannotWriteFile, Path_, error));
}

IoResult FileWriter::Open(const std::string& path) {
    Abandon();
    Path_ = path;
    std::string target = path;
    if (const int error = ResolveLinks(target))
        return Fail(error);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return Fail(errno);
    const std::filesystem::path resolved(target);
    if ((exists && S_ISDIR(existing.st_mode)) || resolved.filename().empty())
        return IoResult::Failure(Told(catalog::CannotWriteFolder, {path}));
    if (exists && !S_ISREG(existing.st_mode)) {
        // A pipe, a device or a socket takes the content as it comes; it is not replaced.
        Fd_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return Fd_ < 0 ? Fail(errno) : IoResult::Success();
    }
    if (exists)
        if (const int error = WriteRefusal(target, existing))
            return Fail(error);

    // A file with other names too stays one file under all of them.
    if (exists && existing.st_nlink > 1)
        return OpenInPlace(target);

    // The temporary file lives in the target's folder, so that the rename is one step, and
    // is named relative to it: its name is short, whatever the length of the target's.
    const std::filesystem::path folder =
        resolved.has_parent_path() ? resolved.parent_path() : std::filesystem::path(".");
    Name_ = resolved.filename().string();
    FolderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd_ < 0)
        return Fail(errno);
    for (int attempt = 0; attempt < 100 && Fd_ < 0; ++attempt) {
        Temporary_ = TemporaryName();
        Fd_ =
            ::openat(FolderFd_, Temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (Fd_ < 0 && errno != EEXIST)
            break;
    }
    if (Fd_ < 0) {
        const int error = errno;
        Temporary_.clear();
        // A writable file in a folder the user may not write is written in place.
        if (exists && (error == EACCES || error == EPERM)) {
            Abandon();
            return OpenInPlace(target);
        }
        return Fail(error);
    }
    if (exists) {
        const int old = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (old >= 0) {
            CopyExtendedAttributes(old, Fd_);
            ::close(old);
        }
    }
    // A replaced file keeps its owner where the user may keep it (the owner's change may
    // clear the set-id bits, so the mode comes after it), and its mode.
    if (exists && ::fchown(Fd_, existing.st_uid, existing.st_gid) != 0) {
        // Another user's file becomes the user's own, as a new file would.
    }
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(Fd_, mode) != 0)
        return Fail(errno);
    return IoResult::Success();
}

IoResult FileWriter::OpenInPlace(const std::string& target) {
    TargetFd_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (TargetFd_ < 0)
        return Fail(errno);
    // The content gathers in an unnamed file of the temporary folder, gone when it is closed.
    std::FILE* staging = std::tmpfile();
    if (!staging)
        return Fail(errno);
    Fd_ = ::dup(::fileno(staging));
    const int error = errno;
    std::fclose(staging);
    if (Fd_ < 0)
        return Fail(error);
    return IoResult::Success();
}

IoResult FileWriter::CommitInPlace() {
    struct stat old {};
    const off_t size = ::lseek(Fd_, 0, SEEK_END);
    if (size < 0 || ::fstat(TargetFd_, &old) != 0)
        return Fail(errno);
    // The part beyond the old end first: where the disk has no room for it, the old file is
    // cut back to its length and stays as it was.
    const off_t kept = std::min(size, old.st_size);
    if (!CopyRange(Fd_, TargetFd_, kept, size)) {
        const int error = errno;
        if (::ftruncate(TargetFd_, old.st_size) != 0) {
            // The old content is whole all the same; only its length may have grown.
        }
        return Fail(error);
    }
    if (!CopyRange(Fd_, TargetFd_, 0, kept) || ::ftruncate(TargetFd_, size) != 0 ||
        ::fsync(TargetFd_) != 0)
        return Fail(errno);
    const int closed = ::close(TargetFd_);
    TargetFd_ = -1;
    if (closed != 0)
        return Fail(errno);
    Abandon();
    return IoResult::Success();
}

IoResult FileWriter::OpenStandardOutput() {
    Abandon();
    Path_ = "standard output";
    Fd_ = STDOUT_FILENO;
    OwnsFd_ = false;
    return IoResult::Success();
}

IoResult FileWriter::Write(const std::uint8_t* data, std::size_t size) {
    if (Fd_ < 0)
        return IoResult::Failure(SystemFailure(catalog::CannotWriteFile, Path_, EBADF));
    if (!WriteAll(Fd_, data, size, GiveUpOnSignal))
        return Fail(errno);
    return IoResult::Success();
}

IoResult FileWriter::Commit() {
    if (Fd_ < 0)
        return IoResult::Failure(SystemFailure(catalog::CannotWriteFile, Path_, EBADF));
    if (TargetFd_ >= 0)
        return CommitInPlace();
    if (Temporary_.empty()) {
        const bool closed = !OwnsFd_ || ::close(Fd_) == 0;
        const int error = errno;
        Fd_ = -1;
        return closed ? IoResult::Success() : Fail(error);
    }
    if (::fsync(Fd_) != 0)
        return Fail(errno);
    const int closed = ::close(Fd_);
    Fd_ = -1;
    if (closed != 0)
        return Fail(errno);
    if (::renameat(FolderFd_, Temporary_.c_str(), FolderFd_, Name_.c_str()) != 0)
        return Fail(errno);
    Temporary_.clear();
    // The new name reaches the disk too, so that after a crash the folder names the new file.
    if (::fsync(FolderFd_) != 0) {
        // Some file systems cannot sync a folder; the file is whole on the disk all the same.
    }
    Abandon();
    return IoResult::Success();
}

void FileWriter::Abandon() {
    if (Fd_ >= 0 && OwnsFd_)
        ::close(Fd_);
    Fd_ = -1;
    OwnsFd_ = true;
    if (TargetFd_ >= 0)
        ::close(TargetFd_);
    TargetFd_ = -1;
    if (!Temporary_.empty())
        ::unlinkat(FolderFd_, Temporary_.c_str(), 0);
    Temporary_.clear();
    if (FolderFd_ >= 0)
        ::close(FolderFd_);
    FolderFd_ = -1;
}

IoResult WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FileWriter writer;
    if (IoResult opened = writer.Open(path); !opened)
        return opened;
    if (IoResult written = writer.Write(data, size); !written)
        return written;
    return writer.Commit();
}

} // namespace lattisim
