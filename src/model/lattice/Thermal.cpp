// Heat flow between neighbours, cooling, and the derivation of temperatures with the failures
// of a run.

#include "lattice/BoilingScale.h"
#include "lattice/LatticeModel.h"
#include "text/PortableConversions.h"

#include <algorithm>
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
        return (1 - steam) * p.HeatCapacity[CellType::Moderator] +
               steam * p.HeatCapacity[CellType::Steam];
    return p.HeatCapacity[kind];
}

double LatticeModel::Conductance(CellType k, double s, CellType kn, double sn) const {
    const auto& ht = Parameters.Set.HeatTransfer; // read as [neighbour kind][cell kind]
    const double capacity = MixedCapacity(k, s);
    const double capacityN = MixedCapacity(kn, sn);
    double h;
    if (IsModeratorFamily(k) && IsModeratorFamily(kn))
        h = (1 - s) * (1 - sn) * ht[CellType::Moderator][CellType::Moderator] +
            s * sn * ht[CellType::Steam][CellType::Steam] +
            ((1 - s) * sn + (1 - sn) * s) * ht[CellType::Moderator][CellType::Steam];
    else if (IsModeratorFamily(k))
        h = (1 - s) * ht[kn][CellType::Moderator] + s * ht[kn][CellType::Steam];
    else if (IsModeratorFamily(kn))
        h = (1 - sn) * ht[CellType::Moderator][k] + sn * ht[CellType::Steam][k];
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
    if (w.ConductanceFound && std::memcmp(w.Kind.data(), w.ConductanceKinds.data(), cells) == 0 &&
        std::memcmp(&w.ConductanceTable, &KindConductance_, sizeof(KindConductance_)) == 0)
        return;
    for (int i = 0; i < cells; ++i) {
        const CellType k = w.Kind[i];
        const auto& neighbours = NeighbourIndex_.Index[i];
        for (int d = 0; d < 4; ++d) {
            // Through the lattice edge the absent side looks empty.
            const CellType kn =
                neighbours[d] == NoNeighbour ? CellType::Empty : w.Kind[neighbours[d]];
            w.PlainConductance[FlowIndex(d, i)] = KindConductance_[kn][k];
        }
    }
    std::copy_n(w.Kind.begin(), cells, w.ConductanceKinds.begin());
    w.ConductanceTable = KindConductance_;
    w.ConductanceFound = true;
}

namespace {

// The loops over flat arrays below go two cells at a time, through an inner loop of a fixed
// count of two that g++ -O2 turns into single SSE2 operations on a pair of numbers. Each number
// goes through the same operations, in the same order, as it would alone, so the bits are the
// same; a cell left over at the end goes alone.
constexpr int Lanes = 2;

// The flows of direction d from the cells lo..hi-1 towards the cells at the offset, each
// 0.5 * difference * conductance / HeatScale.
void FlowsTowards(GenerationWorkspace& w, int d, int offset, int lo, int hi, double heatScale) {
    const int base = FlowIndex(d, 0);
    auto flowOf = [&](int i) {
        return 0.5 * (w.Temperature[i] - w.Temperature[i + offset]) * w.PlainConductance[base + i] /
               heatScale;
    };
    int i = lo;
    for (; i + Lanes <= hi; i += Lanes) {
        double flows[Lanes];
        for (int k = 0; k < Lanes; ++k)
            flows[k] = flowOf(i + k);
        for (int k = 0; k < Lanes; ++k)
            w.Flow[base + i + k] = flows[k];
    }
    if (i < hi)
        w.Flow[base + i] = flowOf(i);
}

// What the cells lo..hi-1 of a row receive and send, for cells that hear from their left and
// right neighbours, and from above and below as the row's shape says. Adding the -0 of a
// neighbour that does not name the cell changes nothing, and is left out.
template <bool FromAbove, bool FromBelow>
void ExchangeAcross(GenerationWorkspace& w, int cols, int lo, int hi) {
    constexpr int Left = FlowIndex(0, 0);
    constexpr int Right = FlowIndex(1, 0);
    constexpr int Up = FlowIndex(2, 0);
    constexpr int Down = FlowIndex(3, 0);
    auto energyOf = [&](int i) {
        double e = w.NextEnergy[i];
        if constexpr (FromAbove)
            e += w.Flow[Down + i - cols];
        e += w.Flow[Right + i - 1];
        e -= w.Flow[Left + i] + w.Flow[Right + i] + w.Flow[Up + i] + w.Flow[Down + i];
        e += w.Flow[Left + i + 1];
        if constexpr (FromBelow)
            e += w.Flow[Up + i + cols];
        return e;
    };
    int i = lo;
    for (; i + Lanes <= hi; i += Lanes) {
        double energies[Lanes];
        for (int k = 0; k < Lanes; ++k)
            energies[k] = energyOf(i + k);
        for (int k = 0; k < Lanes; ++k)
            w.NextEnergy[i + k] = energies[k];
    }
    if (i < hi)
        w.NextEnergy[i] = energyOf(i);
}

} // namespace

