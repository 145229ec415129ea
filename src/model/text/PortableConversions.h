#pragma once

// The standard library's bit cast and its conversions of a double to and from text, for every
// library the model is built with. Each function forwards to the library where it has the
// piece, and does the job itself where it lacks it: the libc++ of Debian's Emscripten (3.1.6)
// has neither std::bit_cast nor a double in std::from_chars and std::to_chars.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace lattisim {

// std::bit_cast: the bits of `from` read as a To.
template <class To, class From>
[[nodiscard]] constexpr To BitCast(const From& from) noexcept
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
             std::is_trivially_copyable_v<From>) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    // The compiler's built-in, of which the library's bit_cast is made.
    return __builtin_bit_cast(To, from);
#endif
}

// The conversions of a double as done where the library lacks them. strtod and printf read the
// decimal point of the C locale, so they stand in for the library only in a WebAssembly module,
// which has no other locale; elsewhere the library must bring its own. Compiled in every build,
// so that the native tests can hold them against the library's.
namespace fallback {

// strtod on a copy, held to from_chars' form: no blank or "+" in front, and of "0x" only the
// "0", since the general format has no hexadecimal.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool hexLike = last - digits > 1 && digits[0] == '0' && (digits[1] | 0x20) == 'x';
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' ||
        *first == '\r' || *first == '\f' || *first == '\v')
        return {first, std::errc::invalid_argument};
    const std::string text(first, hexLike ? digits + 1 : last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    // strtod says ERANGE of a result below the normal range as well, which from_chars takes;
    // only zero and infinity stand for a number out of range.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
        return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc{}};
}

// printf, by which the standard defines to_chars with a precision; in hexadecimal without the
// "0x" that printf puts in front.
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
    const char* pattern = format == std::chars_format::scientific ? "%.*e"
                          : format == std::chars_format::fixed    ? "%.*f"
                          : format == std::chars_format::hex      ? "%.*a"
                                                                  : "%.*g";
    const int length = std::snprintf(nullptr, 0, pattern, precision, value);
    if (length < 0)
        return {last, std::errc::value_too_large};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.resize(static_cast<std::size_t>(length));
    if (format == std::chars_format::hex) {
        const std::size_t prefix = text.find("0x");
        if (prefix != std::string::npos)
            text.erase(prefix, 2);
    }
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first)
        return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc{}};
}

} // namespace fallback

// std::from_chars for a double in the general format.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
// libc++ reads a double from version 20.
#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
    return fallback::FromChars(first, last, value);
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

// std::to_chars for a double with a precision.
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
// libc++ writes a double with a precision from version 16.
#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 160000
    return fallback::ToChars(first, last, value, format, precision);
#else
    return std::to_chars(first, last, value, format, precision);
#endif
}

} // namespace lattisim
