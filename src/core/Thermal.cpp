// Heat flow between neighbours, cooling, and the derivation of temperatures with the failures
// of a run.

#include "core/LatticeModel.h"

#include <cmath>

namespace lattisim {

namespace {

bool InRange(double v) {
    return std::abs(v) <= NumberRangeLimit; // false for NaN too
}

// Whether every number of a cell that a run computes is finite and within the range.
bool NumbersInRange(const Cell& cell) {
    return InRange(cell.FastCount) && InRange(cell.SlowCount) && InRange(cell.Energy) &&
           InRange(cell.Temperature);
}

} // namespace

double LatticeModel::MixedCapacity(CellType kind, double steam) const {
    const ParameterSet& p = Parameters.Set;
    if (IsModeratorFamily(kind))
        return (1 - steam) * p.HeatCapacity[ctModerator] + steam * p.HeatCapacity[ctSteam];
    return p.HeatCapacity[kind];
}

double LatticeModel::Conductance(CellType k, double s, CellType kn, double sn) const {
    const auto& ht = Parameters.Set.HeatTransfer; // read as [neighbour kind][cell kind]
    const double capacity = MixedCapacity(k, s);
    const double capacityN = MixedCapacity(kn, sn);
    double h;
    if (IsModeratorFamily(k) && IsModeratorFamily(kn))
        h = (1 - s) * (1 - sn) * ht[ctModerator][ctModerator] + s * sn * ht[ctSteam][ctSteam] +
            ((1 - s) * sn + (1 - sn) * s) * ht[ctModerator][ctSteam];
    else if (IsModeratorFamily(k))
        h = (1 - s) * ht[kn][ctModerator] + s * ht[kn][ctSteam];
    else if (IsModeratorFamily(kn))
        h = (1 - sn) * ht[ctModerator][k] + sn * ht[ctSteam][k];
    else
        h = ht[kn][k];
    // The quarter capacities of the two cells in series.
    return capacity / 4 * capacityN / 4 / (capacity / 4 + capacityN / 4) * h;
}

void LatticeModel::ExchangeHeat(const CellPos& pos) {
    const ParameterSet& p = Parameters.Set;
    const Cell& cell = At(CoreLattice, pos);
    const CellType k = cell.Kind;
    const double s = cell.SteamFraction;
    const double t = cell.Temperature;
    const std::array<CellPos, 4> neighbours = Neighbours(pos);

    std::array<double, 4> flow{};
    for (int d = 0; d < 4; ++d) {
        // Through the lattice edge nothing flows: the absent side looks like this cell.
        CellType kn = ctEmpty;
        double sn = 0;
        double tn = t;
        if (neighbours[d].Row >= 0) {
            const Cell& other = At(CoreLattice, neighbours[d]);
            kn = other.Kind;
            sn = other.SteamFraction;
            tn = other.Temperature;
        }
        // Between two materials outside the moderator family the conductance depends on the
        // materials alone.
        const double conductance = IsModeratorFamily(k) || IsModeratorFamily(kn)
                                       ? Conductance(k, s, kn, sn)
                                       : KindConductance_[kn][k];
        // Each pair is visited from both sides, each visit carrying half.
        flow[d] = 0.5 * (t - tn) * conductance / p.HeatScale;
    }

    At(NextLattice, pos).Energy -= flow[0] + flow[1] + flow[2] + flow[3];
    for (int d = 0; d < 4; ++d)
        if (neighbours[d].Row >= 0)
            At(NextLattice, neighbours[d]).Energy += flow[d];
}

void LatticeModel::CoolingPass(RunState& run) {
    const ParameterSet& p = Parameters.Set;
    const double factor = p.CoolingFactor;
    run.RemovedHeat = 0;
    // Cooling pulls moderator, steam and empty cells towards the heat content of 20 degrees
    // (of liquid moderator for the moderator family).
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            Cell& cell = NextLattice[r][c];
            double capacity;
            if (IsModeratorFamily(cell.Kind))
                capacity = p.HeatCapacity[ctModerator];
            else if (cell.Kind == ctEmpty)
                capacity = p.HeatCapacity[ctEmpty];
            else
                continue;
            const double old = cell.Energy;
            cell.Energy =
                (1 - factor) * cell.Energy + factor * CoolantTemperature * capacity / p.HeatScale;
            run.RemovedHeat += old - cell.Energy;
        }
}

void LatticeModel::StatePass(RunState& run) {
    MaxUraniumTemperature = 0;
    MinUraniumTemperature = MeltingLimit + 1;
    MaxModeratorTemperature = 0;
    MinModeratorTemperature = CoolantTemperature;
    MaxSteamFraction = 0;
    CellPos outOfRange{-1, 0};
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            const CellType k = CoreLattice[r][c].Kind; // the material when the generation began
            Cell& cell = NextLattice[r][c];
            DeriveState(NextLattice, {r, c}, cell.Energy);
            const double t = cell.Temperature;
            const double s = cell.SteamFraction;
            // Numbers out of range are reported at the first cell that holds one.
            if (outOfRange.Row < 0 && !NumbersInRange(cell))
                outOfRange = {r, c};
            // A later failing cell overwrites an earlier one: the report names the last.
            if (k == ctUranium) {
                if (t < MinUraniumTemperature)
                    MinUraniumTemperature = t;
                if (t > MaxUraniumTemperature)
                    MaxUraniumTemperature = t;
                if (t > MeltingLimit) {
                    run.FailureCode = FailureMelting;
                    run.FailureRow = r;
                    run.FailureCol = c;
                    run.FailureTime = run.SimTime;
                }
            } else if (IsModeratorFamily(k)) {
                if (t < MinModeratorTemperature)
                    MinModeratorTemperature = t;
                if (t > MaxModeratorTemperature)
                    MaxModeratorTemperature = t;
                if (s > MaxSteamFraction)
                    MaxSteamFraction = s;
                if (s >= 1.0) {
                    run.FailureCode = FailureBoiledThrough;
                    run.FailureRow = r;
                    run.FailureCol = c;
                    run.FailureTime = run.SimTime;
                }
            }
        }
    // Whatever else this generation did, its numbers cannot be trusted.
    if (outOfRange.Row >= 0) {
        run.FailureCode = FailureOutOfRange;
        run.FailureRow = outOfRange.Row;
        run.FailureCol = outOfRange.Col;
        run.FailureTime = run.SimTime;
    }
}

} // namespace lattisim
