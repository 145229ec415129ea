// One neutron generation. The next state is built in the workspace from the current one, so
// every cell sees its neighbours as they were when the generation began, and is written into
// both lattices at the end.

#include "lattice/LatticeModel.h"
#include "lattice/NeutronRules.h"
#include "physics/ParameterFile.h"
#include "text/PortableConversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace lattisim {

using namespace rules;

namespace {

static_assert(MovingThreshold <= MaxDrawnNeutrons, "drawn populations must fit a fate tally");
// The members of a parameter set fill exactly the bytes of its file image: the struct has no
// padding, and two sets are compared byte for byte.
static_assert(sizeof(ParameterSet) == paramrecord::Size, "a parameter set holds no padding");

bool Exists(const CellPos& pos) {
    return pos.Row >= 0;
}

} // namespace

// The statistics a generation computes, which an undone generation puts back.
constexpr double LatticeModel::*GenerationStatistics[] = {
    &LatticeModel::FissionHeat,
    &LatticeModel::MaxUraniumTemperature,
    &LatticeModel::MinUraniumTemperature,
    &LatticeModel::MaxModeratorTemperature,
    &LatticeModel::MinModeratorTemperature,
    &LatticeModel::MaxSteamFraction,
    &LatticeModel::FastLeak,
    &LatticeModel::SlowLeak,
    &LatticeModel::SourceEmitted,
    &LatticeModel::FastDetected,
    &LatticeModel::SlowDetected,
    &LatticeModel::DetectedTotal,
};

bool LatticeModel::GenerationStep(RunState& run, RandomGenerator& random) {
    // An unacknowledged failure refuses every further generation.
    if (run.FailureCode != 0)
        return false;
    // What a generation writes besides the lattice, kept to undo a generation out of range.
    std::array<double, std::size(GenerationStatistics)> before{};
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = this->*GenerationStatistics[i];
    const double removedBefore = run.RemovedHeat;

    PrepareGeneration();
    DetectedTotal = 0;
    NeutronPass(random);
    HeatExchangePass();
    CoolingAndStatePass(run);

    if (run.FailureCode == FailureOutOfRange) {
        // Nothing out of range is ever shown, saved or recorded: the generation is undone.
        for (std::size_t i = 0; i < before.size(); ++i)
            this->*GenerationStatistics[i] = before[i];
        run.RemovedHeat = removedBefore;
        UndoGeneration();
        return false;
    }
    // The failed generation is still completed and shown; the caller stops the run.
    return run.FailureCode == 0;
}

LatticeModel::RowProbabilityTable LatticeModel::RowProbabilities() const {
    const ParameterSet& p = Parameters.Set;
    RowProbabilityTable rows{};
    for (int k = 0; k < CellTypeCount; ++k)
        for (int o = 0; o < OutcomeCount; ++o) {
            rows[1][k][o] = p.FastProb[k][o] / ProbabilityUnit;
            rows[0][k][o] = p.SlowProb[k][o] / ProbabilityUnit;
        }
    return rows;
}

void LatticeModel::PrepareGeneration() {
    if (!TablesBuilt_ || std::memcmp(&TablesFor_, &Parameters.Set, sizeof(ParameterSet)) != 0)
        BuildTables();
    if (NeighbourIndex_.Rows != RowCount || NeighbourIndex_.Cols != ColCount)
        BuildNeighbourTable();
    LoadWorkspace();
}

