/*
 * Loads the text catalogue and answers lookups by entry number. CatalogText reads the file once,
 * on its first call and only up to a size limit, then parses its [General] section with
 * ReadIniSection. ReadIniSection passes each value through DecodeCatalogLine, so stored texts are
 * UTF-8 whatever encoding the file used. If the read fails, Entries_ stays empty and every lookup
 * gives MissingText.
 */
#include "text/Catalog.h"

#include "text/FileIO.h"
#include "text/PlainText.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace lattisim {

std::string CatalogKey(int n) {
    // Widened to long long so that adding 10000 cannot overflow int. For n = 7 this gives "10007",
    // and dropping its first digit leaves "0007".
    const std::string digits = std::to_string(static_cast<long long>(n) + 10000);
    return "S" + digits.substr(1, 6);
}

std::string DecodeCatalogLine(std::string_view bytes) {
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, FromWindows1250(byte));
    }
    return out;
}

std::map<std::string, std::string> ReadIniSection(std::string_view text, std::string_view section) {
    std::map<std::string, std::string> entries;
    // Drops a UTF-8 byte order mark, so the first line can still be recognised as a section
    // header.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::string wanted = LowerAscii(TrimBlanks(section));
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A header without "]" never matches, so it ends the wanted section like any other
            // header.
            inSection = close != std::string_view::npos &&
                        LowerAscii(TrimBlanks(line.substr(1, close - 1))) == wanted;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string key = LowerAscii(TrimBlanks(line.substr(0, equals)));
        std::string_view value = TrimBlanks(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // emplace leaves an existing key untouched, so the first of two equal keys wins.
        entries.emplace(key, DecodeCatalogLine(value));
    }
    return entries;
}

std::string Catalog::CatalogText(int n) {
    if (!Loaded_) {
        // Set before the read, so a failed read is not retried on later lookups.
        Loaded_ = true;
        std::vector<std::uint8_t> bytes;
        // A catalogue is a few kilobytes; anything near this size is not one.
        constexpr std::size_t MaxCatalogSize = 4 << 20;
        if (ReadWholeFile(Path_, MaxCatalogSize, bytes))
            Entries_ = ReadIniSection(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                "General");
    }
    // Stored keys are lower case, so "S0007" is looked up as "s0007".
    const auto found = Entries_.find(LowerAscii(CatalogKey(n)));
    return found == Entries_.end() ? MissingText : found->second;
}

} // namespace lattisim
