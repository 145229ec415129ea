/*
 * Builds a colour ramp for each material and picks the ramp index for a cell's temperature.
 */
#include "core/ColourTable.h"

#include <cmath>

namespace lattisim {

ColourTableArray BuildColourTable() {
    ColourTableArray table{};
    for (int i = 0; i < ColourRampLength; ++i) {
        // Brightness climbs from 100; for example, i = 31 gives nearbyint(4650 / 155.0) + 100 =
        // 130. Empty cells sit 50 lower.
        const unsigned v = static_cast<unsigned>(std::nearbyint(i * 150 / 155.0)) + 100;
        table[ctEmpty][i] = Rgb(0, v - 50, 0);
        table[ctUranium][i] = Rgb(v, 0, 0);
        table[ctModerator][i] = Rgb(0, 0, v);
        table[ctAbsorber][i] = Rgb(0, 0, 0);
        table[ctSource][i] = Rgb(128, 0, 128);
        table[ctDetector][i] = Rgb(128, 128, 128);
        table[ctSteam][i] = Rgb(0, 255, 255);
    }
    return table;
}

int RampIndex(CellType kind, double temperature) {
    // A kind outside the table borrows steam's scale rather than reading past the array.
    const CellType k = kind < CellTypeCount ? kind : ctSteam;
    const double scale = 10 / ColourScale[k];
    const double s = scale * scale;
    const double d = temperature - 19;
    // The index grows with the square of the distance from 19 degrees, so it is the same above and
    // below.
    double index = s * d * d;
    if (!(index < 150)) // also catches a temperature that is not a number
        index = 150;
    return static_cast<int>(index);
}

} // namespace lattisim
