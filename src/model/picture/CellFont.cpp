#include "picture/CellFont.h"

#include <array>

namespace lattisim {

namespace {

// The advances of ' ' to '~' in DejaVu Sans Condensed Bold, in units of 1/2048 em. A test sets
// them against the font file that the window loads.
constexpr std::array<short, LastCellFontCharacter - FirstCellFontCharacter + 1> Advances = {
    641,  840,  960,  1544, 1282, 1846, 1607, 564,  842,  842,  963,  1544, 700,  765,  700,  673,
    1282, 1282, 1282, 1282, 1282, 1282, 1282, 1282, 1282, 1282, 737,  737,  1544, 1544, 1544, 1069,
    1843, 1426, 1404, 1352, 1530, 1259, 1259, 1512, 1542, 685,  685,  1428, 1174, 1834, 1542, 1566,
    1350, 1566, 1419, 1327, 1257, 1496, 1426, 2033, 1421, 1334, 1336, 842,  673,  842,  1544, 921,
    921,  1243, 1319, 1092, 1319, 1250, 801,  1319, 1312, 631,  631,  1225, 631,  1920, 1312, 1266,
    1319, 1319, 909,  1097, 881,  1312, 1201, 1702, 1188, 1201, 1072, 1312, 673,  1312, 1544,
};

} // namespace

int CellFontAdvance(char c) {
    if (c < FirstCellFontCharacter || c > LastCellFontCharacter)
        c = '0';
    return Advances[static_cast<std::size_t>(c - FirstCellFontCharacter)];
}

double CellTextWidth(std::string_view text, int pixelSize, int squeezePercent) {
    long units = 0;
    for (const char c : text)
        units += CellFontAdvance(c);
    return static_cast<double>(units) * pixelSize * squeezePercent /
           (100.0 * CellFontUnitsPerEm);
}

} // namespace lattisim