void LatticeModel::HeatExchangePass() {
    GenerationWorkspace& w = Work_;
    const int cells = RowCount * ColCount;
    const int cols = ColCount;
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
    // each flow is found on its own as 0.5 * difference * conductance / HeatScale, in this
    // order; between plain cells the conductance is the one of their two materials. An equally
    // hot pair so sends the zero its materials give (of either sign), and for a difference
    // other than zero the flow back across a pair with a symmetric conductance comes out as the
    // negation of the flow there, as negating a difference negates each rounded product and
    // quotient after it.
    FindPlainConductances();
    const double heatScale = Parameters.Set.HeatScale;
    // Left, right, up and down, each over the cells that have a cell at that offset: a present
    // neighbour is the cell beside, above or below (see Neighbours), at the offset -1, +1, -Cols
    // or +Cols in the flat order. Those whose neighbour there is absent are found again below.
    FlowsTowards(w, 0, -1, 1, cells, heatScale);
    FlowsTowards(w, 1, 1, 0, cells - 1, heatScale);
    FlowsTowards(w, 2, -cols, cols, cells, heatScale);
    FlowsTowards(w, 3, cols, 0, cells - cols, heatScale);
    // Through the lattice edge a cell exchanges with a copy of itself: a difference of t - t.
    for (int k = 0; k < NeighbourIndex_.AbsentFlowCount; ++k) {
        const int flow = NeighbourIndex_.AbsentFlow[k];
        const double t = w.Temperature[NeighbourIndex_.AbsentFlowCell[k]];
        w.Flow[flow] = 0.5 * (t - t) * w.PlainConductance[flow] / heatScale;
    }
    // A pair with steam content mixes its conductance by the steam fractions.
    if (!w.AllPlain)
        for (int i = 0; i < cells; ++i)
            FindMixedFlows(i);
    // Then each heat content takes its flows in the order the cells were visited one after the
    // other: from the neighbour above, from the left, its own four away, from the right, from
    // below. A neighbour that does not name this cell adds -0, which changes nothing.
    auto exchangeCell = [&w, this](int i) {
        const auto& incoming = NeighbourIndex_.Incoming[i];
        double e = w.NextEnergy[i];
        e += w.Flow[incoming[0]];
        e += w.Flow[incoming[1]];
        e -= w.Flow[FlowIndex(0, i)] + w.Flow[FlowIndex(1, i)] + w.Flow[FlowIndex(2, i)] +
             w.Flow[FlowIndex(3, i)];
        e += w.Flow[incoming[2]];
        e += w.Flow[incoming[3]];
        w.NextEnergy[i] = e;
    };
    for (int r = 0; r < RowCount; ++r) {
        const int first = r * cols;
        const int last = first + cols - 1;
        const int shape = NeighbourIndex_.RowShape[r];
        if (shape == NeighbourTable::RowIrregular) {
            for (int i = first; i <= last; ++i)
                exchangeCell(i);
            continue;
        }
        exchangeCell(first);
        switch (shape) {
        case 0:
            ExchangeAcross<false, false>(w, cols, first + 1, last);
            break;
        case NeighbourTable::RowFromBelow:
            ExchangeAcross<false, true>(w, cols, first + 1, last);
            break;
        default:
            ExchangeAcross<true, true>(w, cols, first + 1, last);
        }
        exchangeCell(last);
    }
}

void LatticeModel::FindMixedFlows(int cell) {
    GenerationWorkspace& w = Work_;
    const auto& neighbours = NeighbourIndex_.Index[cell];
    const auto& peers = NeighbourIndex_.PeerOrSelf[cell];
    const bool plain = IsPlain(w.Kind[cell], w.Steam[cell]);
    for (int d = 0; d < 4; ++d) {
        const bool absent = neighbours[d] == NoNeighbour;
        const int other = peers[d];
        if (plain && (absent || IsPlain(w.Kind[other], w.Steam[other])))
            continue;
        const CellType kn = absent ? CellType::Empty : w.Kind[other];
        const double difference = w.Temperature[cell] - w.Temperature[other];
        w.Flow[FlowIndex(d, cell)] =
            0.5 * difference *
            Conductance(w.Kind[cell], w.Steam[cell], kn, absent ? 0 : w.Steam[other]) /
            Parameters.Set.HeatScale;
    }
}

