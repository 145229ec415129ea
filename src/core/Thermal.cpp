// Heat flow between neighbours, cooling, and the derivation of temperatures with the failures
// of a run.

#include "core/LatticeModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

void LatticeModel::FindPlainConductances() {
    GenerationWorkspace& w = Work_;
    const int cells = RowCount * ColCount;
    // Materials change rarely (a moderator that boils, an edit), the parameters more rarely:
    // most generations find the conductances of the last one.
    if (w.ConductanceFound &&
        std::equal(w.Kind.begin(), w.Kind.begin() + cells, w.ConductanceKinds.begin()) &&
        std::memcmp(&w.ConductanceTable, &KindConductance_, sizeof(KindConductance_)) == 0)
        return;
    for (int i = 0; i < cells; ++i) {
        const CellType k = w.Kind[i];
        const auto& neighbours = NeighbourIndex_.Index[i];
        for (int d = 0; d < 4; ++d) {
            // Through the lattice edge the absent side looks empty.
            const CellType kn = neighbours[d] == NoNeighbour ? ctEmpty : w.Kind[neighbours[d]];
            w.PlainConductance[4 * i + d] = KindConductance_[kn][k];
        }
    }
    std::copy_n(w.Kind.begin(), cells, w.ConductanceKinds.begin());
    w.ConductanceTable = KindConductance_;
    w.ConductanceFound = true;
}

void LatticeModel::HeatExchangePass() {
    GenerationWorkspace& w = Work_;
    const int cells = RowCount * ColCount;
    if (EvenFlowsArePlusZero_ && w.AllAtRest) {
        // Every cell as hot as its neighbours sends four flows of +0 (t - t is +0 for a finite
        // t, and the even flows are +0): a heat content that receives one, and was -0, becomes
        // +0, and nothing else changes.
        for (int i = 0; i < cells; ++i)
            if (NeighbourIndex_.Receives[i])
                w.NextEnergy[i] += 0.0;
        return;
    }
    // The flows first, every cell's towards its four neighbours: no flow waits for another
    // cell's heat content. Each pair is visited from both sides, each visit carrying half, and
    // through the lattice edge a cell exchanges with a copy of itself (a difference of t - t).
    // Every flow is 0.5 * difference * conductance / HeatScale in this order. Between plain
    // cells the conductance is the one of the two materials, and this one formula also gives
    // what an equally hot pair sends (the even flow of its materials, the zero's sign
    // included) and, for a pair with a symmetric conductance, the negation of the flow the
    // other way (negating the difference negates each rounded product and quotient).
    FindPlainConductances();
    const double heatScale = Parameters.Set.HeatScale;
    const double* conductance = w.PlainConductance.data();
    const double* temperature = w.Temperature.data();
    double* flow = w.Flow.data();
    for (int i = 0; i < cells; ++i) {
        const double t = temperature[i];
        const auto& peers = NeighbourIndex_.PeerOrSelf[i];
        for (int d = 0; d < 4; ++d)
            flow[4 * i + d] =
                0.5 * (t - temperature[peers[d]]) * conductance[4 * i + d] / heatScale;
    }
    // A pair with steam content mixes its conductance by the steam fractions.
    if (!w.AllPlain)
        for (int i = 0; i < cells; ++i)
            FindMixedFlows(i);
    // Then each heat content takes its flows in the order the cells were visited one after the
    // other: from the neighbour above, from the left, its own four away, from the right, from
    // below. A neighbour that does not name this cell adds -0, which changes nothing.
    for (int i = 0; i < cells; ++i) {
        const auto& incoming = NeighbourIndex_.Incoming[i];
        const double* own = &flow[4 * i];
        double e = w.NextEnergy[i];
        e += flow[incoming[0]];
        e += flow[incoming[1]];
        e -= own[0] + own[1] + own[2] + own[3];
        e += flow[incoming[2]];
        e += flow[incoming[3]];
        w.NextEnergy[i] = e;
    }
}

void LatticeModel::FindMixedFlows(int cell) {
    GenerationWorkspace& w = Work_;
    const auto& neighbours = NeighbourIndex_.Index[cell];
    const auto& peers = NeighbourIndex_.PeerOrSelf[cell];
    const bool plain = w.Plain[cell];
    for (int d = 0; d < 4; ++d) {
        const bool absent = neighbours[d] == NoNeighbour;
        const int other = peers[d];
        if (plain && (absent || w.Plain[other]))
            continue;
        const CellType kn = absent ? ctEmpty : w.Kind[other];
        const double difference = w.Temperature[cell] - w.Temperature[other];
        w.Flow[4 * cell + d] =
            0.5 * difference *
            Conductance(w.Kind[cell], w.Steam[cell], kn, absent ? 0 : w.Steam[other]) /
            Parameters.Set.HeatScale;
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
