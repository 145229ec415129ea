#pragma once

// The colour ramps of the temperature fill, described for a key beside the lattice: which
// materials change colour as they heat up, and between which temperatures.

#include "lattice/ColourTable.h"

#include <vector>

namespace lattisim {

// The ramp a material's cells are filled from, from the coolant's temperature (its first
// entry) to the lowest whole degree at which a cell shows the ramp's last entry.
struct TemperatureRamp {
    CellType Material = CellType::Empty;
    double LowTemperature = 0;
    double TopTemperature = 0;
};

// The lowest whole degree, from the coolant's temperature up, at which a cell of the material
// reaches the last entry of its ramp.
double RampTopTemperature(CellType kind);

// The ramps of the table that change colour, in material order. A material whose row is one
// colour throughout has no ramp: the material palette already shows that colour. Steam's
// row is such a single colour, so the moderator's ramp stands for the moderator and steam.
std::vector<TemperatureRamp> TemperatureRamps(const ColourTableArray& table);

// The colour the lattice fills a cell of the material with at the temperature.
Colour TemperatureColour(const ColourTableArray& table, CellType kind, double temperature);

} // namespace lattisim
