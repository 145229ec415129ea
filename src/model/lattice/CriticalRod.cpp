#include "lattice/CriticalRod.h"

#include "lattice/NeutronRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lattisim {

using rules::ExpectedFates;
using rules::ExpectedOf;
using rules::MoveShare;

namespace {

bool Exists(const CellPos& pos) {
    return pos.Row >= 0;
}

// The mean of count values from first on.
double Mean(const std::vector<double>& values, std::size_t first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += values[i];
    return sum / static_cast<double>(count);
}

// e + p * (r - e) / 100, rounded half to even and stored modulo 2^16: the rule of
// PhysicsParameters::SetRodPosition, with p not necessarily whole.
std::uint16_t Blend(std::uint16_t e, std::uint16_t r, double p) {
    const int difference = static_cast<int>(r) - static_cast<int>(e);
    const double value = e + difference / 100.0 * p;
    return static_cast<std::uint16_t>(static_cast<long long>(std::nearbyint(value)));
}

} // namespace

void SetFractionalRodPosition(PhysicsParameters& parameters, double position) {
    ParameterSet& set = parameters.Set;
    set.RodPosition = static_cast<std::int32_t>(std::nearbyint(position));
    for (int k = 0; k < OutcomeCount; ++k) {
        set.SlowProb[CellType::Absorber][k] =
            Blend(set.SlowProb[CellType::Empty][k], set.RodSlowProb[k], position);
        set.FastProb[CellType::Absorber][k] =
            Blend(set.FastProb[CellType::Empty][k], set.RodFastProb[k], position);
    }
}

GrowthIteration::GrowthIteration(const LatticeModel& model)
    : Pile_(std::make_unique<LatticeModel>(model)) {
    LatticeModel& pile = *Pile_;
    // Cold: the probabilities do not follow the temperatures.
    pile.TemperatureFeedback = false;
    int fuelCells = 0;
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c)
            fuelCells += pile.CellKind({r, c}) == CellType::Uranium;
    // The start: the neutron of a working pile sit in its fuel. Without fuel they fill the
    // drawn lattice evenly.
    const int drawnCells = (pile.RowCount - 1) * (pile.ColCount - 1);
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c) {
            const bool drawn = r < pile.RowCount - 1 && c < pile.ColCount - 1;
            const bool start = fuelCells > 0 ? pile.CellKind({r, c}) == CellType::Uranium : drawn;
            pile.SetCellPopulation({r, c}, true, start ? GrowthPopulationPerCell : 0);
            pile.SetCellPopulation({r, c}, false, 0);
        }
    Total_ = GrowthPopulationPerCell * (fuelCells > 0 ? fuelCells : drawnCells);
}

void GrowthIteration::PrepareRates(double rodPosition) {
    LatticeModel& pile = *Pile_;
    SetFractionalRodPosition(pile.Parameters, rodPosition);
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c) {
            const CellPos pos{r, c};
            CellRates& rates = Rates_[r][c];
            rates.FastFission = pile.OutcomeProbability(pos, true, Outcome::Fission);
            rates.FastAbsorb = pile.OutcomeProbability(pos, true, Outcome::Absorb);
            rates.FastSlowDown = pile.OutcomeProbability(pos, true, Outcome::SlowDown);
            rates.SlowFission = pile.OutcomeProbability(pos, false, Outcome::Fission);
            rates.SlowAbsorb = pile.OutcomeProbability(pos, false, Outcome::Absorb);
        }
}

double GrowthIteration::EdgeShare(const std::array<CellPos, 4>& neighbours, int d, bool fast,
                                  double n) const {
    // The model's edge rule, per moving neutron. Below 50 neutron in the cell the rule would
    // send out more than the fifth a free move takes (the model draws such populations one
    // by one instead, and a drawn neutron leaves with a fifth): the fifth is the most.
    return std::min(Pile_->EdgeLeak(neighbours, d, fast, n, 1.0), MoveShare);
}