void LatticeModel::BuildTables() {
    const ParameterSet& p = Parameters.Set;
    RowProbability_ = RowProbabilities();
    // Whether two equally hot cells of any pair of materials exchange a flow of +0 (at a
    // difference of +0), as they do for conductances of at least 0.
    EvenFlowsArePlusZero_ = true;
    for (CellType kn : AllMaterials)
        for (CellType k : AllMaterials) {
            const double conductance = Conductance(k, 0, kn, 0);
            KindConductance_[kn][k] = conductance;
            const double evenFlow = 0.5 * 0.0 * conductance / p.HeatScale;
            if (BitCast<std::uint64_t>(evenFlow) != 0)
                EvenFlowsArePlusZero_ = false;
        }
    for (int fast = 0; fast < 2; ++fast)
        for (int k = 0; k < CellTypeCount; ++k) {
            const auto& row = RowProbability_[fast][k];
            DrawBounds_[fast][k] =
                FateBounds(WeightsOfFates(row[Outcome::Fission], row[Outcome::Absorb],
                                          row[Outcome::SlowDown], row[Outcome::Pass]));
            DrawLookup_[fast][k] = FateLookup(DrawBounds_[fast][k]);
        }
    YieldWhole_ = std::trunc(p.FissionNeutronCount);
    YieldFraction_ = p.FissionNeutronCount - YieldWhole_;
    YieldIsPlain_ = YieldWhole_ >= 0 && !std::signbit(YieldWhole_);
    TallyYieldsFit_ = YieldIsPlain_ && MaxDrawnNeutrons * (YieldWhole_ + 1) <= ExactWholeLimit;
    // A heat content is read with the material's capacity, or with 1 where that is not above
    // 0 (see StateFromEnergy).
    for (int k = 0; k < CellTypeCount; ++k)
        ReadingCapacity_[k] = p.HeatCapacity[k] > 0 ? p.HeatCapacity[k] : 1.0;
    // Cooling pulls moderator, steam and empty cells towards the heat content of 20 degrees (of
    // liquid moderator for the moderator family); other materials are not cooled.
    CoolingKeep_ = 1 - p.CoolingFactor;
    CoolingTarget_ = {};
    for (CellType k : {CellType::Empty, CellType::Moderator, CellType::Steam}) {
        const double capacity = k == CellType::Empty ? p.HeatCapacity[CellType::Empty]
                                                     : p.HeatCapacity[CellType::Moderator];
        CoolingTarget_[k] = p.CoolingFactor * CoolantTemperature * capacity / p.HeatScale;
    }
    TablesFor_ = p;
    TablesBuilt_ = true;
}

