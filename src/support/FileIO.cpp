/*
 * Small file helpers over the C library and POSIX calls, each reporting success or a message
 * through IoResult. IoErrorText builds messages from errno. ReadWholeFile reads a file in one
 * growing buffer, limited in size. WriteFileAtomically writes a hidden temporary file beside the
 * target, sets its permissions, syncs it and renames it over the target, removing it again if any
 * step fails.
 */
#include "support/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lattisim {

std::string IoErrorText(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

namespace {

// A write may store fewer bytes than asked for, so the loop advances by what was written; an
// interrupted call is retried, and any other failure returns false with errno set.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The umask can only be read by setting it, so it is set to 0 and put back straight away.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

IoResult ReadWholeFile(const std::string& path, std::size_t maxSize,
                       std::vector<std::uint8_t>& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return IoResult::Failure(IoErrorText("cannot open", path, errno));
    struct stat info {};
    // A folder can open for reading; if fstat fails, info stays zeroed and the size guess falls to
    // 0.
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return IoResult::Failure("cannot read " + path + ": it is a folder");
    }
    // One read of the whole file; the size from the folder entry only sets the first guess.
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // One byte beyond the limit reveals a larger file. With maxSize 100 and a reported size of 0,
    // the buffer grows 1, 2, 4 … up to 101; a 101st byte read means the file is too large.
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
    // Taken before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed)
        return IoResult::Failure(IoErrorText("cannot read", path, error));
    if (got > maxSize)
        return IoResult::Failure(path + ": the file is too large (more than " +
                                 std::to_string(maxSize) + " bytes)");
    bytes.resize(got);
    out = std::move(bytes);
    return IoResult::Success();
}

IoResult WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path target(path);
    std::error_code ignored;
    // A link is written through: the file it points to is replaced, the link stays.
    if (std::filesystem::is_symlink(target, ignored))
        target = std::filesystem::weakly_canonical(target, ignored);
    if (std::filesystem::is_directory(target, ignored))
        return IoResult::Failure("cannot write " + path + ": it is a folder");
    // A file that is replaced keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                               : (0666 & ~CurrentUmask());
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The temporary file sits in the target's own folder so that the rename stays on one file
    // system; mkstemp replaces the X's and creates the file exclusively.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return IoResult::Failure(IoErrorText("cannot write", path, errno));

    // The data is synced before the rename, so the target's name never points to a partly written
    // file.
    bool ok = WriteAll(fd, data, size) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = errno;
    // A failed close counts only if nothing failed before it, so the first error's number is the
    // one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(pattern.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        return IoResult::Failure(IoErrorText("cannot write", path, error));
    }
    return IoResult::Success();
}

} // namespace lattisim
