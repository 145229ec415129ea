// Heat content and temperature of a cell, with the boiling of the moderator (see
// BoilingScale.h).

#include "lattice/BoilingScale.h"
#include "lattice/LatticeModel.h"

namespace lattisim {

// Energy is stored first. Temperature, steam fraction and kind then follow from it, so a
// moderator-family cell may switch between Moderator and Steam.
void LatticeModel::DeriveState(LatticeArray& lattice, const CellPos& pos, double e) const {
    Cell& cell = At(lattice, pos);
    cell.Energy = e;
    const DerivedState state = StateFromEnergy(cell.Kind, e);
    cell.Temperature = state.Temperature;
    cell.SteamFraction = state.SteamFraction;
    cell.Kind = state.Kind;
}

LatticeModel::DerivedState LatticeModel::StateFromEnergy(CellType kind, double e) const {
    const ParameterSet& p = Parameters.Set;
    // Outside the moderator family, temperature is linear in heat content, and a capacity that is
    // not positive counts as 1. For example, with capacity 2, HeatScale 1 and e 10, the
    // temperature is 5.
    if (!IsModeratorFamily(kind)) {
        double capacity = p.HeatCapacity[kind];
        if (!(capacity > 0))
            capacity = 1.0;
        return {e * p.HeatScale / capacity, 0, kind};
    }
    const BoilingReading reading = BoilingScale(p).Read(e);
    return {reading.Temperature, reading.SteamFraction, reading.Kind};
}

// This is the inverse of StateFromEnergy. The family is taken from the kind at pos in CoreLattice,
// not from the lattice being written.
void LatticeModel::SetTemperatureWithBoiling(LatticeArray& lattice, const CellPos& pos,
                                             double t) const {
    const ParameterSet& p = Parameters.Set;
    Cell& cell = At(lattice, pos);
    cell.Temperature = t;
    if (!IsModeratorFamily(At(CoreLattice, pos).Kind)) {
        cell.Energy = p.HeatCapacity[cell.Kind] * t / p.HeatScale;
        return;
    }
    const double c2 = p.HeatCapacity[CellType::Moderator];
    const double c6 = p.HeatCapacity[CellType::Steam];
    const double tb = p.BoilingPoint;
    const double hb = p.BoilingHeat;
    // Below the boiling point the cell is liquid moderator with no steam.
    if (t < tb) {
        cell.Kind = CellType::Moderator;
        cell.SteamFraction = 0;
        cell.Energy = c2 * t / p.HeatScale;
    } else if (t == tb) {
        // Exactly at the boiling point the steam content stays as it was.
        cell.Energy = (c2 * t + cell.SteamFraction * hb) / p.HeatScale;
        cell.Kind = CellType::Steam;
    } else {
        cell.Kind = CellType::Steam;
        cell.SteamFraction = 1.0;
        // Energy here is the liquid heated to the boiling point, plus the boiling heat, plus the
        // superheat. For example, with c2 = 4, tb = 100, hb = 2000, c6 = 2, HeatScale 1 and t =
        // 110, this gives 400 + 2000 + 20 = 2420, and BoilingScale reads that back as 110.
        cell.Energy = (c2 * tb + hb + (t - tb) * c6) / p.HeatScale;
    }
}

} // namespace lattisim
