#include "picture/CellText.h"

#include "picture/CellFont.h"
#include "physics/EnumArray.h"
#include "text/NumberText.h"
#include "text/PortableConversions.h"

#include <algorithm>
#include <cmath>

namespace lattisim {

namespace {

// Temperatures up to this are always written with all their degrees.
constexpr double WholeDegreesUpTo = 9999;

// The text at the first squeeze at which it fits, or nothing.
bool Fit(std::string_view text, int room, int pixelSize, PictureText& out) {
    for (const int squeeze : CellTextSqueezes)
        if (CellTextWidth(text, pixelSize, squeeze) <= room) {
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

std::string CompactNumber(double value, int significantDigits) {
    static const char Units[] = {'k', 'M', 'G', 'T', 'P', 'E'};
    constexpr int UnitCount = static_cast<int>(sizeof Units);
    double mantissa = std::fabs(value);
    int unit = -1;
    while (mantissa >= 1000 && unit + 1 < UnitCount) {
        mantissa /= 1000;
        ++unit;
    }
    if (unit < 0)
        return IntegerText(value);
    for (;;) {
        int integerDigits = mantissa < 10 ? 1 : mantissa < 100 ? 2 : 3;
        // Fewer digits than the whole part has: a fraction of the next unit (0.6G).
        if (integerDigits > significantDigits && unit + 1 < UnitCount) {
            mantissa /= 1000;
            ++unit;
            integerDigits = 0;
        }
        const int decimals = std::max(0, significantDigits - integerDigits);
        char digits[48];
        const auto end =
            ToChars(digits, digits + sizeof digits, mantissa, std::chars_format::fixed, decimals)
                .ptr;
        std::string text(digits, end);
        // Rounding may carry into a fourth digit: 999.6k is 1.00M.
        double shown = 0;
        FromChars(text.data(), text.data() + text.size(), shown);
        if (shown >= 1000 && unit + 1 < UnitCount) {
            mantissa /= 1000;
            ++unit;
            continue;
        }
        return (value < 0 ? "-" : "") + text + Units[unit];
    }
}

PictureText FitCellNumber(double value, bool temperature, int room, int pixelSize) {
    PictureText out;
    out.PixelSize = static_cast<std::uint8_t>(pixelSize);
    const std::string whole = IntegerText(value);
    SetText(out, whole);
    if (Fit(whole, room, pixelSize, out))
        return out;
    out.Squeeze = static_cast<std::uint8_t>(CellTextSqueezes[std::size(CellTextSqueezes) - 1]);
    if (temperature && std::fabs(value) <= WholeDegreesUpTo)
        return out;
    for (const int digits : {3, 2, 1}) {
        const std::string compact = CompactNumber(value, digits);
        SetText(out, compact);
        if (Fit(compact, room, pixelSize, out))
            return out;
    }
    return out;
}

MaterialLetter LetterOf(CellType kind) {
    return Letters[IsMaterial(kind) ? kind : CellType::Steam];
}

} // namespace lattisim
