#include "text/NumberText.h"

#include "text/PortableConversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace lattisim {

namespace {

// Every conversion goes through to_chars, which ignores the locale, unlike printf and the
// streams (ToChars falls back on printf only in a WebAssembly module, whose only locale is C).

constexpr int SignificantDigits = 15;

std::string NonFiniteText(double v) {
    if (std::isnan(v))
        return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

std::string StripTrailingZeros(std::string digits) {
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// "1.000" or "-12.500": one to three digits, the first not 0, a point and three more digits.
// Where the comma marks the fraction a reader may mean a thousand by it, or one: neither is
// taken.
bool LooksLikeAThousandsGroup(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point < 1 || point > 3 || text.front() == '0' ||
        text.size() != point + 4)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

} // namespace

DecimalMark DecimalMarkFromText(std::string_view text) {
    return text == "," ? DecimalMark::Comma : DecimalMark::Point;
}

bool IsTypedBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string WithDecimalMark(std::string text, DecimalMark mark) {
    if (mark != DecimalMark::Point)
        for (char& c : text)
            if (c == '.')
                c = static_cast<char>(mark);
    return text;
}

std::optional<double> ParseTypedNumber(std::string_view text, DecimalMark mark) {
    while (!text.empty() && IsTypedBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTypedBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a "-" but no "+".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (mark != DecimalMark::Point && LooksLikeAThousandsGroup(text))
        return std::nullopt;
    std::string digits(text);
    if (mark != DecimalMark::Point)
        for (char& c : digits)
            if (c == static_cast<char>(mark))
                c = '.';
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = FromChars(digits.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string GeneralText(double v) {
    if (!std::isfinite(v))
        return NonFiniteText(v);
    if (v == 0.0)
        return "0"; // also for -0

    // Rounded to 15 significant digits first, so that a carry into a new digit
    // (9.999999999999999 -> 1.00000000000000e+01) moves the exponent before the form is chosen.
    char buf[64];
    const auto res =
        ToChars(buf, buf + sizeof buf, v, std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    std::string result;
    std::size_t pos = 0;
    if (sci[pos] == '-') {
        result += '-';
        ++pos;
    }
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    digits = StripTrailingZeros(digits); // never empty: the leading digit of a non-zero is 1..9
    int exponent = 0;
    const char* expText = sci.data() + ePos + 1;
    if (*expText == '+')
        ++expText; // from_chars takes no "+"
    std::from_chars(expText, sci.data() + sci.size(), exponent);

    if (exponent < -5 || exponent >= SignificantDigits) {
        result += digits[0];
        if (digits.size() > 1) {
            result += '.';
            result += digits.substr(1);
        }
        result += 'E';
        // "-" for a negative exponent; no sign and no leading zeros otherwise.
        char expBuf[8];
        const auto expEnd = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent).ptr;
        result.append(expBuf, expEnd);
        return result;
    }

    if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
        return result;
    }
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        result += digits;
        result.append(intDigits - digits.size(), '0');
    } else {
        result += digits.substr(0, intDigits);
        result += '.';
        result += digits.substr(intDigits);
    }
    return result;
}

std::string FormatReadout(double v) {
    // The shortening counts characters from the first significant one; a leading "-" would count
    // as that and cut -0.00123456 to -0.00. It is therefore applied to the magnitude, and the sign
    // is put back afterwards.
    if (std::signbit(v) && !std::isnan(v) && v != 0.0)
        return "-" + FormatReadout(-v);

    std::string s = GeneralText(v);
    const std::size_t ePos = s.find('E');
    if (ePos != std::string::npos) {
        std::string mantissa = s.substr(0, ePos);
        if (mantissa.size() > 4)
            mantissa.resize(4);
        return mantissa + s.substr(ePos);
    }
    const std::size_t point = s.find('.');
    if (point == std::string::npos)
        return s; // an integer
    const std::size_t first = s.find_first_not_of("0.");
    if (first == std::string::npos)
        return "0.0";
    // With digits before the point keep two decimals, else four characters from the first
    // significant digit.
    const std::size_t keep = point > first ? point + 3 : first + 4;
    if (s.size() > keep)
        s.resize(keep);
    return s;
}

std::string FixedText(double v, int decimals) {
    if (!std::isfinite(v))
        return NonFiniteText(v);
    if (decimals < 0)
        decimals = 0;
    // The integer part of a double has at most 309 digits.
    std::string buf(static_cast<std::size_t>(decimals) + 320, '\0');
    const auto res =
        ToChars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
    return buf;
}

std::string FixedPrecisionText(double v, int precision, int decimals) {
    if (!std::isfinite(v) || v == 0)
        return FixedText(v, decimals);
    if (precision < 1)
        precision = 1;
    if (std::fabs(v) >= std::pow(10.0, precision))
        return GeneralText(v);
    // Round to `precision` significant digits first, through their decimal text.
    char digits[64];
    const auto res =
        ToChars(digits, digits + sizeof digits, v, std::chars_format::scientific, precision - 1);
    double rounded = v;
    FromChars(digits, res.ptr, rounded);
    return FixedText(rounded, decimals);
}

std::string IntegerText(double v) {
    if (!std::isfinite(v))
        return NonFiniteText(v);
    const double rounded = std::nearbyint(v);
    return FixedText(rounded == 0.0 ? 0.0 : rounded, 0); // -0 prints as "0"
}

std::string RoundTripText(double v) {
    if (!std::isfinite(v))
        return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
    // Seventeen significant digits always read back; the first shorter form that does wins.
    char buf[64];
    for (int digits = 1;; ++digits) {
        const auto res = ToChars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
        double back = 0;
        FromChars(buf, res.ptr, back);
        if (back == v || digits >= 17)
            return std::string(buf, res.ptr);
    }
}

} // namespace lattisim
