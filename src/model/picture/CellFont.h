#pragma once

// The face the cells' texts are set in, and its widths. Every front end draws the cells in this
// one face, loaded from the same font file (a subset of DejaVu Sans Condensed Bold renamed
// "Lattisim Cell"), so that the model can decide how a number fits a cell and every screen
// shows the same texts.

#include <array>
#include <cstddef>
#include <string_view>

namespace lattisim {

// The family name the front ends load the font file under.
inline constexpr const char* CellFontFamily = "Lattisim Cell";
// The font's units per em, in which the widths below are given.
inline constexpr int CellFontUnitsPerEm = 2048;
// The height of the capitals and digits above the baseline, in font units.
inline constexpr int CellFontCapHeight = 1493;
// The characters the font file holds and the widths are known for: printable ASCII.
inline constexpr char FirstCellFontCharacter = ' ';
inline constexpr char LastCellFontCharacter = '~';

// The advances of ' ' to '~' in DejaVu Sans Condensed Bold, in units of 1/2048 em. A test sets
// them against the font file that the window loads.
inline constexpr std::array<short, LastCellFontCharacter - FirstCellFontCharacter + 1>
    CellFontAdvances = {
        641,  840,  960,  1544, 1282, 1846, 1607, 564,  842,  842,  963,  1544, 700,  765,
        700,  673,  1282, 1282, 1282, 1282, 1282, 1282, 1282, 1282, 1282, 1282, 737,  737,
        1544, 1544, 1544, 1069, 1843, 1426, 1404, 1352, 1530, 1259, 1259, 1512, 1542, 685,
        685,  1428, 1174, 1834, 1542, 1566, 1350, 1566, 1419, 1327, 1257, 1496, 1426, 2033,
        1421, 1334, 1336, 842,  673,  842,  1544, 921,  921,  1243, 1319, 1092, 1319, 1250,
        801,  1319, 1312, 631,  631,  1225, 631,  1920, 1312, 1266, 1319, 1319, 909,  1097,
        881,  1312, 1201, 1702, 1188, 1201, 1072, 1312, 673,  1312, 1544,
};

// A character's advance in font units; a character outside the font counts as a digit.
inline int CellFontAdvance(char c) {
    if (c < FirstCellFontCharacter || c > LastCellFontCharacter)
        c = '0';
    return CellFontAdvances[static_cast<std::size_t>(c - FirstCellFontCharacter)];
}

// How much narrower than the face's own the texts of a cell may be set, in percent of its
// width, from the face's own width to the narrowest. A number takes the first that fits.
inline constexpr int CellTextSqueezes[] = {100, 80, 70};

// The width of a text in font units: its characters' advances added up.
inline long CellTextUnits(std::string_view text) {
    long units = 0;
    for (const char c : text)
        units += CellFontAdvance(c);
    return units;
}

// The width in pixels of a text set at a pixel size and squeeze.
double CellTextWidth(std::string_view text, int pixelSize, int squeezePercent);

// Every front end draws a text glyph by glyph, each from an image of it made once per size and
// squeeze: the glyph of text[i] starts at the text's X plus the width of text[0..i) (in device
// pixels, rounded to the nearest: floor(x * scale + 0.5)), on the text's baseline.

} // namespace lattisim
