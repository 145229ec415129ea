// One neutron generation. The next state is built in NextLattice from CoreLattice and copied
// back at the end, so every cell sees its neighbours as they were when the generation began.

#include "core/LatticeModel.h"

#include <array>
#include <cmath>
#include <iterator>

namespace lattisim {

namespace {

constexpr int Opposite(int direction) {
    return direction ^ 1;
} // left-right, up-down

// A moving neutron goes left, right, up or down, or stays: five choices of equal chance.
constexpr int MoveChoices = 5;
constexpr double MoveShare = 0.2; // the expected share of each choice, 1 / MoveChoices

// How much less a hot moderator slows neutron down, per degree above the coolant; steam counts
// its whole temperature at half that rate.
constexpr double ModeratorFeedbackPerDegree = 0.01;
constexpr double SteamFeedbackPerDegree = 0.005;

// At an even gradient a lattice edge lets through what this many neutron would leak.
constexpr double EvenGradientLeakCount = 50;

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

    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            Cell& next = NextLattice[r][c];
            next.FastCount = 0;
            next.SlowCount = 0;
            next.Energy = CoreLattice[r][c].Energy;
            next.Temperature = CoreLattice[r][c].Temperature;
        }
    FissionHeat = FastLeak = SlowLeak = SourceEmitted = FastDetected = SlowDetected =
        DetectedTotal = 0;
    PrepareGeneration();

    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            AdvanceCell({r, c}, random);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            ExchangeHeat({r, c});
    CoolingPass(run);
    StatePass(run);

    if (run.FailureCode == FailureOutOfRange) {
        // Nothing out of range is ever shown, saved or recorded: the generation is undone.
        for (std::size_t i = 0; i < before.size(); ++i)
            this->*GenerationStatistics[i] = before[i];
        run.RemovedHeat = removedBefore;
        for (int r = 0; r < RowCount; ++r)
            for (int c = 0; c < ColCount; ++c)
                NextLattice[r][c] = CoreLattice[r][c];
        return false;
    }
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            const Cell& next = NextLattice[r][c];
            Cell& core = CoreLattice[r][c];
            core.Kind = next.Kind;
            core.FastCount = next.FastCount;
            core.SlowCount = next.SlowCount;
            core.Energy = next.Energy;
            core.Temperature = next.Temperature;
            core.SteamFraction = next.SteamFraction;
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
    RowProbability_ = RowProbabilities();
    for (int kn = 0; kn < CellTypeCount; ++kn)
        for (int k = 0; k < CellTypeCount; ++k)
            KindConductance_[kn][k] =
                Conductance(static_cast<CellType>(k), 0, static_cast<CellType>(kn), 0);
}

