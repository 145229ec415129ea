#pragma once

// The two short texts of a cell: what they say, how big, how narrow, where and in which colour.
// Numbers are fitted to the cell: the text keeps its size, which grows with the cell, and is set
// narrower first; a number still too wide takes a compact form ("3.01k", "624k", "1.2M"), with
// the decimal mark of the user's language ("3,01k" in Hungarian).

#include "lattice/Cell.h"
#include "text/NumberText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lattisim {

// A text of a cell as every front end draws it, in the cell font (picture/CellFont.h).
struct PictureText {
    std::array<char, 15> Chars{}; // the text, padded with zeros
    std::uint8_t Length = 0;
    std::uint8_t PixelSize = 0;
    std::uint8_t Squeeze = 100; // percent of the face's own width
    Colour Ink = 0;
    std::int16_t X = 0;        // where the text starts
    std::int16_t Baseline = 0; // the row the digits stand on
    std::string_view Text() const { return {Chars.data(), Length}; }
    friend bool operator==(const PictureText&, const PictureText&) = default;
};

// The text size of a cell of a pitch: 9 pixels at the smallest pitch, growing with the cell.
int CellTextPixelSize(int pitch);
// The inner margin of a cell's texts.
int CellTextInset(int pitch);
// How wide a text may be in a cell of the pitch.
int CellTextRoom(int pitch);

// The smallest text, in the pixels of the screen, that a cell's numbers are shown at.
inline constexpr double SmallestReadableText = 9;
// Whether the numbers of cells of the pitch can be read when the lattice is drawn scale times
// its own size (0.5: a cell of 20 pixels takes 10 on the screen); where not, a view shows the
// letters only.
bool CellNumbersReadable(int pitch, double scale);
// The size of a material's letter shown alone in a cell of the pitch.
int LoneLetterPixelSize(int pitch);

// The compact form of a number with the given significant digits: "3.01k", "624k", "1.2M".
std::string CompactNumber(double value, int significantDigits,
                          DecimalMark mark = DecimalMark::Point);

// A number fitted into room pixels at a pixel size: whole as long as it fits at some squeeze;
// temperatures keep their whole degrees up to 9999; others take the compact form with three,
// two, then one significant digit, written with the mark (whose own width counts).
PictureText FitCellNumber(double value, bool temperature, int room, int pixelSize,
                          DecimalMark mark = DecimalMark::Point);

// The letter of each material while temperatures are shown ("U", "M" ...; a space for empty
// space), and the colour it is preferably drawn in.
struct MaterialLetter {
    char Letter;
    Colour Preferred;
};
MaterialLetter LetterOf(CellType kind);

// The preferred colours of the neutron numbers and of the second line.
inline constexpr Colour FastNumberColour = Rgb(0, 255, 0);
inline constexpr Colour SecondLineColour = Rgb(255, 255, 255);

} // namespace lattisim
