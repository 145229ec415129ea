#pragma once

// What the C++ library of Debian's Emscripten (3.1.6) lacks of C++20 and the model uses,
// given to every file of the web build, so that the model compiles unchanged. Each piece
// stands aside as soon as the library brings its own.

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
// The compiler's built-in does what the library's bit_cast does.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
namespace std {
// Reading a double from text, which libc++ gained only in version 20: strtod on a copy, held
// to from_chars' form (no blank or "+" in front, no hexadecimal in the general format). The
// page reads no number from text; this only lets the parameter reader compile.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool hexLike = last - digits > 1 && digits[0] == '0' && (digits[1] | 0x20) == 'x';
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' ||
        *first == '\r' || *first == '\f' || *first == '\v')
        return {first, errc::invalid_argument};
    const string text(first, hexLike && format != chars_format::hex ? digits + 1 : last);
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE)
        return {ptr, errc::result_out_of_range};
    value = parsed;
    return {ptr, errc{}};
}
} // namespace std
#endif

#include <algorithm>
#include <cstdio>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 160000
namespace std {
// Writing a double with a precision (libc++ 16): the standard defines it as printf in the C
// locale, which is the only one a WebAssembly module has.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                          : format == chars_format::hex      ? "%.*a"
                                                             : "%.*g";
    const int length = snprintf(nullptr, 0, pattern, precision, value);
    if (length < 0 || length > last - first)
        return {last, errc::value_too_large};
    string text(static_cast<size_t>(length) + 1, '\0');
    snprintf(text.data(), text.size(), pattern, precision, value);
    copy_n(text.data(), length, first);
    return {first + length, errc{}};
}
} // namespace std
#endif
