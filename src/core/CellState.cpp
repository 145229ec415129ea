// Heat content and temperature of a cell, with the boiling of the moderator. Below the boiling
// level Eb the moderator is liquid; from Eb up to Eb + Hb / HeatScale it boils at the boiling
// point with a growing steam fraction; above that the steam is superheated.

#include "core/LatticeModel.h"

namespace lattisim {

void LatticeModel::DeriveState(LatticeArray& lattice, const CellPos& pos, double e) const {
    const ParameterSet& p = Parameters.Set;
    Cell& cell = At(lattice, pos);
    cell.Energy = e;
    double capacity = p.HeatCapacity[cell.Kind];
    if (!(capacity > 0))
        capacity = 1.0;
    if (IsModeratorFamily(cell.Kind)) {
        const double c2 = p.HeatCapacity[ctModerator];
        const double c6 = p.HeatCapacity[ctSteam];
        const double tb = p.BoilingPoint;
        const double hb = p.BoilingHeat;
        const double boilingLevel = c2 * tb / p.HeatScale;
        if (e <= boilingLevel) {
            cell.Temperature = e * p.HeatScale / c2;
            cell.SteamFraction = 0;
            cell.Kind = ctModerator;
        } else {
            cell.Kind = ctSteam;
            const double x = e - boilingLevel;
            if (hb / p.HeatScale >= x) {
                cell.SteamFraction = x * p.HeatScale / hb;
                cell.Temperature = tb;
            } else {
                cell.Temperature = (x - hb / p.HeatScale) * p.HeatScale / c6 + tb;
                cell.SteamFraction = 1.0;
            }
        }
    } else {
        cell.Temperature = e * p.HeatScale / capacity;
        cell.SteamFraction = 0;
    }
}

void LatticeModel::SetTemperatureWithBoiling(LatticeArray& lattice, const CellPos& pos,
                                             double t) const {
    const ParameterSet& p = Parameters.Set;
    Cell& cell = At(lattice, pos);
    cell.Temperature = t;
    if (!IsModeratorFamily(At(CoreLattice, pos).Kind)) {
        cell.Energy = p.HeatCapacity[cell.Kind] * t / p.HeatScale;
        return;
    }
    const double c2 = p.HeatCapacity[ctModerator];
    const double c6 = p.HeatCapacity[ctSteam];
    const double tb = p.BoilingPoint;
    const double hb = p.BoilingHeat;
    if (t < tb) {
        cell.Kind = ctModerator;
        cell.SteamFraction = 0;
        cell.Energy = c2 * t / p.HeatScale;
    } else if (t == tb) {
        // Exactly at the boiling point the steam content stays as it was.
        cell.Energy = (c2 * t + cell.SteamFraction * hb) / p.HeatScale;
        cell.Kind = ctSteam;
    } else {
        cell.Kind = ctSteam;
        cell.SteamFraction = 1.0;
        cell.Energy = (c2 * tb + hb + (t - tb) * c6) / p.HeatScale;
    }
}

} // namespace lattisim
