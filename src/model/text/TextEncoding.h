#pragma once

// Text of older files: Windows-1250 (Central European) bytes, UTF-8 checks and writing.

#include <string>
#include <string_view>

namespace lattisim {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The character of a Windows-1250 byte; U+FFFD where the code page defines none.
char32_t FromWindows1250(unsigned char byte);

bool IsValidUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t code);

} // namespace lattisim
