#pragma once

#include "text/MessageText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lattisim {

// Outcome of a file operation; on failure the message names the file and the reason.
struct IoResult {
    bool Ok = true;
    std::string Error; // the message in the built-in English, as the runner tells it
    Telling Told;      // the same message in any catalogue's words, where the model made it

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string message) { return {false, std::move(message), {}}; }
    static IoResult Failure(Telling told) {
        std::string english = told(BuiltInEnglishText);
        return {false, std::move(english), std::move(told)};
    }
    // The message in the words given.
    std::string ErrorIn(const TextSource& words) const { return Told ? Told(words) : Error; }
    explicit operator bool() const { return Ok; }
};

// The folder's name ending in "/", as the program's folder fields keep them.
inline std::string FolderWithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// "path: the file is too large (more than maxSize bytes)".
Telling TooLarge(const std::string& path, std::size_t maxSize);

// Whether two names reach the same file as a FileWriter would write it: through their
// symbolic links, the same device and inode where the file exists, else the same absolute
// path once "." and ".." are taken out ("./x" and a link to x name x).
bool NameTheSameFile(const std::string& first, const std::string& second);

// Reads a whole file of at most maxSize bytes; a larger file is refused without reading it all.
IoResult ReadWholeFile(const std::string& path, std::size_t maxSize,
                       std::vector<std::uint8_t>& out);

// A file written in pieces. A regular file (or a new one) is written to a temporary file in
// the same folder, which replaces the target only when Commit succeeds: a failed or abandoned
// write leaves an existing file as it was. The replacement keeps the old file's mode, its
// extended attributes, and its owner where the user may keep it. A writable file in a folder
// the user may not write, or one with more than one name (hard links), is written in place
// instead: the content gathers in an unnamed temporary file, and Commit first writes the part
// that lies beyond the old end, so that a disk too full for the whole leaves the old file as
// it was. A symbolic link is written through (a dangling one gets its target created) and
// stays a link. A target that is not a regular file (a pipe, a device, a socket) is written
// into directly; a folder and a read-only file are refused.
class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter() { Abandon(); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Checks the target and prepares the write. A refusal names the file and the reason, so
    // a long job can check its outputs before it begins.
    IoResult Open(const std::string& path);
    // Writes into the program's standard output, which stays open.
    IoResult OpenStandardOutput();
    IoResult Write(const std::uint8_t* data, std::size_t size);
    IoResult Write(const std::string& text) {
        return Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // Completes the write: flushed to the disk and put in the target's place.
    IoResult Commit();
    // Drops what was written; an existing target stays as it was.
    void Abandon();
    bool IsOpen() const { return Fd_ >= 0; }

    // Asked when a signal interrupts a write: true gives the write up (a program told to stop
    // while blocked on a pipe nobody reads), false goes on writing.
    std::function<bool()> GiveUpOnSignal;

private:
    IoResult Fail(int error);
    void CloseFile();
    // Prepares a write in place of the existing target.
    IoResult OpenInPlace(const std::string& target);
    IoResult CommitInPlace();

    std::string Path_;      // as the caller named it, for the messages
    int FolderFd_ = -1;     // the target's folder, while a temporary file is in use
    std::string Temporary_; // its name in that folder; empty for a direct write
    std::string Name_;      // the target's name in that folder
    int Fd_ = -1;
    bool OwnsFd_ = true;
    int TargetFd_ = -1; // the target, while it is written in place (Fd_ gathers the content)
};

// Writes a whole file the way FileWriter does.
IoResult WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size);
inline IoResult WriteFileAtomically(const std::string& path,
                                    const std::vector<std::uint8_t>& data) {
    return WriteFileAtomically(path, data.data(), data.size());
}

inline IoResult WriteFileAtomically(const std::string& path, const std::string& text) {
    return WriteFileAtomically(path, reinterpret_cast<const std::uint8_t*>(text.data()),
                               text.size());
}

} // namespace lattisim