// The expected-value rules of the generation step: fission makes fast neutron in the cell,
// a share of the fast ones slows down and stays, the rest of the survivors moves on, a fifth
// to each neighbour and a fifth staying; slow neutron do not slow down further.
void GrowthIteration::AdvanceCell(const CellPos& pos) {
    LatticeModel& pile = *Pile_;
    const Cell& cell = LatticeModel::At(pile.CoreLattice, pos);
    if (cell.FastCount == 0 && cell.SlowCount == 0)
        return;
    const CellRates& rates = Rates_[pos.Row][pos.Col];
    const double nu = pile.Parameters.Set.FissionNeutronCount;
    const std::array<CellPos, 4> neighbours = pile.Neighbours(pos);
    Cell& next = LatticeModel::At(pile.NextLattice, pos);

    auto spread = [&](double n, double moving, bool fast) {
        double stay = moving;
        for (int d = 0; d < 4; ++d) {
            const double out = Exists(neighbours[d]) ? MoveShare * moving
                                                     : EdgeShare(neighbours, d, fast, n) * moving;
            stay -= out;
            if (Exists(neighbours[d]))
                (fast ? LatticeModel::At(pile.NextLattice, neighbours[d]).FastCount
                      : LatticeModel::At(pile.NextLattice, neighbours[d]).SlowCount) += out;
        }
        (fast ? next.FastCount : next.SlowCount) += stay;
    };

    const double fastN = cell.FastCount;
    const ExpectedFates fast =
        ExpectedOf<true>(fastN, rates.FastFission, rates.FastAbsorb, rates.FastSlowDown);
    next.FastCount += fast.Fissions * nu;
    next.SlowCount += fast.SlowedDown;
    spread(fastN, fast.Moving, true);

    const double slowN = cell.SlowCount;
    const ExpectedFates slow = ExpectedOf<false>(slowN, rates.SlowFission, rates.SlowAbsorb, 0);
    next.FastCount += slow.Fissions * nu;
    spread(slowN, slow.Moving, false);
}

double GrowthIteration::Generation() {
    LatticeModel& pile = *Pile_;
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c) {
            pile.NextLattice[r][c].FastCount = 0;
            pile.NextLattice[r][c].SlowCount = 0;
        }
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c)
            AdvanceCell({r, c});
    double total = 0;
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c)
            total += pile.NextLattice[r][c].FastCount + pile.NextLattice[r][c].SlowCount;
    // A pile that lost every neutron keeps the distribution it had, for the next measurement
    // to start from.
    if (!(total > 0) || !std::isfinite(total))
        return total;
    const double scale = Total_ / total;
    for (int r = 0; r < pile.RowCount; ++r)
        for (int c = 0; c < pile.ColCount; ++c) {
            Cell& core = pile.CoreLattice[r][c];
            core.FastCount = pile.NextLattice[r][c].FastCount * scale;
            core.SlowCount = pile.NextLattice[r][c].SlowCount * scale;
        }
    return total;
}

