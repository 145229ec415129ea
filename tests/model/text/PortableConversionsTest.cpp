// The conversions the web build does itself, held against the native library's: the browser
// runs them, and the web tests compare its numbers with the native runner's byte for byte.

#include "text/PortableConversions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace lattisim {
namespace {

TEST(PortableConversions, FallbackReadsADoubleAsTheLibraryDoes) {
    const std::string_view texts[] = {
        // Numbers, rounded to the nearest double (9007199254740993 lies halfway, 2^53 + 1).
        "1.5", "-0", "0", "-2.5e-3", ".5", "5.", "1E5", "0.1000000000000000055511151231257827",
        "9007199254740993", "2.2250738585072014e-308", "1.7976931348623157e308",
        // Below the normal range, which strtod reports as out of range too.
        "4.9e-324", "-1e-310", "2.2250738585072011e-308",
        // Out of range: nearer to 0 than to the smallest double, or beyond the largest.
        "1e-400", "-2e-324", "1e309", "-1e400",
        // Read up to where the number ends.
        "1e", "1e+", "1.2.3", "12abc", "infinit",
        // Infinity and NaN.
        "inf", "-Infinity", "nan", "NaN(12)",
        // Hexadecimal, of which the general format reads only the "0".
        "0x1p3", "-0x1p3", "0X10", "0x",
        // Refused: a "+" or a blank in front, no digits.
        "+1", " 1", "\t1", "-", "", "x", "- 1", "--1", "-+1", "."};
    for (const std::string_view text : texts) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        constexpr double Untouched = 42.0;
        double expected = Untouched;
        double read = Untouched;
        const auto want = std::from_chars(first, last, expected, std::chars_format::general);
        const auto got = fallback::FromChars(first, last, read);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
        // The payload of a NaN is the C library's choice.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(read)) << '"' << text << '"';
        else
            EXPECT_EQ(BitCast<std::uint64_t>(read), BitCast<std::uint64_t>(expected))
                << '"' << text << '"';
    }
}

TEST(PortableConversions, FallbackWritesADoubleAsTheLibraryDoes) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Value;
        std::chars_format Format;
        int Precision;
    };
    const Case cases[] = {
        {1.0 / 3.0, std::chars_format::scientific, 14},
        {-9.999999999999999, std::chars_format::scientific, 14}, // carries into a new digit
        {std::numeric_limits<double>::denorm_min(), std::chars_format::scientific, 14},
        {0.1, std::chars_format::fixed, 25},
        {2.5, std::chars_format::fixed, 0}, // a tie rounds to even
        {-0.0, std::chars_format::fixed, 3},
        {1e300, std::chars_format::fixed, 2},
        {123456.0, std::chars_format::general, 3},
        {0.0001, std::chars_format::general, 6},
        {1.0, std::chars_format::general, 0},
        {1.5, std::chars_format::hex, 3},
        {-0.1, std::chars_format::hex, 13},
        {Inf, std::chars_format::fixed, 2},
        {-Inf, std::chars_format::hex, 2},
        {std::numeric_limits<double>::quiet_NaN(), std::chars_format::scientific, 5},
    };
    for (const Case& c : cases) {
        char want[512];
        char got[512];
        const auto wantEnd =
            std::to_chars(want, want + sizeof want, c.Value, c.Format, c.Precision);
        const auto gotEnd =
            fallback::ToChars(got, got + sizeof got, c.Value, c.Format, c.Precision);
        ASSERT_EQ(wantEnd.ec, std::errc());
        EXPECT_EQ(gotEnd.ec, std::errc());
        EXPECT_EQ(std::string(got, gotEnd.ptr), std::string(want, wantEnd.ptr))
            << c.Value << " format " << static_cast<int>(c.Format) << " precision " << c.Precision;
    }
}

TEST(PortableConversions, FallbackRefusesABufferTooSmall) {
    // "12345.679" has nine characters; the buffer one less.
    char buffer[8];
    const auto want =
        std::to_chars(buffer, buffer + sizeof buffer, 12345.6789, std::chars_format::fixed, 3);
    const auto got =
        fallback::ToChars(buffer, buffer + sizeof buffer, 12345.6789, std::chars_format::fixed, 3);
    EXPECT_EQ(want.ec, std::errc::value_too_large);
    EXPECT_EQ(got.ec, want.ec);
    EXPECT_EQ(got.ptr, want.ptr);
    const auto fits =
        fallback::ToChars(buffer, buffer + sizeof buffer, 1234.5678, std::chars_format::fixed, 3);
    EXPECT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(buffer, fits.ptr), "1234.568");
}

} // namespace
} // namespace lattisim
