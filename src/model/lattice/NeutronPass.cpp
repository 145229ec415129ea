// The neutron pass of a generation: where the neutron of each cell go. Populations above
// MovingThreshold go by expected values. Smaller ones are drawn neutron by neutron: the fates
// are tallied without a branch per draw (NeutronFate.h), and the tally is then added to the
// flows of the cell with the same result, bit for bit, as adding each neutron in turn.

#include "lattice/LatticeModel.h"
#include "lattice/NeutronRules.h"

#include <cmath>

namespace lattisim {

using namespace rules;

namespace {

// Whether adding whole numbers of at least +0 that come to at most `added` to `total`, one by
// one in any order, gives every time what adding their sum at once gives: every partial sum is
// then a whole number far inside the exact range, and no addition rounds.
bool AddsExactly(double total, double added) {
    // Inside the range a conversion to a 64-bit integer drops just the fraction: cheaper than
    // trunc, which this machine's baseline instruction set has no single instruction for.
    return total >= 0 && !std::signbit(total) && total + added <= ExactWholeLimit &&
           total == static_cast<double>(static_cast<std::int64_t>(total));
}

// The nearest whole number, ties to even, of a number from +0 up to 2^52, as nearbyint finds it
// in the default rounding mode: adding 2^52 leaves no bits for a fraction, and the addition
// rounds as nearbyint does. Saves a call into the library for every drawn population.
double RoundPositive(double n) {
    return (n + ExactWholeLimit) - ExactWholeLimit;
}

// Adds value count times, one addition after the other, as the neutron did.
void AddRepeatedly(double& total, double value, int count) {
    for (int i = 0; i < count; ++i)
        total += value;
}

void AddOnes(double& total, int count) {
    if (count > 0 && AddsExactly(total, count))
        total += count;
    else
        AddRepeatedly(total, 1, count);
}

} // namespace

template <bool Fast>
void LatticeModel::DrawPopulation(int cell, int count, CellFlow& flow, RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    const GenerationWorkspace& w = Work_;
    const CellType kind = w.Kind[cell];
    const double nuWhole = YieldWhole_;
    const double nuFraction = YieldFraction_;
    double& stay = Fast ? flow.FastStay : flow.SlowStay;
    std::array<double, 4>& out = Fast ? flow.FastOut : flow.SlowOut;

    // The probabilities of a hot moderator and of steam depend on the cell; those of the
    // other materials are in the tables.
    const bool cellProbabilities =
        kind == CellType::Steam || (kind == CellType::Moderator && TemperatureFeedback);
    auto weightsOfCell = [&] {
        Probabilities prob;
        if (kind == CellType::Moderator && TemperatureFeedback) {
            // What OutcomeProbabilities finds for a hot moderator, without the call: the
            // table's row with slowing down lessened.
            const auto& row = RowProbability_[Fast][CellType::Moderator];
            prob = {row[Outcome::Pass], row[Outcome::Fission], row[Outcome::Absorb],
                    HotModeratorSlowDown(row[Outcome::SlowDown], w.Temperature[cell])};
        } else {
            prob = OutcomeProbabilities(kind, w.Temperature[cell], w.Steam[cell], Fast,
                                        RowProbability_);
        }
        return WeightsOfFates(prob.Fission, prob.Absorb, prob.SlowDown, prob.Pass);
    };
    // Adds what the draws came to into the flow, as the neutron one by one would have.
    auto addTally = [&](const FateTally& drawn) __attribute__((always_inline)) {
        // Each population has moves of its own, all +0 before its draws: adding a count to +0
        // gives the count. The four moves are the tally's bytes from MoveLeft on.
        const auto moves = static_cast<std::uint32_t>(
            drawn.Packed >> (TallyBits * (static_cast<int>(NeutronFate::MoveLeft) - 1)));
#pragma GCC unroll 4
        for (int d = 0; d < 4; ++d)
            out[d] = static_cast<double>(moves >> (TallyBits * d) & 0xFF);
        AddRepeatedly(flow.Heat, p.FissionHeat, drawn.Fissions);
        const int stays = drawn.Count(NeutronFate::Stay);
        const int slowed = drawn.Count(NeutronFate::SlowingDown);
        // Slowing down and, for the slow population, staying add ones to the slow total.
        if (Fast)
            flow.SlowStay += slowed; // the fast population finds it at +0: exact
        else
            AddOnes(flow.SlowStay, slowed + stays);
        if (drawn.Fissions == 0) {
            if (Fast)
                flow.FastStay += stays;
            return;
        }
        const double fissionNeutrons = drawn.Fissions * nuWhole + drawn.ExtraNeutronCount;
        if (Fast) {
            flow.FastStay += fissionNeutrons + stays;
        } else if (YieldIsPlain_ && AddsExactly(flow.FastStay, drawn.Fissions * (nuWhole + 1))) {
            flow.FastStay += fissionNeutrons;
        } else {
            // The fissions of the slow population in the order they were drawn.
            for (int f = 0; f < drawn.Fissions; ++f) {
                flow.FastStay += nuWhole;
                if (drawn.ExtraNeutrons >> f & 1)
                    flow.FastStay += 1;
            }
        }
    };
    // Draws the population with the bounds, its fates found by the decider (the bounds
    // themselves, or the material's lookup built on them).
    auto drawWith = [&](const FateBounds& bounds, const auto& decider) {
        // Staying adds ones to the fast total, and fissions add the yield in between: the tally
        // can only stand for that order where the sums are exact. Outside a source the fast
        // total starts at +0, and the yields of any drawn population fit the exact range when
        // those of the largest do.
        const bool tally =
            bounds.Usable() && (!Fast || (kind != CellType::Source && TallyYieldsFit_) ||
                                (YieldIsPlain_ && AddsExactly(stay, count * (nuWhole + 1))));
        if (!tally) {
            out = {0.0, 0.0, 0.0, 0.0};
            const FateWeights weights = weightsOfCell();
            for (int i = 0; i < count; ++i) {
                const NeutronFate fate = DrawFate(weights, random);
                if (fate == NeutronFate::Fission) {
                    // Fission makes fast neutron: the whole part of the yield, and one more
                    // with the probability of its fraction.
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
            return;
        }
        addTally(DrawFates(count, decider, nuFraction, random));
    };
    if (cellProbabilities) {
        const FateBounds bounds(weightsOfCell());
        drawWith(bounds, bounds);
    } else {
        drawWith(DrawBounds_[Fast][kind], DrawLookup_[Fast][kind]);
    }
}

// The three below are inlined into the loop of NeutronPass (the compiler would otherwise keep
// them apart): the flow of a cell and the pass's sums then stay in registers.

template <bool Fast>
[[gnu::always_inline]] inline void
LatticeModel::AdvanceByExpectation(int cell, double n, CellFlow& flow, NeutronTotals& totals,
                                   RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    const GenerationWorkspace& w = Work_;
    const double nu = p.FissionNeutronCount;
    double& stay = Fast ? flow.FastStay : flow.SlowStay;
    std::array<double, 4>& out = Fast ? flow.FastOut : flow.SlowOut;
    const CellType kind = w.Kind[cell];

    // Expected values; the fractional part is kept.
    Probabilities prob;
    if (kind == CellType::Steam) {
        prob =
            OutcomeProbabilities(kind, w.Temperature[cell], w.Steam[cell], Fast, RowProbability_);
    } else {
        const auto& row = RowProbability_[Fast][kind];
        prob = {row[Outcome::Pass], row[Outcome::Fission], row[Outcome::Absorb],
                row[Outcome::SlowDown]};
        // A hot moderator slows neutron down less (as OutcomeProbabilities finds); only the
        // fast group's slowing down counts here.
        if (Fast && kind == CellType::Moderator && TemperatureFeedback)
            prob.SlowDown = HotModeratorSlowDown(prob.SlowDown, w.Temperature[cell]);
    }
    const ExpectedFates fates = ExpectedOf<Fast>(n, prob.Fission, prob.Absorb, prob.SlowDown);
    flow.FastStay += fates.Fissions * nu;
    flow.Heat += fates.Fissions * p.FissionHeat;
    if (Fast)
        flow.SlowStay = fates.SlowedDown;
    const double moving = fates.Moving;
    if (kind == CellType::Detector)
        (Fast ? totals.FastDetected : totals.SlowDetected) += moving;

    // The moving group goes on by expected values above the threshold; towards an absent
    // neighbour the share is decided by the gradient across the cell.
    if (moving > MovingThreshold) {
        const double share = MoveShare * moving;
        if (NeighbourIndex_.AllPresent[cell]) {
            out = {share, share, share, share};
        } else {
            const auto& neighbours = NeighbourIndex_.Index[cell];
            const auto& population = Fast ? w.Fast : w.Slow;
#pragma GCC unroll 4
            for (int d = 0; d < 4; ++d) {
                if (neighbours[d] != NoNeighbour)
                    out[d] = share;
                else if (const int opposite = neighbours[Opposite(d)]; opposite != NoNeighbour)
                    out[d] = EdgeLeakShare(n, population[opposite], moving);
                else
                    out[d] = 0; // a line of a single cell leaks nothing sideways
            }
        }
        stay += moving - (out[0] + out[1] + out[2] + out[3]);
        return;
    }
    // Otherwise one draw of the MoveChoices per neutron: four directions or staying.
    out = {0.0, 0.0, 0.0, 0.0};
    const double draws = std::nearbyint(moving);
    for (double i = 0; i < draws; ++i) {
        const std::uint32_t direction = random.NextInt(MoveChoices);
        if (direction < out.size())
            out[direction] += 1;
        else
            stay += 1;
    }
}

template <bool Fast, bool Draws>
[[gnu::always_inline]] inline void LatticeModel::AdvancePopulation(int cell, CellFlow& flow,
                                                                   NeutronTotals& totals,
                                                                   RandomGenerator& random) {
    const double n = Fast ? Work_.Fast[cell] : Work_.Slow[cell];
    if (n > MovingThreshold) {
        AdvanceByExpectation<Fast>(cell, n, flow, totals, random);
        return;
    }
    // Neutron by neutron; a population below one half vanishes and moves nothing. (Without
    // Draws the cell holds no such population.)
    if (!Draws || Vanishes(n)) {
        (Fast ? flow.FastOut : flow.SlowOut) = {0.0, 0.0, 0.0, 0.0};
        return;
    }
    if constexpr (Draws) {
        const double count = RoundPositive(n);
        if (Work_.Kind[cell] == CellType::Detector)
            (Fast ? totals.FastDetected : totals.SlowDetected) += count;
        DrawPopulation<Fast>(cell, static_cast<int>(count), flow, random);
    }
}

template <bool Draws>
[[gnu::always_inline]] inline void LatticeModel::AdvanceCell(int cell, NeutronTotals& totals,
                                                             RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    GenerationWorkspace& w = Work_;
    CellFlow flow;
    if (w.Kind[cell] == CellType::Source) {
        flow.FastStay = p.SourceNeutronCount;
        totals.SourceEmitted += p.SourceNeutronCount;
    }
    // All fast work of a cell, with its draws, comes before all slow work.
    AdvancePopulation<true, Draws>(cell, flow, totals, random);
    AdvancePopulation<false, Draws>(cell, flow, totals, random);

    w.NextFast[cell] += flow.FastStay;
    w.NextSlow[cell] += flow.SlowStay;
    w.NextEnergy[cell] += flow.Heat;
    totals.FissionHeat += flow.Heat;
    const auto& neighbours = NeighbourIndex_.Index[cell];
    if (NeighbourIndex_.AllPresent[cell]) {
#pragma GCC unroll 4
        for (int d = 0; d < 4; ++d) {
            w.NextFast[neighbours[d]] += flow.FastOut[d];
            w.NextSlow[neighbours[d]] += flow.SlowOut[d];
        }
        return;
    }
#pragma GCC unroll 4
    for (int d = 0; d < 4; ++d) {
        if (neighbours[d] != NoNeighbour) {
            w.NextFast[neighbours[d]] += flow.FastOut[d];
            w.NextSlow[neighbours[d]] += flow.SlowOut[d];
        } else {
            totals.FastLeak += flow.FastOut[d];
            totals.SlowLeak += flow.SlowOut[d];
        }
    }
}

void LatticeModel::NeutronPass(RandomGenerator& random) {
    // The sums stay in registers while the cells are visited.
    NeutronTotals totals;
    const GenerationWorkspace& w = Work_;
    // A population between one half and the threshold is drawn.
    auto drawn = [](double n) { return !(n > MovingThreshold) && !Vanishes(n); };
    for (int a = 0; a < w.ActiveCount; ++a) {
        const int cell = w.Active[a];
        if (drawn(w.Fast[cell]) || drawn(w.Slow[cell]))
            AdvanceCell<true>(cell, totals, random);
        else
            AdvanceCell<false>(cell, totals, random);
    }
    FissionHeat = totals.FissionHeat;
    FastLeak = totals.FastLeak;
    SlowLeak = totals.SlowLeak;
    SourceEmitted = totals.SourceEmitted;
    FastDetected = totals.FastDetected;
    SlowDetected = totals.SlowDetected;
}

} // namespace lattisim
