#pragma once

// Small helpers for the plain-text files the program reads (the catalogue, the examples' index).

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace lattisim {

// The text without blanks, tabs and line ends at either end.
inline std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text with its ASCII letters in lower case: keys and section names ignore case.
inline std::string LowerAscii(std::string_view s) {
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace lattisim
