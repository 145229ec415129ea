#include "picture/CellText.h"

#include "picture/CellFont.h"
#include "physics/EnumArray.h"
#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lattisim {

namespace {

// Temperatures up to this are always written with all their degrees.
constexpr double WholeDegreesUpTo = 9999;

// A short text being made, without the heap: a number has at most a few dozen characters.
struct Characters {
    std::array<char, 48> Chars{};
    std::size_t Length = 0;
    std::string_view View() const { return {Chars.data(), Length}; }
    void Append(std::string_view text) {
        const std::size_t n = std::min(text.size(), Chars.size() - Length);
        std::copy_n(text.data(), n, Chars.data() + Length);
        Length += n;
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
};

// Whole numbers up to this are written from an integer; beyond it by the general rule.
constexpr double IntegerWritingLimit = 1e18;

// The number rounded to a whole, halves to even, as IntegerText writes it.
Characters WholeText(double value) {
    Characters out;
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(value) || std::fabs(rounded) >= IntegerWritingLimit) {
        out.Append(IntegerText(value));
        return out;
    }
    const auto end = std::to_chars(out.Chars.data(), out.Chars.data() + out.Chars.size(),
                                   static_cast<long long>(rounded))
                         .ptr;
    out.Length = static_cast<std::size_t>(end - out.Chars.data());
    return out;
}

Characters Compact(double value, int significantDigits, DecimalMark mark) {
    static const char Units[] = {'k', 'M', 'G', 'T', 'P', 'E'};
    constexpr int UnitCount = static_cast<int>(sizeof Units);
    double mantissa = std::fabs(value);
    int unit = -1;
    while (mantissa >= 1000 && unit + 1 < UnitCount) {
        mantissa /= 1000;
        ++unit;
    }
    if (unit < 0 || !std::isfinite(value))
        return WholeText(value);
    // Beyond the largest unit a number is only said to be that large.
    if (mantissa >= 1000) {
        Characters out;
        out.Append(value < 0 ? "<-999E" : ">999E");
        return out;
    }
    for (;;) {
        int integerDigits = mantissa < 10 ? 1 : mantissa < 100 ? 2 : 3;
        // Fewer digits than the whole part has: a fraction of the next unit (0.6G).
        if (integerDigits > significantDigits && unit + 1 < UnitCount) {
            mantissa /= 1000;
            ++unit;
            integerDigits = 0;
        }
        const int decimals = std::max(0, significantDigits - integerDigits);
        long long scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        const auto digits = static_cast<long long>(std::nearbyint(mantissa * scale));
        // Rounding may carry into a fourth digit: 999.6k is 1.00M.
        if (digits >= 1000 * scale && unit + 1 < UnitCount) {
            mantissa /= 1000;
            ++unit;
            continue;
        }
        Characters out;
        if (value < 0)
            out.Append('-');
        std::array<char, 24> whole{};
        const auto end =
            std::to_chars(whole.data(), whole.data() + whole.size(), digits / scale).ptr;
        out.Append(std::string_view(whole.data(), static_cast<std::size_t>(end - whole.data())));
        if (decimals > 0) {
            out.Append(static_cast<char>(mark));
            long long fraction = digits % scale;
            std::array<char, 20> tail{};
            for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
                tail[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
            out.Append(std::string_view(tail.data(), static_cast<std::size_t>(decimals)));
        }
        out.Append(Units[unit]);
        return out;
    }
}

// The text at the first squeeze at which it fits, or nothing. Compared in whole font units, so
// that no rounding decides.
bool Fit(std::string_view text, int room, int pixelSize, PictureText& out) {
    const long units = CellTextUnits(text);
    const long roomUnits = static_cast<long>(room) * 100 * CellFontUnitsPerEm;
    for (const int squeeze : CellTextSqueezes)
        if (units * pixelSize * squeeze <= roomUnits) {
            out.Squeeze = static_cast<std::uint8_t>(squeeze);
            return true;
        }
    return false;
}

void SetText(PictureText& out, std::string_view text) {
    out.Chars.fill('\0');
    const std::size_t length = std::min(text.size(), out.Chars.size());
    std::copy_n(text.data(), length, out.Chars.data());
    out.Length = static_cast<std::uint8_t>(length);
}

const ByMaterial<MaterialLetter> Letters = {{{
    {' ', Rgb(255, 255, 255)},
    {'U', Rgb(255, 208, 208)},
    {'M', Rgb(0, 255, 255)},
    {'A', Rgb(255, 255, 0)},
    {'N', Rgb(255, 0, 255)},
    {'D', Rgb(255, 255, 255)},
    {'G', Rgb(0, 0, 0)},
}}};

} // namespace

int CellTextPixelSize(int pitch) {
    return std::max(9, pitch * 9 / 20);
}

int CellTextInset(int pitch) {
    return std::max(1, pitch / 20);
}

int CellTextRoom(int pitch) {
    return pitch - 2 * CellTextInset(pitch) + 1;
}

bool CellNumbersReadable(int pitch, double scale) {
    return CellTextPixelSize(pitch) * scale >= SmallestReadableText;
}

int LoneLetterPixelSize(int pitch) {
    return pitch * 4 / 5;
}

std::string CompactNumber(double value, int significantDigits, DecimalMark mark) {
    return std::string(Compact(value, significantDigits, mark).View());
}

PictureText FitCellNumber(double value, bool temperature, int room, int pixelSize,
                          DecimalMark mark) {
    PictureText out;
    out.PixelSize = static_cast<std::uint8_t>(pixelSize);
    const Characters whole = WholeText(value);
    SetText(out, whole.View());
    if (Fit(whole.View(), room, pixelSize, out))
        return out;
    out.Squeeze = static_cast<std::uint8_t>(CellTextSqueezes[std::size(CellTextSqueezes) - 1]);
    if (temperature && std::fabs(value) <= WholeDegreesUpTo)
        return out;
    for (const int digits : {3, 2, 1}) {
        const Characters compact = Compact(value, digits, mark);
        SetText(out, compact.View());
        if (Fit(compact.View(), room, pixelSize, out))
            return out;
    }
    return out;
}

MaterialLetter LetterOf(CellType kind) {
    return Letters[IsMaterial(kind) ? kind : CellType::Steam];
}

} // namespace lattisim
