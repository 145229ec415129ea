/*
 * Parses the examples index and turns it into the entries of the Examples menu. ParseExampleIndex
 * reads the text line by line into sections, one per layout file, each holding descriptions keyed
 * by lower-case language code. It rejects the whole text at the first malformed line. ReadExamples
 * reads the index from a folder, parses it, drops entries whose file is not a regular file there,
 * and picks each description in the wanted language, then in FallbackLanguage.
 */
#include "text/ExampleIndex.h"

#include "text/FileIO.h"
#include "text/PlainText.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>

namespace lattisim {

namespace {

// An index is a few kilobytes; anything near this size is not one.
constexpr std::size_t MaxIndexSize = 1 << 20;

// A name of a file in the index's own folder: no folder part, not "." or "..".
bool IsPlainFileName(std::string_view name) {
    // Rejecting separators and the dot names keeps each listed layout inside the index's folder
    // when ReadExamples joins the name to the base path.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

// A language code such as "en", "hu" or "pt-br".
bool IsLanguageCode(std::string_view code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isalpha(c) || c == '-' || c == '_';
    });
}

} // namespace

std::optional<std::vector<IndexedExample>> ParseExampleIndex(std::string_view text) {
    // A UTF-8 byte order mark is skipped so that it is not taken as part of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (!IsValidUtf8(text))
        return std::nullopt;
    std::vector<IndexedExample> examples;
    std::set<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        // With no newline left, the whole remainder is the last line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // The line is trimmed and non-empty, so front and back are valid. "[]" yields an empty
            // name, which IsPlainFileName rejects.
            if (line.back() != ']')
                return std::nullopt;
            const std::string name(TrimBlanks(line.substr(1, line.size() - 2)));
            // insert fails on a repeated name, so a file listed twice rejects the whole index.
            if (!IsPlainFileName(name) || !names.insert(name).second)
                return std::nullopt;
            examples.push_back({name, {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        // A description must belong to a section, so one that comes before any section is
        // rejected.
        if (equals == std::string_view::npos || examples.empty())
            return std::nullopt;
        const std::string language = LowerAscii(TrimBlanks(line.substr(0, equals)));
        if (!IsLanguageCode(language))
            return std::nullopt;
        // The first description of a language counts, as the first of two equal keys does in
        // the catalogue.
        examples.back().Descriptions.emplace(language, TrimBlanks(line.substr(equals + 1)));
    }
    return examples;
}

std::vector<Example> ReadExamples(const std::string& folder, const std::string& language) {
    namespace fs = std::filesystem;
    const fs::path base(folder);
    std::vector<std::uint8_t> bytes;
    // A failed read, or a file over MaxIndexSize, gives no examples rather than an error.
    if (!ReadWholeFile((base / ExampleIndexName).string(), MaxIndexSize, bytes))
        return {};
    const std::optional<std::vector<IndexedExample>> index = ParseExampleIndex(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!index)
        return {};

    // The wanted code is trimmed and lowered to match the keys that ParseExampleIndex stored.
    const std::string wanted = LowerAscii(TrimBlanks(language));
    std::vector<Example> examples;
    for (const IndexedExample& entry : *index) {
        const fs::path path = base / entry.FileName;
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            continue;
        std::string description;
        // An empty description counts as missing, so "hu=" falls through to English. With neither
        // language present, the example keeps an empty description.
        for (const std::string& code : {wanted, std::string(FallbackLanguage)})
            if (const auto found = entry.Descriptions.find(code);
                found != entry.Descriptions.end() && !found->second.empty()) {
                description = found->second;
                break;
            }
        // Title is the stem: a file named "pile.txt" gives "pile".
        examples.push_back({path.string(), path.stem().string(), description});
    }
    return examples;
}

} // namespace lattisim