void LatticeModel::BuildNeighbourTable() {
    ++NeighbourTableBuilds_;
    // The flat indices change with the size: the conductances per cell are found again.
    Work_.ConductanceFound = false;
    NeighbourIndex_.Rows = RowCount;
    NeighbourIndex_.Cols = ColCount;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            const auto i = static_cast<std::int16_t>(r * ColCount + c);
            const std::array<CellPos, 4> neighbours = Neighbours({r, c});
            for (int d = 0; d < 4; ++d) {
                const auto index =
                    static_cast<std::int16_t>(neighbours[d].Row * ColCount + neighbours[d].Col);
                NeighbourIndex_.Index[i][d] = Exists(neighbours[d]) ? index : NoNeighbour;
                NeighbourIndex_.PeerOrSelf[i][d] = Exists(neighbours[d]) ? index : i;
            }
            NeighbourIndex_.AllPresent[i] = Exists(neighbours[0]) && Exists(neighbours[1]) &&
                                            Exists(neighbours[2]) && Exists(neighbours[3]);
            // From above, left, right, below: the neighbour's direction towards this cell.
            constexpr std::array<int, 4> IncomingFrom = {2, 0, 1, 3};
            for (int k = 0; k < 4; ++k) {
                const int from = IncomingFrom[k];
                const CellPos n{r + (from == 2   ? -1
                                     : from == 3 ? 1
                                                 : 0),
                                c + (from == 0   ? -1
                                     : from == 1 ? 1
                                                 : 0)};
                const bool inside =
                    n.Row >= 0 && n.Row < RowCount && n.Col >= 0 && n.Col < ColCount;
                NeighbourIndex_.Incoming[i][k] =
                    inside && Neighbours(n)[Opposite(from)] == CellPos{r, c}
                        ? static_cast<std::int16_t>(
                              FlowIndex(Opposite(from), n.Row * ColCount + n.Col))
                        : NeighbourTable::NoFlow;
            }
            const auto& incoming = NeighbourIndex_.Incoming[i];
            NeighbourIndex_.Receives[i] =
                std::any_of(incoming.begin(), incoming.end(),
                            [](std::int16_t from) { return from != NeighbourTable::NoFlow; });
        }
    int absent = 0;
    for (int d = 0; d < 4; ++d)
        for (int i = 0; i < RowCount * ColCount; ++i)
            if (NeighbourIndex_.Index[i][d] == NoNeighbour) {
                NeighbourIndex_.AbsentFlow[absent] = static_cast<std::int16_t>(FlowIndex(d, i));
                NeighbourIndex_.AbsentFlowCell[absent++] = static_cast<std::int16_t>(i);
            }
    NeighbourIndex_.AbsentFlowCount = absent;
    for (int r = 0; r < RowCount; ++r) {
        // The shape of a row is that of its second cell, if every cell between the first and
        // the last column shares it.
        auto shapeOf = [&](int c) -> int {
            const int i = r * ColCount + c;
            const auto& incoming = NeighbourIndex_.Incoming[i];
            const bool fromAbove = incoming[0] != NeighbourTable::NoFlow;
            const bool fromBelow = incoming[3] != NeighbourTable::NoFlow;
            const bool regular = incoming[1] == FlowIndex(1, i - 1) &&
                                 incoming[2] == FlowIndex(0, i + 1) &&
                                 (!fromAbove || incoming[0] == FlowIndex(3, i - ColCount)) &&
                                 (!fromBelow || incoming[3] == FlowIndex(2, i + ColCount));
            // A row that hears from above hears from below too (only the last row hears from
            // neither, and the first from below alone); any other row goes cell by cell.
            if (!regular || (fromAbove && !fromBelow))
                return NeighbourTable::RowIrregular;
            return (fromAbove ? NeighbourTable::RowFromAbove : 0) |
                   (fromBelow ? NeighbourTable::RowFromBelow : 0);
        };
        int shape = ColCount >= 3 ? shapeOf(1) : NeighbourTable::RowIrregular;
        for (int c = 2; c < ColCount - 1; ++c)
            if (shapeOf(c) != shape)
                shape = NeighbourTable::RowIrregular;
        NeighbourIndex_.RowShape[r] = static_cast<std::uint8_t>(shape);
    }
}

void LatticeModel::LoadWorkspace() {
    GenerationWorkspace& w = Work_;
    bool allPlain = true;
    bool sameTemperature = true;
    const double first = CoreLattice[0][0].Temperature;
    const std::uint64_t firstBits = BitCast<std::uint64_t>(first);
    int active = 0;
    for (int d = 0; d < 4; ++d)
        w.Flow[NeighbourTable::NoFlow + d] = -0.0;
    for (int r = 0, i = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c, ++i) {
            // Read once into locals: the compiler cannot tell the cell from the workspace, and
            // would read it again after each store.
            const Cell& cell = CoreLattice[r][c];
            const CellType kind = cell.Kind;
            const double fast = cell.FastCount;
            const double slow = cell.SlowCount;
            const double energy = cell.Energy;
            const double temperature = cell.Temperature;
            const double steam = cell.SteamFraction;
            w.Kind[i] = kind;
            w.Fast[i] = fast;
            w.Slow[i] = slow;
            w.Energy[i] = energy;
            w.Temperature[i] = temperature;
            w.Steam[i] = steam;
            allPlain &= IsPlain(kind, steam);
            sameTemperature &= BitCast<std::uint64_t>(temperature) == firstBits;
            w.NextKind[i] = NextLattice[r][c].Kind;
            w.NextFast[i] = 0;
            w.NextSlow[i] = 0;
            w.NextEnergy[i] = energy;
            // Most cells of a lattice hold no neutron: nothing to move, draw or deposit. Every
            // cell is written at the end of the list, which only grows past those that hold some.
            w.Active[active] = static_cast<std::int16_t>(i);
            active += kind == CellType::Source || !Vanishes(fast) || !Vanishes(slow);
        }
    w.ActiveCount = active;
    w.AllPlain = allPlain;
    // One finite temperature throughout (t - t is +0 only for a finite t), no steam.
    w.AllAtRest = allPlain && sameTemperature && first - first == 0;
}

