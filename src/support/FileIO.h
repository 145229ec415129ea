#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lattisim {

// Outcome of a file operation; on failure the message names the file and the reason.
struct IoResult {
    bool Ok = true;
    std::string Error;

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return Ok; }
};

// The message of a failed file operation: what was being done, the file, and the system's
// reason for the error number, as in "cannot write lesson.mnt: No space left on device".
std::string IoErrorText(const std::string& what, const std::string& path, int error);

// Reads a whole file of at most maxSize bytes; a larger file is refused without reading it all.
IoResult ReadWholeFile(const std::string& path, std::size_t maxSize,
                       std::vector<std::uint8_t>& out);

// Writes to a temporary file beside the target and renames it into place after a complete
// write, so a failed save leaves an existing file as it was.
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
