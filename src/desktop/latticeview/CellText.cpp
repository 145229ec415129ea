#include "desktop/latticeview/CellText.h"

#include "desktop/DisplayText.h"
#include "picture/ReadableColour.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace lattisim {

namespace {

// Temperatures up to this are always written with all their degrees.
constexpr double WholeDegreesUpTo = 9999;

// The metrics of the cell font at each size from the smallest to the standard one.
const QFontMetrics& Metrics(int pixelSize) {
    static const std::vector<QFontMetrics> metrics = [] {
        std::vector<QFontMetrics> all;
        for (int size = SmallestCellTextPixelSize; size <= CellTextPixelSize; ++size)
            all.emplace_back(CellFont(size));
        return all;
    }();
    return metrics[pixelSize - SmallestCellTextPixelSize];
}

// The width of a text at a size, never less than the drawn one. Measuring a whole string costs
// more than drawing the cell, so a number's width is the sum of its characters' exact
// advances, rounded up; a character without an entry is measured with the string.
int TextWidth(const QString& text, int pixelSize) {
    constexpr int TableSize = 128;
    static const auto advances = [] {
        std::vector<std::array<double, TableSize>> all;
        for (int size = SmallestCellTextPixelSize; size <= CellTextPixelSize; ++size) {
            const QFontMetricsF metrics(CellFont(size));
            std::array<double, TableSize> table{};
            for (int c = 0; c < TableSize; ++c)
                table[c] = metrics.horizontalAdvance(QChar(c));
            all.push_back(table);
        }
        return all;
    }();
    const auto& table = advances[pixelSize - SmallestCellTextPixelSize];
    double width = 0;
    for (const QChar c : text) {
        if (c.unicode() >= TableSize)
            return Metrics(pixelSize).horizontalAdvance(text);
        width += table[c.unicode()];
    }
    return static_cast<int>(std::ceil(width));
}

// The largest size from the standard one down to the smallest at which the text fits, or 0.
int FittingSize(const QString& text, int width) {
    for (int size = CellTextPixelSize; size >= SmallestCellTextPixelSize; --size)
        if (TextWidth(text, size) <= width)
            return size;
    return 0;
}

} // namespace

int CellTextAscent() {
    return Metrics(CellTextPixelSize).ascent();
}

QColor ToQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QFont CellFont(int pixelSize) {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize > 0 ? pixelSize : CellTextPixelSize);
    return font;
}

QString CompactNumber(double value, int significantDigits) {
    static const char Units[] = {'k', 'M', 'G', 'T', 'P', 'E'};
    double mantissa = std::fabs(value);
    int unit = -1;
    while (mantissa >= 1000 && unit + 1 < static_cast<int>(sizeof Units)) {
        mantissa /= 1000;
        ++unit;
    }
    if (unit < 0)
        return WholeNumberText(value);
    for (;;) {
        int integerDigits = mantissa < 10 ? 1 : mantissa < 100 ? 2 : 3;
        // Fewer digits than the whole part has: a fraction of the next unit (0.6G).
        if (integerDigits > significantDigits && unit + 1 < static_cast<int>(sizeof Units)) {
            mantissa /= 1000;
            ++unit;
            integerDigits = 0;
        }
        const int decimals = std::max(0, significantDigits - integerDigits);
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, mantissa,
                                       std::chars_format::fixed, decimals)
                             .ptr;
        QString text = QString::fromLatin1(digits, static_cast<int>(end - digits));
        // Rounding may carry into a fourth digit: 999.6k is 1.00M.
        if (text.toDouble() >= 1000 && unit + 1 < static_cast<int>(sizeof Units)) {
            mantissa /= 1000;
            ++unit;
            continue;
        }
        return (value < 0 ? "-" : "") + text + QChar(Units[unit]);
    }
}

CellNumber FitCellNumber(double value, bool temperature, int width) {
    const QString whole = WholeNumberText(value);
    if (const int size = FittingSize(whole, width))
        return {whole, size};
    if (temperature && std::fabs(value) <= WholeDegreesUpTo)
        return {whole, SmallestCellTextPixelSize};
    for (int digits : {3, 2, 1}) {
        const QString compact = CompactNumber(value, digits);
        if (const int size = FittingSize(compact, width))
            return {compact, size};
    }
    return {CompactNumber(value, 1), SmallestCellTextPixelSize};
}

QColor ReadableOn(const QColor& fill, const QColor& preferred) {
    const auto modelColour = [](const QColor& c) {
        return Rgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
                   static_cast<unsigned>(c.blue()));
    };
    return ToQColor(lattisim::ReadableOn(modelColour(fill), modelColour(preferred)));
}

} // namespace lattisim
