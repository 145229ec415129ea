#pragma once

#include "physics/CellType.h"

#include <array>
#include <cstdint>

namespace lattisim {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Colours are 0x00BBGGRR: red in the low byte.
using Colour = std::uint32_t;

inline constexpr Colour Rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

// One lattice cell. Its file image is 88 bytes (see CellRecord.h); this is the in-memory form.
struct Cell {
    std::array<Point, 4> Corners{}; // top-left, top-right, bottom-right, bottom-left, in pixels
    Colour BorderColor = 0;         // 0 black, 255 red for the selected cell
    std::uint8_t BorderStyle = 0;   // pen style of the outline, 0 = solid
    Colour FillColor = 0;           // fill while the temperature colouring is off
    CellType Kind = CellType::Empty;
    std::uint8_t InitMark = 0; // set when the cell is initialised; nothing reads it
    double FastCount = 0;
    double SlowCount = 0;
    double Energy = 0; // heat content
    double Temperature = 0;
    double SteamFraction = 0; // 0..1, moderator family only
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell address; Row -1 marks an absent neighbour.
struct CellPos {
    std::int32_t Row = 0;
    std::int32_t Col = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

inline constexpr int MaxLatticeRows = 26;
inline constexpr int MaxLatticeCols = 41;

using LatticeArray = std::array<std::array<Cell, MaxLatticeCols>, MaxLatticeRows>;

} // namespace lattisim
