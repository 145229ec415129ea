#pragma once

// How a view shows the lattice. Each view keeps its own: the window's lattice and the page's
// may show different things of one model.

namespace lattisim {

struct LatticeViewOptions {
    // The material's letter and the temperature in each cell instead of the neutron numbers,
    // with the colour key beside the lattice.
    bool ShowTemperatures = false;
    // Cells filled from their material's temperature ramp rather than with the colour stored
    // in the cell.
    bool FillByTemperature = true;
};

} // namespace lattisim
