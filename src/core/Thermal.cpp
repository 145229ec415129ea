// Heat flow between neighbours, cooling, and the derivation of temperatures with the failures
// of a run.

#include "core/LatticeModel.h"

#include <bit>
#include <cmath>

namespace lattisim {

namespace {

// Whether a number a run computes is finite and within the range.
bool InRange(double v) {
    return std::abs(v) <= NumberRangeLimit; // false for NaN too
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

void LatticeModel::HeatExchangePass() {
    GenerationWorkspace& w = Work_;
    const int cells = RowCount * ColCount;
    for (int i = 0; i < cells; ++i) {
        if (!EvenFlowsArePlusZero_ || !AtRest(i)) {
            ExchangeHeat(i);
            continue;
        }
        // Four flows of +0: taking their sum away changes nothing, and adding one to a
        // neighbour turns only a heat content of -0 into +0. No sum of two numbers is -0
        // unless both are, so without a -0 among the loaded heat contents there is none now.
        if (w.NegativeZeroEnergy)
            for (const int other : NeighbourIndex_.Index[i])
                if (other != NoNeighbour)
                    w.NextEnergy[other] += 0.0;
    }
}

bool LatticeModel::AtRest(int cell) const {
    const auto& key = Work_.RestKey;
    const auto& peer = NeighbourIndex_.PeerOrSelf[cell];
    const std::uint64_t own = key[cell];
    return own != GenerationWorkspace::Restless && (key[peer[0]] == own) & (key[peer[1]] == own) &
                                                       (key[peer[2]] == own) &
                                                       (key[peer[3]] == own);
}

void LatticeModel::ExchangeHeat(int cell) {
    const ParameterSet& p = Parameters.Set;
    GenerationWorkspace& w = Work_;
    const CellType k = w.Kind[cell];
    const double s = w.Steam[cell];
    const double t = w.Temperature[cell];
    const bool plain = w.PlainConductance[cell];
    const auto& neighbours = NeighbourIndex_.Index[cell];

    std::array<double, 4> flow{};
    for (int d = 0; d < 4; ++d) {
        // Through the lattice edge nothing flows: the absent side looks like this cell.
        CellType kn = ctEmpty;
        double sn = 0;
        double tn = t;
        bool plainN = true;
        if (const int other = neighbours[d]; other != NoNeighbour) {
            kn = w.Kind[other];
            sn = w.Steam[other];
            tn = w.Temperature[other];
            plainN = w.PlainConductance[other];
        }
        const double difference = t - tn;
        // Each pair is visited from both sides, each visit carrying half.
        if (!plain || !plainN)
            flow[d] = 0.5 * difference * Conductance(k, s, kn, sn) / p.HeatScale;
        else if (difference == 0) // equally hot: a zero whose sign the materials fix
            flow[d] = EvenFlow_[std::signbit(difference)][kn][k];
        else
            flow[d] = 0.5 * difference * KindConductance_[kn][k] / p.HeatScale;
    }

    w.NextEnergy[cell] -= flow[0] + flow[1] + flow[2] + flow[3];
    for (int d = 0; d < 4; ++d)
        if (neighbours[d] != NoNeighbour)
            w.NextEnergy[neighbours[d]] += flow[d];
}

void LatticeModel::CoolingPass(RunState& run) {
    GenerationWorkspace& w = Work_;
    run.RemovedHeat = 0;
    // Cooling pulls moderator, steam and empty cells towards the heat content of 20 degrees
    // (of liquid moderator for the moderator family); the target is in the tables.
    const int cells = RowCount * ColCount;
    for (int i = 0; i < cells; ++i) {
        const CellType kind = w.NextKind[i];
        if (!IsModeratorFamily(kind) && kind != ctEmpty)
            continue;
        const double old = w.NextEnergy[i];
        w.NextEnergy[i] = CoolingKeep_ * old + CoolingTarget_[kind];
        run.RemovedHeat += old - w.NextEnergy[i];
    }
}

void LatticeModel::StatePass(RunState& run) {
    const double heatScale = Parameters.Set.HeatScale;
    GenerationWorkspace& w = Work_;
    // The extremes are kept in locals: the compiler cannot tell them from the workspace's
    // numbers, and would store them after every cell.
    double maxUranium = 0;
    double minUranium = MeltingLimit + 1;
    double maxModerator = 0;
    double minModerator = CoolantTemperature;
    double maxSteam = 0;
    CellPos outOfRange{-1, 0};
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            const int i = r * ColCount + c;
            // The next lattice's own material decides how its heat content is read.
            const CellType nextKind = w.NextKind[i];
            const double e = w.NextEnergy[i];
            if (IsModeratorFamily(nextKind)) {
                const DerivedState state = StateFromEnergy(nextKind, e);
                w.NextKind[i] = state.Kind;
                w.NextTemperature[i] = state.Temperature;
                w.NextSteam[i] = state.SteamFraction;
            } else {
                // What StateFromEnergy computes outside the moderator family.
                w.NextTemperature[i] = e * heatScale / ReadingCapacity_[nextKind];
                w.NextSteam[i] = 0;
            }
            const double t = w.NextTemperature[i];
            const double s = w.NextSteam[i];
            // Numbers out of range are reported at the first cell that holds one.
            if (outOfRange.Row < 0 &&
                !(InRange(w.NextFast[i]) & InRange(w.NextSlow[i]) & InRange(e) & InRange(t)))
                outOfRange = {r, c};
            // A later failing cell overwrites an earlier one: the report names the last.
            const CellType k = w.Kind[i]; // the material when the generation began
            if (k == ctUranium) {
                if (t < minUranium)
                    minUranium = t;
                if (t > maxUranium)
                    maxUranium = t;
                if (t > MeltingLimit) {
                    run.FailureCode = FailureMelting;
                    run.FailureRow = r;
                    run.FailureCol = c;
                    run.FailureTime = run.SimTime;
                }
            } else if (IsModeratorFamily(k)) {
                if (t < minModerator)
                    minModerator = t;
                if (t > maxModerator)
                    maxModerator = t;
                if (s > maxSteam)
                    maxSteam = s;
                if (s >= 1.0) {
                    run.FailureCode = FailureBoiledThrough;
                    run.FailureRow = r;
                    run.FailureCol = c;
                    run.FailureTime = run.SimTime;
                }
            }
        }
    MaxUraniumTemperature = maxUranium;
    MinUraniumTemperature = minUranium;
    MaxModeratorTemperature = maxModerator;
    MinModeratorTemperature = minModerator;
    MaxSteamFraction = maxSteam;
    // Whatever else this generation did, its numbers cannot be trusted.
    if (outOfRange.Row >= 0) {
        run.FailureCode = FailureOutOfRange;
        run.FailureRow = outOfRange.Row;
        run.FailureCol = outOfRange.Col;
        run.FailureTime = run.SimTime;
    }
}

} // namespace lattisim
