#include "run/HistoryFile.h"

#include "text/CatalogEntries.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lattisim {

IoResult HistoryFile::Open() {
    Close();
    // Never through a link: one planted under the history's name would have another file
    // emptied.
    const int fd =
        ::open(Path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    File_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!File_) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return IoResult::Failure(SystemFailure(catalog::CannotCreateHistory, Path_, error));
    }
    RecordCount_ = 0;
    return IoResult::Success();
}

IoResult HistoryFile::Append(const HistoryRecord& record) {
    if (!File_)
        return IoResult::Failure(Told(catalog::HistoryNotOpen, {Path_}));
    std::uint8_t bytes[HistoryRecord::Size];
    record.Encode(bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, File_) != sizeof bytes || std::fflush(File_) != 0)
        return IoResult::Failure(SystemFailure(catalog::CannotWriteHistory, Path_, errno));
    ++RecordCount_;
    return IoResult::Success();
}

IoResult HistoryFile::Restore(std::size_t kept, std::span<const HistoryRecord> tail, bool open) {
    if (kept == 0) {
        if (IoResult created = Open(); !created)
            return created;
    } else {
        if (kept > RecordCount_)
            return IoResult::Failure(Told(catalog::HistoryTooShort, {Path_}));
        if (!File_) {
            const int fd = ::open(Path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            File_ = fd >= 0 ? ::fdopen(fd, "r+b") : nullptr;
            if (!File_ && fd >= 0)
                ::close(fd);
        }
        // The stream's buffer goes out before the file is cut, and appending starts at the cut.
        if (!File_ || std::fflush(File_) != 0 ||
            ::ftruncate(::fileno(File_), static_cast<off_t>(kept * HistoryRecord::Size)) != 0 ||
            std::fseek(File_, 0, SEEK_END) != 0)
            return IoResult::Failure(SystemFailure(catalog::CannotWriteHistory, Path_, errno));
        RecordCount_ = kept;
    }
    for (const HistoryRecord& record : tail)
        if (IoResult appended = Append(record); !appended)
            return appended;
    if (!open)
        Close();
    return IoResult::Success();
}

void HistoryFile::Close() {
    if (File_)
        std::fclose(File_);
    File_ = nullptr;
}

void HistoryFile::Erase() {
    Close();
    RecordCount_ = 0;
    // Only a plain file is erased: whatever else stands under that name is not ours.
    struct stat info {};
    if (::stat(Path_.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        std::remove(Path_.c_str());
}

IoResult HistoryFile::ReadAll(std::vector<HistoryRecord>& records, bool* lastRecordCut) const {
    return ReadFrom(0, records, lastRecordCut);
}

IoResult HistoryFile::ReadFrom(std::size_t first, std::vector<HistoryRecord>& records,
                               bool* lastRecordCut) const {
    std::vector<HistoryRecord> decoded;
    std::size_t index = 0;
    const IoResult read = ReadHistoryRecords(
        Path_,
        [&](std::span<const std::uint8_t> chunk) {
            for (std::size_t at = 0; at < chunk.size(); at += HistoryRecord::Size, ++index)
                if (index >= first)
                    decoded.push_back(HistoryRecord::Decode(chunk.data() + at));
        },
        lastRecordCut);
    if (!read)
        return read;
    records = std::move(decoded);
    return IoResult::Success();
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

IoResult HistoryTooLarge(const std::string& path, std::uint64_t size) {
    return IoResult::Failure(Told(catalog::HistoryTooLarge, {path, std::to_string(size),
                                                             std::to_string(MaxHistoryFileSize)}));
}

IoResult GrewTooLarge(const std::string& path) {
    return IoResult::Failure(
        Told(catalog::HistoryGrewTooLarge, {path, std::to_string(MaxHistoryFileSize)}));
}

} // namespace

IoResult ReadHistoryRecords(const std::string& path,
                            const std::function<void(std::span<const std::uint8_t>)>& take,
                            bool* lastRecordCut) {
    if (lastRecordCut)
        *lastRecordCut = false;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return IoResult::Failure(SystemFailure(catalog::HistoryCannotOpen, path, errno));
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0)
        return IoResult::Failure(SystemFailure(catalog::HistoryCannotRead, path, errno));
    if (S_ISDIR(info.st_mode))
        return IoResult::Failure(Told(catalog::HistoryIsFolder, {path}));

    // A plain file is judged by its size and read no further than its whole records, so
    // records a run appends meanwhile wait for the next read, and a record cut short (a disk
    // that filled up) is left out; anything else is read to its end.
    const bool plain = S_ISREG(info.st_mode);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (plain && size > MaxHistoryFileSize)
        return HistoryTooLarge(path, size);
    const std::uint64_t whole = size - size % HistoryRecord::Size;
    bool cut = plain && whole != size;

    // A small file needs no more than its own size.
    std::size_t chunkSize = HistoryChunkRecords * HistoryRecord::Size;
    if (plain)
        chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, whole));
    std::vector<std::uint8_t> chunk(chunkSize);
    std::uint64_t total = 0;
    for (;;) {
        std::size_t wanted = chunk.size();
        if (plain)
            wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, whole - total));
        if (wanted == 0)
            break;
        const std::size_t got = std::fread(chunk.data(), 1, wanted, file.get());
        if (std::ferror(file.get()))
            return IoResult::Failure(SystemFailure(catalog::HistoryCannotRead, path, errno));
        total += got;
        if (total > MaxHistoryFileSize)
            return GrewTooLarge(path);
        // Only the end of the file cuts a read short, so a partial record here is the last
        // (of a pipe, or of a file cut while it was read).
        const std::size_t records = got - got % HistoryRecord::Size;
        if (records != got)
            cut = true;
        if (records > 0)
            take(std::span<const std::uint8_t>(chunk.data(), records));
        if (got < wanted)
            break;
    }
    if (lastRecordCut)
        *lastRecordCut = cut;
    return IoResult::Success();
}

IoResult WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records) {
    std::vector<std::uint8_t> bytes(records.size() * HistoryRecord::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Encode(bytes.data() + i * HistoryRecord::Size);
    return WriteFileAtomically(path, bytes);
}

} // namespace lattisim
