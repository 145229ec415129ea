#pragma once

#include "run/HistoryRecord.h"
#include "text/FileIO.h"

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lattisim {

// The history of a run: 88-byte records appended every 20th generation. Every append is
// flushed, so the plots can read the file back while the run goes on.
class HistoryFile {
public:
    explicit HistoryFile(std::string path) : Path_(std::move(path)) {}
    ~HistoryFile() { Close(); }
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;

    const std::string& Path() const { return Path_; }
    bool IsOpen() const { return File_ != nullptr; }

    // Creates the file anew (an existing one is truncated) and keeps it open for appending.
    IoResult Open();
    IoResult Append(const HistoryRecord& record);
    // Closes the file; its records stay in it.
    void Close();
    // Records written since the file was created anew (closed or not).
    std::size_t RecordCount() const { return RecordCount_; }
    // Makes the file hold its first kept records followed by tail, open for appending or
    // closed: a step of the undo history putting back the history of a run.
    IoResult Restore(std::size_t kept, std::span<const HistoryRecord> tail, bool open);
    // Closes and removes the file.
    void Erase();

    // Every whole record in the file, and those from the first-th on; lastRecordCut (when
    // given) tells whether a partial record after them was left out.
    IoResult ReadAll(std::vector<HistoryRecord>& records, bool* lastRecordCut = nullptr) const;
    IoResult ReadFrom(std::size_t first, std::vector<HistoryRecord>& records,
                      bool* lastRecordCut = nullptr) const;

private:
    std::string Path_;
    std::FILE* File_ = nullptr;
    std::size_t RecordCount_ = 0;
};

// Far more than a lesson records (an hour of running writes 18 000 records).
inline constexpr std::size_t MaxHistoryFileSize = std::size_t(1) << 30;
// Records read at a time: the memory a read needs, whatever the size of the file.
inline constexpr std::size_t HistoryChunkRecords = 4096;

// Reads the records of a history file a chunk at a time, handing each chunk of whole 88-byte
// records to take. A plain file larger than MaxHistoryFileSize is refused from its size before
// anything is read; a file of another kind (a pipe) when it turns out so. After a refusal,
// what take was given must be dropped. A file that ends in a partial record (written when the
// disk filled up) gives its whole records; lastRecordCut (when given) then says so.
IoResult ReadHistoryRecords(const std::string& path,
                            const std::function<void(std::span<const std::uint8_t>)>& take,
                            bool* lastRecordCut = nullptr);

// Writes records in the history-file format as one complete file.
IoResult WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records);

} // namespace lattisim
