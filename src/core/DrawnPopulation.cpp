// A population of at most MovingThreshold neutron, drawn neutron by neutron. The fates are
// tallied without a branch per draw (NeutronFate.h), and the tally is then added to the flows
// of the cell with the same result, bit for bit, as adding each neutron in turn.

#include "core/LatticeModel.h"

#include <cmath>

namespace lattisim {

namespace {

// Below this, every whole number and every sum of two of them is held exactly.
constexpr double ExactWholeLimit = 4503599627370496.0; // 2^52

// Whether adding whole numbers of at least +0 that come to at most `added` to `total`, one by
// one in any order, gives every time what adding their sum at once gives: every partial sum is
// then a whole number far inside the exact range, and no addition rounds.
bool AddsExactly(double total, double added) {
    return total >= 0 && !std::signbit(total) && total == std::trunc(total) &&
           total + added <= ExactWholeLimit;
}

// A yield whose whole part is a whole number of at least +0, as the exact sums need.
bool PlainYield(double nuWhole) {
    return nuWhole >= 0 && !std::signbit(nuWhole);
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

void LatticeModel::DrawPopulation(int cell, bool fast, int count, CellFlow& flow,
                                  RandomGenerator& random) {
    const ParameterSet& p = Parameters.Set;
    const GenerationWorkspace& w = Work_;
    const CellType kind = w.Kind[cell];
    const double nuWhole = std::trunc(p.FissionNeutronCount);
    const double nuFraction = p.FissionNeutronCount - nuWhole;
    double& stay = fast ? flow.FastStay : flow.SlowStay;
    std::array<double, 4>& out = fast ? flow.FastOut : flow.SlowOut;

    // The probabilities of a hot moderator and of steam depend on the cell; those of the
    // other materials are in the tables.
    const bool cellProbabilities = kind == ctSteam || (kind == ctModerator && TemperatureFeedback);
    auto weightsOfCell = [&] {
        const Probabilities prob =
            OutcomeProbabilities(kind, w.Temperature[cell], w.Steam[cell], fast, RowProbability_);
        return WeightsOfFates(prob.Fission, prob.Absorb, prob.SlowDown, prob.Pass);
    };
    const FateBounds bounds =
        cellProbabilities ? FateBounds(weightsOfCell()) : DrawBounds_[fast][kind];

    // Staying adds ones to the fast total, and fissions add the yield in between: the tally
    // can only stand for that order where the sums are exact.
    const double mostAdded = count * (nuWhole + 1);
    const bool tally =
        bounds.Usable() && (!fast || (PlainYield(nuWhole) && AddsExactly(stay, mostAdded)));
    if (!tally) {
        const FateWeights weights = weightsOfCell();
        for (int i = 0; i < count; ++i) {
            const NeutronFate fate = DrawFate(weights, random);
            if (fate == NeutronFate::Fission) {
                // Fission makes fast neutron: the whole part of the yield, and one more with
                // the probability of its fraction.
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

    const FateTally drawn = DrawFates(count, bounds, nuFraction, random);
    // Each population has moves of its own, all +0 before its draws.
    for (int d = 0; d < 4; ++d)
        out[d] += drawn.Count(MoveFate(d));
    AddRepeatedly(flow.Heat, p.FissionHeat, drawn.Fissions);
    const int stays = drawn.Count(NeutronFate::Stay);
    const int slowed = drawn.Count(NeutronFate::SlowingDown);
    // Slowing down and, for the slow population, staying add ones to the slow total.
    AddOnes(flow.SlowStay, slowed + (fast ? 0 : stays));
    const double fissionNeutrons = drawn.Fissions * nuWhole + drawn.ExtraNeutronCount;
    if (fast) {
        flow.FastStay += fissionNeutrons + stays;
    } else if (PlainYield(nuWhole) && AddsExactly(flow.FastStay, drawn.Fissions * (nuWhole + 1))) {
        flow.FastStay += fissionNeutrons;
    } else {
        // The fissions of the slow population in the order they were drawn.
        for (int f = 0; f < drawn.Fissions; ++f) {
            flow.FastStay += nuWhole;
            if (drawn.ExtraNeutrons >> f & 1)
                flow.FastStay += 1;
        }
    }
}

} // namespace lattisim
