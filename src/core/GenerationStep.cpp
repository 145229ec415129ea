// One neutron generation. The next state is built in NextLattice from CoreLattice and copied
// back at the end, so every cell sees its neighbours as they were when the generation began.

#include "core/LatticeModel.h"

#include <cmath>

namespace lattisim {

namespace {

// Where the neutron of one cell end up in this generation.
struct CellFlow {
    double FastStay = 0;
    double SlowStay = 0;
    double Heat = 0; // fission heat
    std::array<double, 4> FastOut{};
    std::array<double, 4> SlowOut{};
};

constexpr int Opposite(int direction) { return direction ^ 1; } // left-right, up-down

bool Exists(const CellPos& pos) { return pos.Row >= 0; }

} // namespace

bool LatticeModel::GenerationStep(RunState& run, RandomGenerator& random) {
    // An unacknowledged failure refuses every further generation.
    if (run.FailureCode != 0)
        return false;

    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            Cell& next = NextLattice[r][c];
            next.FastCount = 0;
            next.SlowCount = 0;
            next.Energy = CoreLattice[r][c].Energy;
            next.Temperature = CoreLattice[r][c].Temperature;
        }
    Osszho = FastLeak = SlowLeak = SourceEmitted = FastDetected = SlowDetected = DetectedTotal = 0;

    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            AdvanceCell({r, c}, random);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            ExchangeHeat({r, c});
    CoolingPass(run);
    StatePass(run);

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

double LatticeModel::OutcomeProbability(const CellPos& pos, bool fast, Outcome outcome) const {
    const ParameterSet& p = Parameters.Set;
    const ProbTable& table = fast ? p.FastProb : p.SlowProb;
    const Cell& cell = At(CoreLattice, pos);
    switch (cell.Kind) {
    case ctEmpty:
    case ctUranium:
    case ctAbsorber:
    case ctSource:
    case ctDetector:
        return table[cell.Kind][outcome] / 10000.0;
    case ctModerator: {
        double probability = table[ctModerator][outcome] / 10000.0;
        // A hot moderator slows neutron down less.
        if (outcome == opSlowDown && TBack)
            probability = probability / (1 + 0.01 * (cell.Temperature - CoolantTemperature));
        return probability;
    }
    case ctSteam: {
        const double s = cell.SteamFraction;
        double probability = (1 - s) * table[ctModerator][outcome] / 10000.0 +
                             s * table[ctSteam][outcome] / 10000.0;
        if (outcome == opSlowDown && TBack)
            probability = probability / (1 + 0.005 * cell.Temperature);
        return probability;
    }
    }
    return 0;
}

namespace {

// Sends a moving group on: by expected values above the threshold, otherwise one draw in
// [0, 5) per neutron (four directions or staying). Towards an absent neighbour the expected
// share is decided by the boundary rule, passed in as edgeShare.
template <typename EdgeShare>
void Spread(double moving, const std::array<CellPos, 4>& neighbours, double& stay,
            std::array<double, 4>& out, RandomGenerator& random, EdgeShare edgeShare) {
    if (moving > MovingThreshold) {
        for (int d = 0; d < 4; ++d)
            out[d] = Exists(neighbours[d]) ? 0.2 * moving : edgeShare(d, moving);
        stay += moving - (out[0] + out[1] + out[2] + out[3]);
        return;
    }
    const double n = std::nearbyint(moving);
    for (double i = 0; i < n; ++i) {
        const std::uint32_t direction = random.NextInt(5);
        if (direction < 4)
            out[direction] += 1;
        else
            stay += 1;
    }
}

// Fate of a single sampled neutron: 1 fission, 2 absorption, 3 slowing down, 4..7 a move
// left, right, up, down, 8 staying.
int DrawFate(const std::array<double, 7>& weights, RandomGenerator& random) {
    const double r = random.NextReal();
    if (r == 0)
        return 8;
    double sum = 0;
    for (int k = 0; k < 7; ++k) {
        sum += weights[k];
        if (sum >= r)
            return k + 1;
    }
    return 8;
}

} // namespace

void LatticeModel::AdvanceCell(const CellPos& pos, RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    const Cell& cell = At(CoreLattice, pos);
    const std::array<CellPos, 4> neighbours = Neighbours(pos);
    const double nu = p.FissionNeutronCount;
    const double nuWhole = std::trunc(nu);
    const double nuFraction = nu - nuWhole;
    CellFlow flow;

    if (cell.Kind == ctSource) {
        flow.FastStay = p.SourceNeutronCount;
        SourceEmitted += p.SourceNeutronCount;
    }
    const double n = cell.FastCount;
    const double m = cell.SlowCount;

    // Leak through a lattice edge: grows with the gradient towards the inside, from 50 / R of
    // the fifth when the opposite neighbour holds as many as this cell to the whole fifth when
    // it holds twice as many, and nothing when it holds fewer.
    auto edgeShare = [&](bool fast, double start) {
        const double rounded = std::nearbyint(start);
        return [&, fast, rounded](int d, double moving) -> double {
            const CellPos opposite = neighbours[Opposite(d)];
            // With the pitch limited to 20..60 the lattice always has an opposite neighbour;
            // a line of a single cell would have none, and then nothing leaks on that side.
            if (!Exists(opposite))
                return 0;
            const double x = CellPopulation(opposite, fast);
            const double gradient = std::nearbyint(x - rounded);
            if (gradient < 0)
                return 0;
            if (gradient < rounded)
                return 0.2 * moving * (gradient / rounded * (1 - 50 / rounded) + 50 / rounded);
            return 0.2 * moving;
        };
    };

    // The fate of sampled neutron: the weights of fission, absorption, slowing down and the
    // four moves; whatever they leave over stays in the cell.
    auto weights = [](double pF, double pA, double pS, double pP) {
        const double move = pP / 5;
        return std::array<double, 7>{pF, pA, pS, move, move, move, move};
    };
    auto sampledFission = [&] {
        flow.FastStay += nuWhole;
        const double r2 = random.NextReal();
        if (nuFraction > r2)
            flow.FastStay += 1;
        flow.Heat += p.FissionHeat;
    };

    // Fast neutron.
    {
        const double pF = OutcomeProbability(pos, true, opFission);
        const double pA = OutcomeProbability(pos, true, opAbsorb);
        const double pS = OutcomeProbability(pos, true, opSlowDown);
        const double pP = OutcomeProbability(pos, true, opPass);
        if (n > MovingThreshold) {
            flow.FastStay += pF * n * nu;
            flow.Heat += pF * n * p.FissionHeat;
            flow.SlowStay = pS * n;
            const double moving = n - pF * n - pA * n - pS * n;
            if (cell.Kind == ctDetector)
                FastDetected += moving;
            Spread(moving, neighbours, flow.FastStay, flow.FastOut, random, edgeShare(true, n));
        } else {
            // A population below one half vanishes.
            const double count = std::nearbyint(n);
            if (count > 0) {
                if (cell.Kind == ctDetector)
                    FastDetected += count;
                const std::array<double, 7> w = weights(pF, pA, pS, pP);
                for (double i = 0; i < count; ++i) {
                    const int fate = DrawFate(w, random);
                    if (fate == 1)
                        sampledFission();
                    else if (fate == 3)
                        flow.SlowStay += 1;
                    else if (fate >= 4 && fate <= 7)
                        flow.FastOut[fate - 4] += 1;
                    else if (fate == 8)
                        flow.FastStay += 1;
                }
            }
        }
    }

    // Slow neutron: fission makes fast ones; slowing down plays no part.
    {
        const double pF = OutcomeProbability(pos, false, opFission);
        const double pA = OutcomeProbability(pos, false, opAbsorb);
        const double pS = OutcomeProbability(pos, false, opSlowDown);
        const double pP = OutcomeProbability(pos, false, opPass);
        if (m > MovingThreshold) {
            flow.FastStay += pF * m * nu;
            flow.Heat += pF * m * p.FissionHeat;
            const double moving = m - pF * m - pA * m;
            if (cell.Kind == ctDetector)
                SlowDetected += moving;
            Spread(moving, neighbours, flow.SlowStay, flow.SlowOut, random, edgeShare(false, m));
        } else {
            const double count = std::nearbyint(m);
            if (count > 0) {
                if (cell.Kind == ctDetector)
                    SlowDetected += count;
                const std::array<double, 7> w = weights(pF, pA, pS, pP);
                for (double i = 0; i < count; ++i) {
                    const int fate = DrawFate(w, random);
                    if (fate == 1)
                        sampledFission();
                    else if (fate == 3 || fate == 8)
                        flow.SlowStay += 1;
                    else if (fate >= 4 && fate <= 7)
                        flow.SlowOut[fate - 4] += 1;
                }
            }
        }
    }

    Cell& next = At(NextLattice, pos);
    next.FastCount += flow.FastStay;
    next.SlowCount += flow.SlowStay;
    next.Energy += flow.Heat;
    Osszho += flow.Heat;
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

} // namespace lattisim
