/*
 * Keeps one history file: Open truncates it and holds a stdio handle, Append encodes and flushes
 * one record at a time, and Close and Erase end it. Readers take the file whole through
 * ReadHistoryImage, which refuses a file beyond MaxHistoryFileSize or ending in a partial record,
 * and WriteHistoryFile writes a record list as one complete file.
 */
#include "app/HistoryFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace lattisim {

IoResult HistoryFile::Open() {
    Close();
    File_ = std::fopen(Path_.c_str(), "wb");
    if (!File_)
        return IoResult::Failure(IoErrorText("cannot create the history file", Path_, errno));
    return IoResult::Success();
}

IoResult HistoryFile::Append(const HistoryRecord& record) {
    if (!File_)
        return IoResult::Failure("the history file " + Path_ + " is not open");
    std::uint8_t bytes[HistoryRecord::Size];
    record.Encode(bytes);
    // The flush pushes each record to the file before Append returns, so a reader of the file
    // meets no record still held in the buffer.
    if (std::fwrite(bytes, 1, sizeof bytes, File_) != sizeof bytes || std::fflush(File_) != 0)
        return IoResult::Failure(IoErrorText("cannot write the history file", Path_, errno));
    return IoResult::Success();
}

void HistoryFile::Close() {
    if (File_)
        std::fclose(File_);
    File_ = nullptr;
}

void HistoryFile::Erase() {
    Close();
    // Only a plain file is erased: whatever else stands under that name is not ours.
    struct stat info {};
    if (::stat(Path_.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        std::remove(Path_.c_str());
}

IoResult HistoryFile::ReadAll(std::vector<HistoryRecord>& records) const {
    std::vector<std::uint8_t> bytes;
    if (IoResult read = ReadHistoryImage(Path_, bytes); !read)
        return read;
    std::vector<HistoryRecord> decoded(bytes.size() / HistoryRecord::Size);
    for (std::size_t i = 0; i < decoded.size(); ++i)
        decoded[i] = HistoryRecord::Decode(bytes.data() + i * HistoryRecord::Size);
    // The caller's vector changes only on success; a refused file leaves it as it was.
    records = std::move(decoded);
    return IoResult::Success();
}

IoResult ReadHistoryImage(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> read;
    if (IoResult result = ReadWholeFile(path, MaxHistoryFileSize, read); !result)
        return IoResult::Failure("the history file: " + result.Error);
    // With 88-byte records, a 177-byte file leaves 1 byte over and is refused; an empty file
    // passes and gives no records.
    if (read.size() % HistoryRecord::Size != 0)
        return IoResult::Failure("the history file " + path + " ends in a partial record");
    bytes = std::move(read);
    return IoResult::Success();
}

IoResult WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records) {
    std::vector<std::uint8_t> bytes(records.size() * HistoryRecord::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Encode(bytes.data() + i * HistoryRecord::Size);
    return WriteFileAtomically(path, bytes);
}

} // namespace lattisim
