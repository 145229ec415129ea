#pragma once

#include "lattice/Cell.h"

#include <array>

namespace lattisim {

inline constexpr int ColourRampLength = 151;

// Row k is the colour ramp of material k; entry 0 is the material's base colour.
using ColourTableArray = ByMaterial<std::array<Colour, ColourRampLength>>;

ColourTableArray BuildColourTable();
// The table every cell record stores its fill colour from and every view fills cells with,
// built once.
const ColourTableArray& CellColourTable();

// Divisor per material that spreads the temperature over its ramp.
inline constexpr ByMaterial<double> ColourScale = {50, 1500, 300, 3000, 3000, 3000, 300};

// Ramp entry of a cell at the given temperature: (10 / scale)^2 * (T - 19)^2, at most 150.
int RampIndex(CellType kind, double temperature);

} // namespace lattisim
