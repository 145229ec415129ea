#pragma once

#include "app/HistoryRecord.h"
#include "support/FileIO.h"

#include <cstdio>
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
    void Close();
    // Closes and removes the file.
    void Erase();

    // Every record in the file.
    IoResult ReadAll(std::vector<HistoryRecord>& records) const;

private:
    std::string Path_;
    std::FILE* File_ = nullptr;
};

// The whole history file in one read: a whole number of 88-byte records.
IoResult ReadHistoryImage(const std::string& path, std::vector<std::uint8_t>& bytes);

// Far more than a lesson records (an hour of running writes 18 000 records).
inline constexpr std::size_t MaxHistoryFileSize = std::size_t(1) << 30;

// Writes records in the history-file format as one complete file.
IoResult WriteHistoryFile(const std::string& path, const std::vector<HistoryRecord>& records);

} // namespace lattisim
