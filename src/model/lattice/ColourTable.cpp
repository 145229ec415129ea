#include "lattice/ColourTable.h"

#include <cmath>

namespace lattisim {

namespace {
// The ramp starts at 19 degrees, just below the coolant, so that a cell at the coolant
// temperature shows the first colour of its ramp.
constexpr double RampStartTemperature = 19;
// A cell ColourScale degrees above the start reaches entry RampScaleFactor squared (100).
constexpr double RampScaleFactor = 10;
constexpr int LastRampEntry = ColourRampLength - 1;
} // namespace

ColourTableArray BuildColourTable() {
    ColourTableArray table{};
    for (int i = 0; i < ColourRampLength; ++i) {
        // The brightness grows from 100 at entry 0 to 245 at the last entry; the empty cells'
        // green is 50 darker.
        const unsigned v = static_cast<unsigned>(std::nearbyint(i * 150 / 155.0)) + 100;
        table[CellType::Empty][i] = Rgb(0, v - 50, 0);
        table[CellType::Uranium][i] = Rgb(v, 0, 0);
        table[CellType::Moderator][i] = Rgb(0, 0, v);
        table[CellType::Absorber][i] = Rgb(0, 0, 0);
        table[CellType::Source][i] = Rgb(128, 0, 128);
        table[CellType::Detector][i] = Rgb(128, 128, 128);
        table[CellType::Steam][i] = Rgb(0, 255, 255);
    }
    return table;
}

const ColourTableArray& CellColourTable() {
    static const ColourTableArray table = BuildColourTable();
    return table;
}

int RampIndex(CellType kind, double temperature) {
    const CellType k = IsMaterial(kind) ? kind : CellType::Steam;
    const double scale = RampScaleFactor / ColourScale[k];
    const double s = scale * scale;
    const double d = temperature - RampStartTemperature;
    double index = s * d * d;
    if (!(index < LastRampEntry)) // also catches a temperature that is not a number
        index = LastRampEntry;
    return static_cast<int>(index);
}

} // namespace lattisim