std::optional<GrowthFactor> GrowthIteration::Measure(double rodPosition,
                                                     const KeepGoing& keepGoing) {
    PrepareRates(rodPosition);
    GrowthFactor result;
    // The edge rule rounds populations, so the ratio of totals may end in a cycle of a few
    // generations instead of settling on one value. It has settled when it repeats itself
    // with some period (1 for a single value) for long enough; the growth factor is then its
    // mean over one period. repeated[p] counts the latest generations in a row whose ratio
    // equals the one p generations before.
    std::vector<double> ratios;
    ratios.reserve(MaxGenerations);
    std::array<int, MaxCyclePeriod + 1> repeated{};
    while (result.Generations < MaxGenerations) {
        if (keepGoing && !keepGoing())
            return std::nullopt;
        const double total = Generation();
        ++result.Generations;
        // Nothing left to iterate: every neutron was lost in one generation.
        if (!(total > 0) || !std::isfinite(total)) {
            result.Growth = total > 0 ? total / Total_ : 0;
            result.Converged = true;
            return result;
        }
        ratios.push_back(total / Total_);
        const std::size_t last = ratios.size() - 1;
        for (int period = 1; period <= MaxCyclePeriod && period <= static_cast<int>(last);
             ++period) {
            const bool same = std::abs(ratios[last] - ratios[last - period]) <= GrowthTolerance;
            repeated[period] = same ? repeated[period] + 1 : 0;
            if (repeated[period] >= std::max(SettledGenerations, 2 * period)) {
                result.Growth = Mean(ratios, ratios.size() - period, period);
                result.Converged = true;
                return result;
            }
        }
        // A ratio that trembles without a short period has settled when the means of two
        // long windows in a row agree.
        if (ratios.size() % TremblingWindow == 0 && ratios.size() >= 2 * TremblingWindow) {
            const double latest = Mean(ratios, ratios.size() - TremblingWindow, TremblingWindow);
            const double before =
                Mean(ratios, ratios.size() - 2 * TremblingWindow, TremblingWindow);
            if (std::abs(latest - before) <= TremblingTolerance) {
                result.Growth = latest;
                result.Converged = true;
                return result;
            }
        }
    }
    // Never settled: the mean of the second half.
    result.Growth = Mean(ratios, ratios.size() - ratios.size() / 2, ratios.size() / 2);
    return result;
}

namespace {

// Measurements of a search: the rod out, fully in, the bisection steps and the position found.
constexpr int BisectionSteps = 10; // 100 / 2^10 is below CriticalRodResolution
constexpr int SearchMeasurements = 2 + BisectionSteps + 1;
static_assert(100.0 / (1 << BisectionSteps) <= CriticalRodResolution);

} // namespace

std::optional<CriticalRodResult> FindCriticalRodPosition(const LatticeModel& model,
                                                         const CriticalSearchProgress& progress) {
    GrowthIteration iteration(model);
    int measured = 0;
    bool settled = true;
    const GrowthIteration::KeepGoing keepGoing = [&] {
        return !progress || progress(static_cast<double>(measured) / SearchMeasurements);
    };
    auto measure = [&](double position) -> std::optional<double> {
        const std::optional<GrowthFactor> growth = iteration.Measure(position, keepGoing);
        ++measured;
        if (!growth)
            return std::nullopt;
        settled = settled && growth->Converged;
        return growth->Growth;
    };
    const std::optional<double> rodOut = measure(0);
    if (!rodOut)
        return std::nullopt;
    const std::optional<double> rodIn = measure(100);
    if (!rodIn)
        return std::nullopt;
    CriticalRodResult result;
    result.GrowthRodOut = *rodOut;
    result.GrowthRodIn = *rodIn;
    if (*rodOut < 1)
        result.Outcome = Criticality::SubcriticalRodOut;
    else if (*rodIn > 1)
        result.Outcome = Criticality::SupercriticalRodIn;
    if (result.Outcome != Criticality::CriticalInside) {
        result.Settled = settled;
        if (progress && !progress(1.0))
            return std::nullopt;
        return result;
    }

    // The growth factor falls as the rod goes in: 1 lies between out and in.
    double out = 0;
    double in = 100;
    for (int step = 0; step < BisectionSteps; ++step) {
        const double middle = (out + in) / 2;
        const std::optional<double> growth = measure(middle);
        if (!growth)
            return std::nullopt;
        (*growth >= 1 ? out : in) = middle;
    }
    // The middle of the last bracket, to the resolution shown.
    result.Position =
        std::nearbyint((out + in) / 2 / CriticalRodResolution) * CriticalRodResolution;
    const std::optional<double> there = measure(result.Position);
    if (!there)
        return std::nullopt;
    result.GrowthAtPosition = *there;
    result.Settled = settled;
    if (progress && !progress(1.0))
        return std::nullopt;
    return result;
}

} // namespace lattisim
