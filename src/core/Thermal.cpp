// Heat flow between neighbours, cooling, and the derivation of temperatures with the failures
// of a run.

#include "core/LatticeModel.h"
#include "core/NeutronRules.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lattisim {

using rules::Opposite;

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
    // The flows first, every cell's towards its four neighbours: no flow waits for another
    // cell's heat content. A cell as hot as its neighbours sends four flows of +0; when all
    // cells are, no flow needs to be found.
    bool allAtRest = EvenFlowsArePlusZero_ && w.AllAtRest;
    if (!allAtRest) {
        allAtRest = EvenFlowsArePlusZero_;
        for (int i = 0; i < cells; ++i) {
            if (EvenFlowsArePlusZero_ && AtRest(i)) {
                std::fill_n(&w.Flow[4 * i], 4, 0.0);
            } else {
                FindFlows(i);
                allAtRest = false;
            }
        }
    }
    if (allAtRest) {
        // Only zeros: a heat content that receives one, and was -0, becomes +0.
        for (int i = 0; i < cells; ++i)
            if (NeighbourIndex_.Receives[i])
                w.NextEnergy[i] += 0.0;
        return;
    }
    // Then each heat content takes its flows in the order the cells were visited one after the
    // other: from the neighbour above, from the left, its own four away, from the right, from
    // below. A neighbour that does not name this cell adds -0, which changes nothing.
    const auto& flows = w.Flow;
    for (int i = 0; i < cells; ++i) {
        const auto& incoming = NeighbourIndex_.Incoming[i];
        const double* own = &flows[4 * i];
        double e = w.NextEnergy[i];
        e += flows[incoming[0]];
        e += flows[incoming[1]];
        e -= own[0] + own[1] + own[2] + own[3];
        e += flows[incoming[2]];
        e += flows[incoming[3]];
        w.NextEnergy[i] = e;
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

void LatticeModel::FindFlows(int cell) {
    const double heatScale = Parameters.Set.HeatScale;
    GenerationWorkspace& w = Work_;
    const CellType k = w.Kind[cell];
    const double t = w.Temperature[cell];
    const bool plain = w.Plain[cell];
    const auto& neighbours = NeighbourIndex_.Index[cell];
    const auto& peers = NeighbourIndex_.PeerOrSelf[cell];

    double* flow = &w.Flow[4 * cell];
    for (int d = 0; d < 4; ++d) {
        // Through the lattice edge nothing flows: the absent side looks like this cell, empty.
        const bool absent = neighbours[d] == NoNeighbour;
        const int other = peers[d];
        const CellType kn = absent ? ctEmpty : w.Kind[other];
        const double difference = t - w.Temperature[other];
        // Each pair is visited from both sides, each visit carrying half.
        if (!plain || !(absent || w.Plain[other]))
            flow[d] = 0.5 * difference *
                      Conductance(k, w.Steam[cell], kn, absent ? 0 : w.Steam[other]) / heatScale;
        else if (difference == 0) // equally hot: a zero whose sign the materials fix
            flow[d] = EvenFlow_[std::signbit(difference)][kn][k];
        else if (NeighbourIndex_.ExchangedBefore[cell][d] && SymmetricConductance_[kn][k])
            // The neighbour's flow towards this cell with the sign turned: the difference
            // and so every product and quotient after it only change sign.
            flow[d] = -w.Flow[4 * other + Opposite(d)];
        else
            flow[d] = 0.5 * difference * KindConductance_[kn][k] / heatScale;
    }
}

[[gnu::always_inline]] inline LatticeModel::CooledState LatticeModel::CoolAndRead(CellType kind,
                                                                                  double e) const {
    CooledState cooled;
    // Cooling pulls moderator, steam and empty cells towards the heat content of 20 degrees
    // (of liquid moderator for the moderator family); the target is in the tables.
    cooled.Cooled = IsModeratorFamily(kind) || kind == ctEmpty;
    cooled.Energy = e;
    if (cooled.Cooled) {
        cooled.Energy = CoolingKeep_ * e + CoolingTarget_[kind];
        cooled.Removed = e - cooled.Energy;
    }
    if (IsModeratorFamily(kind)) {
        cooled.State = StateFromEnergy(kind, cooled.Energy);
    } else {
        // What StateFromEnergy computes outside the moderator family.
        cooled.State = {cooled.Energy * Parameters.Set.HeatScale / ReadingCapacity_[kind], 0, kind};
    }
    return cooled;
}

void LatticeModel::CoolingAndStatePass(RunState& run) {
    GenerationWorkspace& w = Work_;
    // The sums are kept in locals: the compiler cannot tell them from the workspace's numbers,
    // and would store them after every cell.
    double removed = 0;
    double maxUranium = 0;
    double minUranium = MeltingLimit + 1;
    double maxModerator = 0;
    double minModerator = CoolantTemperature;
    double maxSteam = 0;
    CellPos outOfRange{-1, 0};
    // The same material and heat content always come to the same, and cells at rest come in
    // runs that are alike: the last result is kept.
    CellType lastKind = NoCellType;
    std::uint64_t lastEnergy = 0;
    CooledState cooled;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            const int i = r * ColCount + c;
            // The next lattice's own material decides how the cell is cooled and read.
            const CellType nextKind = w.NextKind[i];
            const std::uint64_t energy = std::bit_cast<std::uint64_t>(w.NextEnergy[i]);
            if (nextKind != lastKind || energy != lastEnergy) {
                cooled = CoolAndRead(nextKind, w.NextEnergy[i]);
                lastKind = nextKind;
                lastEnergy = energy;
            }
            // The sum starts at +0 and so is never -0: adding +0 changes nothing.
            if (cooled.Cooled && std::bit_cast<std::uint64_t>(cooled.Removed) != 0)
                removed += cooled.Removed;
            const double t = cooled.State.Temperature;
            const double s = cooled.State.SteamFraction;
            // The cell's new state, into both lattices (an undone generation restores them).
            for (Cell* cell : {&CoreLattice[r][c], &NextLattice[r][c]}) {
                cell->Kind = cooled.State.Kind;
                cell->FastCount = w.NextFast[i];
                cell->SlowCount = w.NextSlow[i];
                cell->Energy = cooled.Energy;
                cell->Temperature = t;
                cell->SteamFraction = s;
            }
            // Numbers out of range are reported at the first cell that holds one.
            if (outOfRange.Row < 0 && !(InRange(w.NextFast[i]) & InRange(w.NextSlow[i]) &
                                        InRange(cooled.Energy) & InRange(t)))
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
    run.RemovedHeat = removed;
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