LatticeModel::Probabilities
LatticeModel::OutcomeProbabilities(const Cell& cell, bool fast,
                                   const RowProbabilityTable& rowTable) const {
    const ProbTable& table = fast ? Parameters.Set.FastProb : Parameters.Set.SlowProb;
    const auto& rows = rowTable[fast];
    Probabilities p;
    switch (cell.Kind) {
    case ctEmpty:
    case ctUranium:
    case ctAbsorber:
    case ctSource:
    case ctDetector:
        p = {rows[cell.Kind][opPass], rows[cell.Kind][opFission], rows[cell.Kind][opAbsorb],
             rows[cell.Kind][opSlowDown]};
        break;
    case ctModerator:
        p = {rows[ctModerator][opPass], rows[ctModerator][opFission], rows[ctModerator][opAbsorb],
             rows[ctModerator][opSlowDown]};
        // A hot moderator slows neutron down less.
        if (TemperatureFeedback)
            p.SlowDown = p.SlowDown /
                         (1 + ModeratorFeedbackPerDegree * (cell.Temperature - CoolantTemperature));
        break;
    case ctSteam: {
        // The moderator and steam rows mixed by the steam content.
        const double s = cell.SteamFraction;
        auto mix = [&](Outcome o) {
            return (1 - s) * table[ctModerator][o] / ProbabilityUnit +
                   s * table[ctSteam][o] / ProbabilityUnit;
        };
        p = {mix(opPass), mix(opFission), mix(opAbsorb), mix(opSlowDown)};
        if (TemperatureFeedback)
            p.SlowDown = p.SlowDown / (1 + SteamFeedbackPerDegree * cell.Temperature);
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
    case opPass:
        return p.Pass;
    case opFission:
        return p.Fission;
    case opAbsorb:
        return p.Absorb;
    case opSlowDown:
        return p.SlowDown;
    }
    return 0;
}

namespace {

// Sends a moving group on: by expected values above the threshold, otherwise one draw of the
// MoveChoices per neutron (four directions or staying). Towards an absent neighbour the expected
// share is decided by the boundary rule, passed in as edgeShare.
template <typename EdgeShare>
void Spread(double moving, const std::array<CellPos, 4>& neighbours, double& stay,
            std::array<double, 4>& out, RandomGenerator& random, EdgeShare edgeShare) {
    if (moving > MovingThreshold) {
        for (int d = 0; d < 4; ++d)
            out[d] = Exists(neighbours[d]) ? MoveShare * moving : edgeShare(d, moving);
        stay += moving - (out[0] + out[1] + out[2] + out[3]);
        return;
    }
    const double n = std::nearbyint(moving);
    for (double i = 0; i < n; ++i) {
        const std::uint32_t direction = random.NextInt(MoveChoices);
        if (direction < out.size()) // one of the four moves
            out[direction] += 1;
        else
            stay += 1;
    }
}

// Fate of a single sampled neutron. The first seven are drawn by their weights, in this order;
// staying takes whatever the weights leave over.
enum class NeutronFate {
    Fission = 1,
    Absorption = 2,
    SlowingDown = 3,
    MoveLeft = 4, // the four moves in the order of Neighbours
    MoveRight = 5,
    MoveUp = 6,
    MoveDown = 7,
    Stay = 8,
};
constexpr int WeightedFateCount = 7;
using FateWeights = std::array<double, WeightedFateCount>;

// The direction of a move, as an index into Neighbours.
int MoveDirection(NeutronFate fate) {
    return static_cast<int>(fate) - static_cast<int>(NeutronFate::MoveLeft);
}

bool IsMove(NeutronFate fate) {
    return fate >= NeutronFate::MoveLeft && fate <= NeutronFate::MoveDown;
}

NeutronFate DrawFate(const FateWeights& weights, RandomGenerator& random) {
    const double r = random.NextReal();
    if (r == 0)
        return NeutronFate::Stay;
    double sum = 0;
    for (int k = 0; k < WeightedFateCount; ++k) {
        sum += weights[k];
        if (sum >= r)
            return static_cast<NeutronFate>(k + 1);
    }
    return NeutronFate::Stay;
}

} // namespace

namespace {
// A population that neither moves by expected values nor holds a whole neutron to draw.
bool Vanishes(double n) {
    return !(n > MovingThreshold) && !(std::nearbyint(n) > 0);
}
} // namespace

void LatticeModel::AdvanceCell(const CellPos& pos, RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    const Cell& cell = At(CoreLattice, pos);
    // Most cells of a lattice hold no neutron: nothing to move, draw or deposit.
    if (cell.Kind != ctSource && Vanishes(cell.FastCount) && Vanishes(cell.SlowCount))
        return;
    const std::array<CellPos, 4> neighbours = Neighbours(pos);
    CellFlow flow;

    if (cell.Kind == ctSource) {
        flow.FastStay = p.SourceNeutronCount;
        SourceEmitted += p.SourceNeutronCount;
    }
    // All fast work of a cell, with its draws, comes before all slow work.
    AdvancePopulation(cell, true, neighbours, flow, random);
    AdvancePopulation(cell, false, neighbours, flow, random);

    Cell& next = At(NextLattice, pos);
    next.FastCount += flow.FastStay;
    next.SlowCount += flow.SlowStay;
    next.Energy += flow.Heat;
    FissionHeat += flow.Heat;
    for (int d = 0; d < 4; ++d) {
        if (Exists(neighbours[d])) {
            Cell& target = At(NextLattice, neighbours[d]);
            target.FastCount += flow.FastOut[d];
            target.SlowCount += flow.SlowOut[d];
        } else {
            FastLeak += flow.FastOut[d];
            SlowLeak += flow.SlowOut[d];
        }
    }
}

void LatticeModel::AdvancePopulation(const Cell& cell, bool fast,
                                     const std::array<CellPos, 4>& neighbours, CellFlow& flow,
                                     RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    const double nu = p.FissionNeutronCount;
    const double n = fast ? cell.FastCount : cell.SlowCount;
    double& stay = fast ? flow.FastStay : flow.SlowStay;
    std::array<double, 4>& out = fast ? flow.FastOut : flow.SlowOut;
    double& detected = fast ? FastDetected : SlowDetected;

    if (n > MovingThreshold) {
        // Expected values; the fractional part is kept.
        const Probabilities prob = OutcomeProbabilities(cell, fast, RowProbability_);
        flow.FastStay += prob.Fission * n * nu;
        flow.Heat += prob.Fission * n * p.FissionHeat;
        double moving;
        if (fast) {
            flow.SlowStay = prob.SlowDown * n;
            moving = n - prob.Fission * n - prob.Absorb * n - prob.SlowDown * n;
        } else {
            // Slow neutron do not slow down further: that share moves on with the rest.
            moving = n - prob.Fission * n - prob.Absorb * n;
        }
        if (cell.Kind == ctDetector)
            detected += moving;
        Spread(moving, neighbours, stay, out, random,
               [&](int d, double share) { return EdgeLeak(neighbours, d, fast, n, share); });
        return;
    }

    // Neutron by neutron; a population below one half vanishes.
    const double count = std::nearbyint(n);
    if (!(count > 0))
        return;
    if (cell.Kind == ctDetector)
        detected += count;
    const Probabilities prob = OutcomeProbabilities(cell, fast, RowProbability_);
    const double move = prob.Pass / MoveChoices;
    const FateWeights weights{prob.Fission, prob.Absorb, prob.SlowDown, move, move, move, move};
    const double nuWhole = std::trunc(nu);
    const double nuFraction = nu - nuWhole;
    for (double i = 0; i < count; ++i) {
        const NeutronFate fate = DrawFate(weights, random);
        if (fate == NeutronFate::Fission) {
            // Fission makes fast neutron: the whole part of the yield, and one more with the
            // probability of its fraction.
            flow.FastStay += nuWhole;
            const double r2 = random.NextReal();
            if (nuFraction > r2)
                flow.FastStay += 1;
            flow.Heat += p.FissionHeat;
        } else if (fate == NeutronFate::SlowingDown) {
            flow.SlowStay += 1;
        } else if (IsMove(fate)) {
            out[MoveDirection(fate)] += 1;
        } else if (fate == NeutronFate::Stay) {
            stay += 1;
        }
    }
}

double LatticeModel::EdgeLeak(const std::array<CellPos, 4>& neighbours, int d, bool fast,
                              double start, double moving) const {
    // The leak through a lattice edge grows with the gradient towards the inside: 50 / R of
    // the fifth (EvenGradientLeakCount / R) when the opposite neighbour holds as many as this
    // cell, the whole fifth when it holds twice as many or more, and nothing when it holds
    // fewer.
    const CellPos opposite = neighbours[Opposite(d)];
    // With the pitch limited to 20..60 the lattice always has an opposite neighbour; a line
    // of a single cell would have none, and then nothing leaks on that side.
    if (!Exists(opposite))
        return 0;
    const double rounded = std::nearbyint(start);
    const double gradient = std::nearbyint(CellPopulation(opposite, fast) - rounded);
    if (gradient < 0)
        return 0;
    if (gradient < rounded)
        return MoveShare * moving *
               (gradient / rounded * (1 - EvenGradientLeakCount / rounded) +
                EvenGradientLeakCount / rounded);
    return MoveShare * moving;
}

} // namespace lattisim
