#pragma once

// The text catalogue: every caption and message of the program, looked up by number in
// Lattisim.ini beside the program.

#include <map>
#include <string>
#include <string_view>

namespace lattisim {

// What a lookup gives when the file, its section or the key is missing.
inline constexpr const char* MissingText = "None";

// Key of entry n: "S" and the decimal text of n + 10000 without its first digit, so entry 7
// is S0007 and entry 300 is S0300.
std::string CatalogKey(int n);

// Turns the bytes of a catalogue line into UTF-8: a line that is valid UTF-8 stays as it is,
// any other line is read as Windows-1250, as older editors saved it.
std::string DecodeCatalogLine(std::string_view bytes);

// The keys and values of one section of an initialisation file, read as Windows reads one:
// section and key names without regard to case, values trimmed of surrounding blanks and of
// one pair of surrounding quotes; the first of two equal keys counts; lines starting with ";"
// are comments. Keys are stored in lower case.
std::map<std::string, std::string> ReadIniSection(std::string_view text, std::string_view section);

class Catalog {
public:
    // The file is opened at the first lookup, and then never again.
    explicit Catalog(std::string path) : Path_(std::move(path)) {}

    std::string CatalogText(int n);
    const std::string& Path() const { return Path_; }

private:
    std::string Path_;
    bool Loaded_ = false;
    std::map<std::string, std::string> Entries_;
};

} // namespace lattisim
