#pragma once

// The example layouts shipped beside the program and their index, examples.ini, which names
// each layout and describes it in one line per language (the file's own top comment gives
// its form).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lattisim {

inline constexpr const char* ExampleIndexName = "examples.ini";
// The language whose description stands in for a missing one.
inline constexpr const char* FallbackLanguage = "en";

// One section of the index: a layout's file name and its description by language code (in
// lower case).
struct IndexedExample {
    std::string FileName;
    std::map<std::string, std::string> Descriptions;
};

// The sections of an index's text, in the file's order. Nothing when the text is damaged: not
// UTF-8, a line that is neither blank, a comment, a section nor a description, a description
// before the first section, a name that is not a plain file name, or a file named twice.
std::optional<std::vector<IndexedExample>> ParseExampleIndex(std::string_view text);

// An example as the Examples menu shows it.
struct Example {
    std::string Path;        // the layout's file
    std::string Title;       // its file name without the extension: "pile"
    std::string Description; // in the chosen language, else in English; may be empty
};

// The examples of a folder, in the order of its index, described in a language (a code such
// as "hu"; one the index does not know gives English). A layout the index names but the folder
// does not hold is left out, so the menu offers only what can be loaded. A missing, unreadable
// or damaged index gives no examples.
std::vector<Example> ReadExamples(const std::string& folder, const std::string& language);

} // namespace lattisim