[[gnu::always_inline]] inline LatticeModel::CooledState
LatticeModel::CoolAndRead(CellType kind, double e, const BoilingScale& boiling) const {
    CooledState cooled;
    // Cooling pulls moderator, steam and empty cells towards the heat content of 20 degrees
    // (of liquid moderator for the moderator family); the target is in the tables.
    cooled.Cooled = IsModeratorFamily(kind) || kind == CellType::Empty;
    cooled.Energy = e;
    if (cooled.Cooled) {
        cooled.Energy = CoolingKeep_ * e + CoolingTarget_[kind];
        cooled.Removed = e - cooled.Energy;
    }
    if (IsModeratorFamily(kind)) {
        // What StateFromEnergy computes in the moderator family.
        const BoilingReading reading = boiling.Read(cooled.Energy);
        cooled.State = {reading.Temperature, reading.SteamFraction, reading.Kind};
    } else {
        // What StateFromEnergy computes outside the moderator family.
        cooled.State = {cooled.Energy * Parameters.Set.HeatScale / ReadingCapacity_[kind], 0, kind};
    }
    return cooled;
}

void LatticeModel::CoolingAndStatePass(RunState& run) {
    GenerationWorkspace& w = Work_;
    // The sums, extremes and failures are kept in locals: the compiler cannot tell them from
    // the numbers of the workspace and the lattices, and would store them after every cell.
    double removed = 0;
    double maxUranium = 0;
    double minUranium = UraniumMinimumSearchStart;
    double maxModerator = 0;
    double minModerator = CoolantTemperature;
    double maxSteam = 0;
    CellPos outOfRange{-1, 0};
    int failureCode = 0;
    CellPos failure{-1, 0};
    // The same material and heat content always come to the same, and cells at rest come in
    // runs that are alike: the last result is kept.
    CellType lastKind = NoCellType;
    std::uint64_t lastEnergy = 0;
    CooledState cooled;
    const BoilingScale boiling(Parameters.Set);
    const int cols = ColCount;
    for (int r = 0, i = 0; r < RowCount; ++r)
        for (int c = 0; c < cols; ++c, ++i) {
            // The next lattice's own material decides how the cell is cooled and read.
            const CellType nextKind = w.NextKind[i];
            const std::uint64_t energy = BitCast<std::uint64_t>(w.NextEnergy[i]);
            if (nextKind != lastKind || energy != lastEnergy) {
                cooled = CoolAndRead(nextKind, w.NextEnergy[i], boiling);
                lastKind = nextKind;
                lastEnergy = energy;
            }
            // The sum starts at +0 and so is never -0: adding the +0 of a cell that is not
            // cooled changes nothing, and neither does adding a zero of either sign.
            removed += cooled.Removed;
            const double fast = w.NextFast[i];
            const double slow = w.NextSlow[i];
            const double t = cooled.State.Temperature;
            const double s = cooled.State.SteamFraction;
            // The cell's new state, into both lattices (an undone generation restores them).
            for (Cell* cell : {&CoreLattice[r][c], &NextLattice[r][c]}) {
                cell->Kind = cooled.State.Kind;
                cell->FastCount = fast;
                cell->SlowCount = slow;
                cell->Energy = cooled.Energy;
                cell->Temperature = t;
                cell->SteamFraction = s;
            }
            // Numbers out of range are reported at the first cell that holds one. The sum of
            // the four magnitudes is at least each of them, and NaN when one is: where it is
            // within the range, so is each number, and nothing more needs testing.
            if (!(std::abs(fast) + std::abs(slow) + std::abs(cooled.Energy) + std::abs(t) <=
                  NumberRangeLimit) &&
                outOfRange.Row < 0 &&
                !(InRange(fast) & InRange(slow) & InRange(cooled.Energy) & InRange(t)))
                outOfRange = {r, c};
            // A later failing cell overwrites an earlier one: the report names the last.
            const CellType k = w.Kind[i]; // the material when the generation began
            if (k == CellType::Uranium) {
                if (t < minUranium)
                    minUranium = t;
                if (t > maxUranium)
                    maxUranium = t;
                if (t > MeltingLimit) {
                    failureCode = FailureMelting;
                    failure = {r, c};
                }
            } else if (IsModeratorFamily(k)) {
                if (t < minModerator)
                    minModerator = t;
                if (t > maxModerator)
                    maxModerator = t;
                if (s > maxSteam)
                    maxSteam = s;
                if (s >= 1.0) {
                    failureCode = FailureBoiledThrough;
                    failure = {r, c};
                }
            }
        }
    run.RemovedHeat = removed;
    MaxUraniumTemperature = maxUranium;
    MinUraniumTemperature = minUranium;
    MaxModeratorTemperature = maxModerator;
    MinModeratorTemperature = minModerator;
    MaxSteamFraction = maxSteam;
    if (failureCode != 0) {
        run.FailureCode = failureCode;
        run.FailureRow = failure.Row;
        run.FailureCol = failure.Col;
        run.FailureTime = run.SimTime;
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
