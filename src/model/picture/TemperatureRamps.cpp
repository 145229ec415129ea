/*
 * Builds the key for the temperature fill from the colour table and RampIndex. RampTopTemperature
 * searches for the temperature at which a material reaches its ramp's last entry, and
 * TemperatureRamps lists only the rows that change colour.
 */
#include "picture/TemperatureRamps.h"

#include "lattice/LatticeModel.h"

#include <algorithm>

namespace lattisim {

namespace {
constexpr int LastRampEntry = ColourRampLength - 1;

bool ReachesTop(CellType kind, double temperature) {
    return RampIndex(kind, temperature) >= LastRampEntry;
}
} // namespace

double RampTopTemperature(CellType kind) {
    // RampIndex grows with the temperature above the coolant's: widen the bracket until it
    // holds the top, then halve it down to one degree.
    double below = CoolantTemperature;
    if (ReachesTop(kind, below))
        return below;
    double above = below + 1;
    // The bracket's width doubles while below stays at the coolant's temperature: offsets 1, 2, 4,
    // 8 and so on.
    while (!ReachesTop(kind, above))
        above = below + 2 * (above - below);
    // Bisection keeps above at the top entry and below under it, down to within one degree.
    while (above - below > 1) {
        const double middle = below + (above - below) / 2;
        (ReachesTop(kind, middle) ? above : below) = middle;
    }
    return above;
}

std::vector<TemperatureRamp> TemperatureRamps(const ColourTableArray& table) {
    std::vector<TemperatureRamp> ramps;
    for (CellType kind : AllMaterials) {
        const auto& row = table[kind];
        // A row that is one colour throughout is skipped.
        if (std::all_of(row.begin(), row.end(), [&](Colour c) { return c == row.front(); }))
            continue;
        ramps.push_back({kind, CoolantTemperature, RampTopTemperature(kind)});
    }
    return ramps;
}

Colour TemperatureColour(const ColourTableArray& table, CellType kind, double temperature) {
    // A kind that is not a material is coloured from steam's row.
    const CellType k = IsMaterial(kind) ? kind : CellType::Steam;
    return table[k][RampIndex(k, temperature)];
}

} // namespace lattisim
