#pragma once

// Helpers shared by the fuzz targets: a UTF-8 check written apart from the program's own, and
// a scratch file for the readers that take a path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace lattisim::fuzz {

// Strict UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF.
inline bool StrictUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead < 0xC2 || lead > 0xF4 || i + length > s.size())
            return false;
        char32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// A file named after the process, so that parallel jobs do not meet, and removed when the
// fuzzer exits normally. It lies in /dev/shm where there is one: the program's writers sync
// every file they save, and a disk would take that hundreds of times a second.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : Path_(
              (Folder() / ("lattisim-fuzz-" + std::to_string(::getpid()) + "-" + name)).string()) {}
    ~ScratchFile() { std::remove(Path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return Path_; }

    // Replaces the content; false when the file cannot be written (then the input is skipped).
    bool Write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* file = std::fopen(Path_.c_str(), "wb");
        if (!file)
            return false;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

private:
    static std::filesystem::path Folder() {
        return ::access("/dev/shm", W_OK | X_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
    }

    std::string Path_;
};

} // namespace lattisim::fuzz
