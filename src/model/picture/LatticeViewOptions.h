#pragma once

// How a view shows the lattice. Each view keeps its own: the window's lattice and the page's
// may show different things of one model.

#include "text/NumberText.h"

namespace lattisim {

struct LatticeViewOptions {
    // The material's letter and the temperature in each cell instead of the neutron numbers,
    // with the colour key beside the lattice.
    bool ShowTemperatures = false;
    // Cells filled from their material's temperature ramp rather than with the colour stored
    // in the cell.
    bool FillByTemperature = true;
    // Each cell shows its material's letter alone, large, and no number: the front end draws
    // the cells too small for their numbers to be read (see CellNumbersReadable).
    bool LettersOnly = false;
    // The mark in the fractions of the compact numbers ("3,01k" where the user's language
    // writes the decimal comma).
    DecimalMark Mark = DecimalMark::Point;
};

} // namespace lattisim