void LatticeModel::UndoGeneration() {
    const GenerationWorkspace& w = Work_;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            const int i = r * ColCount + c;
            Cell& core = CoreLattice[r][c];
            core.Kind = w.Kind[i];
            core.FastCount = w.Fast[i];
            core.SlowCount = w.Slow[i];
            core.Energy = w.Energy[i];
            core.Temperature = w.Temperature[i];
            core.SteamFraction = w.Steam[i];
            NextLattice[r][c] = core;
        }
}

LatticeModel::Probabilities
LatticeModel::OutcomeProbabilities(const Cell& cell, bool fast,
                                   const RowProbabilityTable& rowTable) const {
    return OutcomeProbabilities(cell.Kind, cell.Temperature, cell.SteamFraction, fast, rowTable);
}

LatticeModel::Probabilities
LatticeModel::OutcomeProbabilities(CellType kind, double temperature, double steam, bool fast,
                                   const RowProbabilityTable& rowTable) const {
    const ProbTable& table = fast ? Parameters.Set.FastProb : Parameters.Set.SlowProb;
    const auto& rows = rowTable[fast];
    Probabilities p;
    switch (kind) {
    case CellType::Empty:
    case CellType::Uranium:
    case CellType::Absorber:
    case CellType::Source:
    case CellType::Detector:
        p = {rows[kind][Outcome::Pass], rows[kind][Outcome::Fission], rows[kind][Outcome::Absorb],
             rows[kind][Outcome::SlowDown]};
        break;
    case CellType::Moderator:
        p = {rows[CellType::Moderator][Outcome::Pass], rows[CellType::Moderator][Outcome::Fission],
             rows[CellType::Moderator][Outcome::Absorb],
             rows[CellType::Moderator][Outcome::SlowDown]};
        // A hot moderator slows neutron down less.
        if (TemperatureFeedback)
            p.SlowDown = HotModeratorSlowDown(p.SlowDown, temperature);
        break;
    case CellType::Steam: {
        // The moderator and steam rows mixed by the steam content.
        const double s = steam;
        auto mix = [&](Outcome o) {
            return (1 - s) * table[CellType::Moderator][o] / ProbabilityUnit +
                   s * table[CellType::Steam][o] / ProbabilityUnit;
        };
        p = {mix(Outcome::Pass), mix(Outcome::Fission), mix(Outcome::Absorb),
             mix(Outcome::SlowDown)};
        if (TemperatureFeedback)
            p.SlowDown = SteamSlowDown(p.SlowDown, temperature);
        break;
    }
    default:
        p = {0, 0, 0, 0};
    }
    return p;
}

double LatticeModel::OutcomeProbability(const CellPos& pos, bool fast, Outcome outcome) const {
    const Probabilities p = OutcomeProbabilities(At(CoreLattice, pos), fast, RowProbabilities());
    switch (outcome) {
    case Outcome::Pass:
        return p.Pass;
    case Outcome::Fission:
        return p.Fission;
    case Outcome::Absorb:
        return p.Absorb;
    case Outcome::SlowDown:
        return p.SlowDown;
    }
    return 0;
}

double LatticeModel::EdgeLeak(const std::array<CellPos, 4>& neighbours, int d, bool fast,
                              double start, double moving) const {
    const CellPos opposite = neighbours[Opposite(d)];
    // With the pitch limited to 20..60 the lattice always has an opposite neighbour; a line
    // of a single cell would have none, and then nothing leaks on that side.
    if (!Exists(opposite))
        return 0;
    return EdgeLeakShare(start, CellPopulation(opposite, fast), moving);
}

} // namespace lattisim
