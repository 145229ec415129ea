#pragma once

// The face the cells' texts are set in, and its widths. Every front end draws the cells in this
// one face, loaded from the same font file (a subset of DejaVu Sans Condensed Bold renamed
// "Lattisim Cell"), so that the model can decide how a number fits a cell and every screen
// shows the same texts.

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

// A character's advance in font units; a character outside the font counts as a digit.
int CellFontAdvance(char c);

// How much narrower than the face's own the texts of a cell may be set, in percent of its
// width, from the face's own width to the narrowest. A number takes the first that fits.
inline constexpr int CellTextSqueezes[] = {100, 85, 70};

// The width in pixels of a text set at a pixel size and squeeze.
double CellTextWidth(std::string_view text, int pixelSize, int squeezePercent);

// Every front end draws a text glyph by glyph, each from an image of it made once per size and
// squeeze: the glyph of text[i] starts at the text's X plus the width of text[0..i) (in device
// pixels, rounded to the nearest: floor(x * scale + 0.5)), on the text's baseline.

} // namespace lattisim
