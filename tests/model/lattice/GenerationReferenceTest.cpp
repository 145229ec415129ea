// The generation step against a plain one kept here: cell by cell, neutron by neutron, every
// conductance and probability computed where it is used. The fast step must leave every bit of
// the lattices, the statistics, the run state and the random generator as the plain one does,
// on layouts chosen to reach each of its shortcuts and the cases where it must not take them.

#include "lattice/LatticeModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace lattisim {
namespace {

// ---- The plain generation ----

class PlainGeneration {
public:
    // Holds the model and its parameter set by reference, so a Step changes the model in place and
    // sees parameter edits made between generations.
    explicit PlainGeneration(LatticeModel& model) : M(model), P(model.Parameters.Set) {}

    bool Step(RunState& run, RandomGenerator& random);

private:
    // What one cell's generation produces: per group, what stays in the cell's own next count, the
    // heat released, and per direction what leaves. Directions are numbered as Neighbours returns
    // them.
    struct Flow {
        double FastStay = 0, SlowStay = 0, Heat = 0;
        std::array<double, 4> FastOut{}, SlowOut{};
    };

    LatticeModel& M;
    const ParameterSet& P;

    static Cell& At(LatticeArray& a, CellPos p) { return a[p.Row][p.Col]; }
    // A missing neighbour carries a negative row.
    static bool Exists(CellPos p) { return p.Row >= 0; }

    // Outcome probabilities for one group, as fractions of ProbabilityUnit. A steam cell mixes the
    // moderator and steam rows by its steam fraction: s = 0.25 takes three quarters of the
    // moderator row and a quarter of the steam row. With feedback the slowing-down weight is
    // divided by a temperature term. For moderator that term, 1 + 0.01*(T - CoolantTemperature),
    // is below zero once T is more than 100 below the coolant, and the weight turns negative.
    ByOutcome<double> Probabilities(const Cell& cell, bool fast) const {
        const ProbTable& table = fast ? P.FastProb : P.SlowProb;
        auto row = [&](CellType k, int o) { return table[k][o] / ProbabilityUnit; };
        ByOutcome<double> p{};
        if (cell.Kind == CellType::Steam) {
            const double s = cell.SteamFraction;
            for (int o = 0; o < OutcomeCount; ++o)
                p[o] = (1 - s) * table[CellType::Moderator][o] / ProbabilityUnit +
                       s * table[CellType::Steam][o] / ProbabilityUnit;
            if (M.TemperatureFeedback)
                p[Outcome::SlowDown] = p[Outcome::SlowDown] / (1 + 0.005 * cell.Temperature);
            return p;
        }
        for (int o = 0; o < OutcomeCount; ++o)
            p[o] = row(cell.Kind, o);
        if (cell.Kind == CellType::Moderator && M.TemperatureFeedback)
            p[Outcome::SlowDown] =
                p[Outcome::SlowDown] / (1 + 0.01 * (cell.Temperature - CoolantTemperature));
        return p;
    }

    // Share of the moving neutrons lost through direction d, which has no neighbour. Directions
    // pair as d and d^1, and the neighbour on the opposite side decides. With none there, nothing
    // leaks; a smaller opposite population also leaks nothing. An equal one leaks 50/rounded of a
    // fifth, rising linearly to the full fifth once the difference reaches rounded. Example: start
    // 100, opposite 150, moving 80 gives gradient 50 and 0.2*80*(0.5*0.5 + 0.5) = 12. It is only
    // called where start is above 50, so rounded is at least 50.
    double Leak(const std::array<CellPos, 4>& nb, int d, bool fast, double start,
                double moving) const {
        const CellPos opposite = nb[d ^ 1];
        if (!Exists(opposite))
            return 0;
        const double rounded = std::nearbyint(start);
        const double gradient = std::nearbyint(M.CellPopulation(opposite, fast) - rounded);
        if (gradient < 0)
            return 0;
        if (gradient < rounded)
            return 0.2 * moving * (gradient / rounded * (1 - 50 / rounded) + 50 / rounded);
        return 0.2 * moving;
    }

    // Moves one group of one cell. Above 50 neutrons it works by expected values. At or below 50
    // it rounds to whole neutrons and draws each one's fate, so the number of generator draws
    // depends on every count. Fissions from either group add to the fast stay and to the heat.
    void Population(const Cell& cell, bool fast, const std::array<CellPos, 4>& nb, Flow& flow,
                    RandomGenerator& random) {
        const double nu = P.FissionNeutronCount;
        const double n = fast ? cell.FastCount : cell.SlowCount;
        double& stay = fast ? flow.FastStay : flow.SlowStay;
        std::array<double, 4>& out = fast ? flow.FastOut : flow.SlowOut;
        double& detected = fast ? M.FastDetected : M.SlowDetected;
        const auto prob = Probabilities(cell, fast);
        if (n > 50) {
            flow.FastStay += prob[Outcome::Fission] * n * nu;
            flow.Heat += prob[Outcome::Fission] * n * P.FissionHeat;
            double moving;
            if (fast) {
                // Assigned rather than added: Advance runs the fast group first with a fresh Flow,
                // so SlowStay is still zero here.
                flow.SlowStay = prob[Outcome::SlowDown] * n;
                // The part neither fissioned, absorbed nor slowed down moves on; the slow group
                // has no slowing-down share to subtract.
                moving = n - prob[Outcome::Fission] * n - prob[Outcome::Absorb] * n -
                         prob[Outcome::SlowDown] * n;
            } else {
                moving = n - prob[Outcome::Fission] * n - prob[Outcome::Absorb] * n;
            }
            // A detector tallies the moving part in the group's own counter, before it is split.
            if (cell.Kind == CellType::Detector)
                detected += moving;
            // A large moving part goes a fifth to each side: existing neighbours get 0.2*moving
            // and missing ones get Leak's share. The cell keeps the remainder, so moving 100 at an
            // interior cell sends 20 each way and keeps about 20.
            if (moving > 50) {
                for (int d = 0; d < 4; ++d)
                    out[d] = Exists(nb[d]) ? 0.2 * moving : Leak(nb, d, fast, n, moving);
                stay += moving - (out[0] + out[1] + out[2] + out[3]);
                return;
            }
            // Otherwise each of the rounded moving neutrons draws one of five equally likely
            // places: four directions or staying. Drawn outflow toward a missing neighbour is
            // counted as leakage in Advance.
            const double draws = std::nearbyint(moving);
            for (double i = 0; i < draws; ++i) {
                const std::uint32_t direction = random.NextInt(5);
                if (direction < 4)
                    out[direction] += 1;
                else
                    stay += 1;
            }
            return;
        }
        // Zero, negative and NaN counts draw nothing and return before the detector tally.
        const double count = std::nearbyint(n);
        if (!(count > 0))
            return;
        if (cell.Kind == CellType::Detector)
            detected += count;
        // Passing is split into five shares but only four carry weights. An r beyond the
        // cumulative total, which covers the fifth share and any probability left over, leaves the
        // neutron in place.
        const double move = prob[Outcome::Pass] / 5;
        const double weights[7] = {prob[Outcome::Fission],
                                   prob[Outcome::Absorb],
                                   prob[Outcome::SlowDown],
                                   move,
                                   move,
                                   move,
                                   move};
        // Each drawn fission adds the whole part of the yield, plus one more with probability
        // nuFraction.
        const double nuWhole = std::trunc(nu);
        const double nuFraction = nu - nuWhole;
        for (double i = 0; i < count; ++i) {
            const double r = random.NextReal();
            int fate = 8; // stay
            // An r of exactly zero stays without searching. Otherwise the first cumulative weight
            // that reaches r picks the fate. Example: weights 0.1, 0.2, 0.3 and 0.08 four times
            // with r = 0.25; the sums 0.1 then 0.3 reach r at k = 1, giving fate 2, absorbed. A
            // negative weight lowers every sum after it.
            if (r != 0) {
                double sum = 0;
                for (int k = 0; k < 7; ++k) {
                    sum += weights[k];
                    if (sum >= r) {
                        fate = k + 1;
                        break;
                    }
                }
            }
            if (fate == 1) {
                flow.FastStay += nuWhole;
                // The second draw is taken for every fission even when nuFraction is zero, so a
                // whole yield still advances the generator.
                if (nuFraction > random.NextReal())
                    flow.FastStay += 1;
                flow.Heat += P.FissionHeat;
            } else if (fate == 3) {
                flow.SlowStay += 1;
            } else if (fate >= 4 && fate <= 7) {
                out[fate - 4] += 1;
            } else if (fate == 8) {
                stay += 1;
            }
        }
    }

    // One cell's generation: source emission, then the fast group, then the slow one. This fixed
    // order fixes the sequence of random draws. Results are added into the next lattice at this
    // cell and its neighbours, on top of what earlier cells added, so the row-major visiting order
    // decides how every sum rounds.
    void Advance(CellPos pos, RandomGenerator& random) {
        const Cell& cell = At(M.CoreLattice, pos);
        // A population vanishes when neither path in Population would act on it. Skipping such a
        // cell draws nothing and also avoids adding a zero heat to its next energy, which would
        // turn a -0 heat content into +0. A source always runs.
        auto vanishes = [](double n) { return !(n > 50) && !(std::nearbyint(n) > 0); };
        if (cell.Kind != CellType::Source && vanishes(cell.FastCount) && vanishes(cell.SlowCount))
            return;
        const auto nb = M.Neighbours(pos);
        Flow flow;
        if (cell.Kind == CellType::Source) {
            // The source count, which may be fractional, seeds the fast stay and is recorded as
            // emitted.
            flow.FastStay = P.SourceNeutronCount;
            M.SourceEmitted += P.SourceNeutronCount;
        }
        Population(cell, true, nb, flow, random);
        Population(cell, false, nb, flow, random);
        Cell& next = At(M.NextLattice, pos);
        next.FastCount += flow.FastStay;
        next.SlowCount += flow.SlowStay;
        next.Energy += flow.Heat;
        M.FissionHeat += flow.Heat;
        // Outflow toward a missing neighbour counts as leakage, whether it came from Leak's share
        // or from drawn neutrons.
        for (int d = 0; d < 4; ++d) {
            if (Exists(nb[d])) {
                At(M.NextLattice, nb[d]).FastCount += flow.FastOut[d];
                At(M.NextLattice, nb[d]).SlowCount += flow.SlowOut[d];
            } else {
                M.FastLeak += flow.FastOut[d];
                M.SlowLeak += flow.SlowOut[d];
            }
        }
    }

    // Moderator-family cells mix the moderator and steam capacities by steam fraction; every other
    // kind uses its own capacity.
    double Capacity(CellType k, double s) const {
        if (IsModeratorFamily(k))
            return (1 - s) * P.HeatCapacity[CellType::Moderator] +
                   s * P.HeatCapacity[CellType::Steam];
        return P.HeatCapacity[k];
    }

    // Conductance from a cell to one neighbour. The table is always read neighbour first,
    // ht[neighbour][cell], blended by steam fraction on each moderator-family side, bilinearly
    // when both are. An uneven table therefore gives the two directions of a pair different
    // values. It is scaled by the quarter capacities combined in series: c = cn = 4 gives
    // 1*1/(1+1), that is 0.5 times h.
    double Conductance(CellType k, double s, CellType kn, double sn) const {
        const auto& ht = P.HeatTransfer;
        const double c = Capacity(k, s);
        const double cn = Capacity(kn, sn);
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
        return c / 4 * cn / 4 / (c / 4 + cn / 4) * h;
    }

    // Heat flow from one cell to each neighbour, reading current-lattice temperatures and writing
    // next-lattice energies. Each pair is visited once from each side, and each visit moves half
    // of its temperature difference times its own conductance. A missing neighbour acts as an
    // Empty cell at the cell's own temperature, so its flow is a zero whose sign still enters the
    // sum.
    void Exchange(CellPos pos) {
        const Cell& cell = At(M.CoreLattice, pos);
        const auto nb = M.Neighbours(pos);
        std::array<double, 4> flow{};
        for (int d = 0; d < 4; ++d) {
            CellType kn = CellType::Empty;
            double sn = 0;
            double tn = cell.Temperature;
            if (Exists(nb[d])) {
                const Cell& other = At(M.CoreLattice, nb[d]);
                kn = other.Kind;
                sn = other.SteamFraction;
                tn = other.Temperature;
            }
            flow[d] = 0.5 * (cell.Temperature - tn) *
                      Conductance(cell.Kind, cell.SteamFraction, kn, sn) / P.HeatScale;
        }
        // The four flows are summed and subtracted once, then added to the neighbours one at a
        // time. A different grouping would change the rounding and the signs of zero results.
        At(M.NextLattice, pos).Energy -= flow[0] + flow[1] + flow[2] + flow[3];
        for (int d = 0; d < 4; ++d)
            if (Exists(nb[d]))
                At(M.NextLattice, nb[d]).Energy += flow[d];
    }

    // Records the failure code, cell and simulation time. A later call in the same step overwrites
    // an earlier one.
    void Fail(RunState& run, int code, int r, int c) {
        run.FailureCode = code;
        run.FailureRow = r;
        run.FailureCol = c;
        run.FailureTime = run.SimTime;
    }
};

// NaN fails the comparison and so counts as out of range.
bool InRange(double v) {
    return std::abs(v) <= NumberRangeLimit;
}

// Refuses to run while a failure is recorded. Then it resets the next lattice, moves neutrons cell
// by cell, exchanges heat, cools, and derives each cell's state and the statistics. Finally it
// either undoes the step on an out-of-range number or copies the next lattice into the current
// one.
bool PlainGeneration::Step(RunState& run, RandomGenerator& random) {
    if (run.FailureCode != 0)
        return false;
    // Full copy kept for the undo path.
    const LatticeModel before = M;
    const double removedBefore = run.RemovedHeat;
    const int rows = M.RowCount;
    const int cols = M.ColCount;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Only counts, energy and temperature are reset. The next lattice's kind and steam
            // fraction stay as they were left, and DeriveState later works with them.
            Cell& next = M.NextLattice[r][c];
            next.FastCount = next.SlowCount = 0;
            next.Energy = M.CoreLattice[r][c].Energy;
            next.Temperature = M.CoreLattice[r][c].Temperature;
        }
    // Every statistic starts from zero; DetectedTotal is not set again by this step.
    M.FissionHeat = M.FastLeak = M.SlowLeak = M.SourceEmitted = M.FastDetected = M.SlowDetected =
        M.DetectedTotal = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            Advance({r, c}, random);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            Exchange({r, c});

    // Moderator-family cells, using the moderator capacity even when partly steam, and Empty cells
    // relax toward the coolant's heat content by CoolingFactor. The kind read here is the next
    // lattice's. With CoolingFactor 0.07 the energy becomes 0.93E plus 0.07 times the target, and
    // the drop is added to RemovedHeat. Other kinds, fuel included, keep their heat.
    run.RemovedHeat = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Cell& cell = M.NextLattice[r][c];
            double capacity;
            if (IsModeratorFamily(cell.Kind))
                capacity = P.HeatCapacity[CellType::Moderator];
            else if (cell.Kind == CellType::Empty)
                capacity = P.HeatCapacity[CellType::Empty];
            else
                continue;
            const double old = cell.Energy;
            cell.Energy = (1 - P.CoolingFactor) * cell.Energy +
                          P.CoolingFactor * CoolantTemperature * capacity / P.HeatScale;
            run.RemovedHeat += old - cell.Energy;
        }

    // The uranium minimum starts above the melting limit and stays there when no uranium exists.
    // The moderator minimum starts at CoolantTemperature and so never reports above it.
    M.MaxUraniumTemperature = 0;
    M.MinUraniumTemperature = MeltingLimit + 1;
    M.MaxModeratorTemperature = 0;
    M.MinModeratorTemperature = CoolantTemperature;
    M.MaxSteamFraction = 0;
    // Row -1 means no out-of-range cell yet; only the first in row-major order is kept.
    CellPos outOfRange{-1, 0};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Statistics and failures classify by the current lattice's kind, which can differ
            // from the next lattice's.
            const CellType k = M.CoreLattice[r][c].Kind;
            Cell& cell = M.NextLattice[r][c];
            M.DeriveState(M.NextLattice, {r, c}, cell.Energy);
            const double t = cell.Temperature;
            const double s = cell.SteamFraction;
            // The steam fraction is not range-checked.
            if (outOfRange.Row < 0 && !(InRange(cell.FastCount) && InRange(cell.SlowCount) &&
                                        InRange(cell.Energy) && InRange(cell.Temperature)))
                outOfRange = {r, c};
            if (k == CellType::Uranium) {
                if (t < M.MinUraniumTemperature)
                    M.MinUraniumTemperature = t;
                if (t > M.MaxUraniumTemperature)
                    M.MaxUraniumTemperature = t;
                // Every melting cell calls Fail, so the last one in row-major order is recorded.
                // An out-of-range cell found in this step overrides it.
                if (t > MeltingLimit)
                    Fail(run, FailureMelting, r, c);
            } else if (IsModeratorFamily(k)) {
                if (t < M.MinModeratorTemperature)
                    M.MinModeratorTemperature = t;
                if (t > M.MaxModeratorTemperature)
                    M.MaxModeratorTemperature = t;
                if (s > M.MaxSteamFraction)
                    M.MaxSteamFraction = s;
                if (s >= 1.0)
                    Fail(run, FailureBoiledThrough, r, c);
            }
        }
    // The failure stays recorded in run, while the model and the removed heat return to their
    // values before the step. The current lattice was never written during the step, so its copy
    // becomes the next lattice.
    if (outOfRange.Row >= 0) {
        Fail(run, FailureOutOfRange, outOfRange.Row, outOfRange.Col);
        // Undone: the statistics and the removed heat as before, the next lattice a copy.
        const LatticeArray core = M.CoreLattice;
        M = before;
        run.RemovedHeat = removedBefore;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                M.NextLattice[r][c] = core[r][c];
        return false;
    }
    // Commit: six fields are copied and the drawing fields are not. A melting or boiled-through
    // failure found this step still makes the result false.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Cell& next = M.NextLattice[r][c];
            Cell& core = M.CoreLattice[r][c];
            core.Kind = next.Kind;
            core.FastCount = next.FastCount;
            core.SlowCount = next.SlowCount;
            core.Energy = next.Energy;
            core.Temperature = next.Temperature;
            core.SteamFraction = next.SteamFraction;
        }
    return run.FailureCode == 0;
}

// ---- The comparison ----

bool SameBits(double a, double b) {
    // Bit comparison tells -0 from +0 and treats a NaN as equal to a NaN with identical bits.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every number a generation writes, bit for bit; the first difference is named.
std::string FirstDifference(const LatticeModel& a, const LatticeModel& b) {
    // Scans the whole arrays rather than only RowCount by ColCount, so cells outside the used area
    // must match too; for each cell the current entry is checked before the next.
    for (int r = 0; r < MaxLatticeRows; ++r)
        for (int c = 0; c < MaxLatticeCols; ++c)
            for (int which = 0; which < 2; ++which) {
                const Cell& x = (which == 0 ? a.CoreLattice : a.NextLattice)[r][c];
                const Cell& y = (which == 0 ? b.CoreLattice : b.NextLattice)[r][c];
                const std::string where = std::string(which == 0 ? "core" : "next") + " cell " +
                                          std::to_string(r) + "," + std::to_string(c);
                if (x.Kind != y.Kind)
                    return where + " kind";
                const double Cell::*fields[] = {&Cell::FastCount, &Cell::SlowCount, &Cell::Energy,
                                                &Cell::Temperature, &Cell::SteamFraction};
                const char* names[] = {"fast", "slow", "energy", "temperature", "steam"};
                for (int f = 0; f < 5; ++f)
                    if (!SameBits(x.*fields[f], y.*fields[f]))
                        return where + " " + names[f] + " " + std::to_string(x.*fields[f]) +
                               " vs " + std::to_string(y.*fields[f]);
                if (x.FillColor != y.FillColor || x.Corners != y.Corners)
                    return where + " drawing";
            }
    // A differing statistic is reported by its index in this list.
    const double LatticeModel::*stats[] = {&LatticeModel::FissionHeat,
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
                                           &LatticeModel::DetectedTotal};
    for (std::size_t i = 0; i < std::size(stats); ++i)
        if (!SameBits(a.*stats[i], b.*stats[i]))
            return "statistic " + std::to_string(i);
    return {};
}

std::string FirstDifference(const RunState& a, const RunState& b) {
    if (!SameBits(a.RemovedHeat, b.RemovedHeat))
        return "removed heat";
    if (a.FailureCode != b.FailureCode || a.FailureRow != b.FailureRow ||
        a.FailureCol != b.FailureCol || !SameBits(a.FailureTime, b.FailureTime))
        return "failure";
    return {};
}

// A checkerboard of fuel and moderator with the other materials sprinkled in; populations
// from a small congruential sequence, some far above the threshold, some around it, some
// below one half.
void FillMixed(LatticeModel& m, std::uint32_t pattern) {
    // Indexed by the top four bits of the sequence; values 10 to 15 fall back to the checkerboard.
    const CellType kinds[] = {CellType::Uranium,   CellType::Moderator, CellType::Uranium,
                              CellType::Moderator, CellType::Empty,     CellType::Absorber,
                              CellType::Detector,  CellType::Uranium,   CellType::Moderator,
                              CellType::Source};
    const double populations[] = {0,  0,    0.4, 0.5,  0.6, 1,  3,   7.5,  12,
                                  40, 49.5, 50,  50.5, 51,  80, 300, 2000, 20000};
    for (int r = 0; r < m.RowCount; ++r)
        for (int c = 0; c < m.ColCount; ++c) {
            // With pattern 1 the first cell draws 1103527590. Its top bits give 4, Empty; (>>8)%18
            // = 14 gives a fast population of 80; (>>16)%18 = 8 gives a slow one of 12.
            pattern = pattern * 1103515245u + 12345u;
            const CellType kind = (pattern >> 28) < 10
                                      ? kinds[pattern >> 28]
                                      : ((r + c) % 2 ? CellType::Moderator : CellType::Uranium);
            // A drawn source survives only when bits 8 and 9 are both clear; otherwise it becomes
            // fuel.
            m.SetCellKind({r, c},
                          kind == CellType::Source && (pattern & 0x300) ? CellType::Uranium : kind);
            m.SetCellPopulation({r, c}, true, populations[(pattern >> 8) % 18]);
            m.SetCellPopulation({r, c}, false, populations[(pattern >> 16) % 18]);
        }
}

// A layout stepped Generations times from the startup lattice. Between may be empty.
struct Scenario {
    const char* Name;
    int Generations;
    std::function<void(LatticeModel&)> Setup;
    // Called before each generation with its number: edits between two generations.
    std::function<void(LatticeModel&, int)> Between;
};

// Sets the temperature, and for moderator-family cells also sets it on the current lattice through
// SetTemperatureWithBoiling.
void Heat(LatticeModel& m, CellPos pos, double t) {
    m.SetCellTemperature(pos, t);
    if (IsModeratorFamily(m.CellKind(pos)))
        m.SetTemperatureWithBoiling(m.CoreLattice, pos, t);
}

const Scenario Scenarios[] = {
    {"mixed pile with feedback", 40, [](LatticeModel& m) { FillMixed(m, 1); }, {}},
    {"mixed pile without feedback",
     30,
     [](LatticeModel& m) {
         FillMixed(m, 2);
         m.TemperatureFeedback = false;
     },
     {}},
    {"small populations only",
     30,
     [](LatticeModel& m) {
         FillMixed(m, 3);
         for (int r = 0; r < m.RowCount; ++r)
             for (int c = 0; c < m.ColCount; ++c) {
                 // Values 0 to 44, all at or below the threshold, so every neutron is drawn.
                 m.SetCellPopulation({r, c}, true, (r * 7 + c) % 45);
                 m.SetCellPopulation({r, c}, false, (r + c * 3) % 45);
             }
         m.Parameters.Set.SourceNeutronCount = 40;
     },
     {}},
    // The fast group by expected values leaves a fraction in the fast total, to which the drawn
    // slow group's fissions then add their yields one by one.
    {"fuel with fast groups above the threshold and slow ones below",
     6,
     [](LatticeModel& m) {
         for (int r = 0; r < m.RowCount; ++r)
             for (int c = 0; c < m.ColCount; ++c) {
                 m.SetCellKind({r, c}, CellType::Uranium);
                 // Fast groups of 51 to 110 and slow ones of 20 to 50. A count of 50 is not above
                 // the threshold, so every slow group is drawn.
                 m.SetCellPopulation({r, c}, true, 51 + (r * 13 + c * 7) % 60);
                 m.SetCellPopulation({r, c}, false, 20 + (r * 5 + c * 11) % 31);
             }
     },
     {}},
    {"hot moderator and steam",
     40,
     [](LatticeModel& m) {
         FillMixed(m, 4);
         for (int r = 2; r < 12; ++r)
             for (int c = 3; c < 20; ++c)
                 if (IsModeratorFamily(m.CellKind({r, c})))
                     Heat(m, {r, c}, r < 6 ? 299.0 : (r < 9 ? 300.0 : 420.0));
         // Boiling cells, from just above the boiling level to boiled through.
         for (int c = 0; c < 15; ++c) {
             m.SetCellKind({14, c}, CellType::Moderator);
             m.DeriveState(m.CoreLattice, {14, c}, 300000.0 + 100000 * c);
         }
     },
     {}},
    {"uneven heat transfer, whole yield, fractional source",
     30,
     [](LatticeModel& m) {
         FillMixed(m, 5);
         auto& p = m.Parameters.Set;
         for (int a = 0; a < CellTypeCount; ++a)
             for (int b = 0; b < CellTypeCount; ++b)
                 p.HeatTransfer[a][b] = 0.05 + 0.13 * a + 0.029 * b;
         // A whole yield: nuFraction is zero, yet each fission still takes its second draw.
         p.FissionNeutronCount = 3;
         p.SourceNeutronCount = 12.75;
         p.FissionHeat = 0.3;
         p.CoolingFactor = 0.07;
     },
     {}},
    {"yield below one and a rod moved between generations", 25,
     [](LatticeModel& m) {
         FillMixed(m, 6);
         // A yield below one: no whole part, and each fission yields a neutron only on its second
         // draw.
         m.Parameters.Set.FissionNeutronCount = 0.7;
     },
     [](LatticeModel& m, int g) {
         // The rod moves 4 per generation, from 0 to 96, and one heat-transfer entry changes at
         // generation 10 and keeps its new value.
         m.Parameters.SetRodPosition(g * 4 % 100);
         if (g == 10)
             m.Parameters.Set.HeatTransfer[CellType::Moderator][CellType::Uranium] = 1.7;
     }},
    // Yields of 4e15: a population of one neutron is tallied, larger ones are drawn one by one,
    // and their sums pass 2^53, where adding one rounds and the order of the additions shows.
    {"a yield too large for the largest tally",
     3,
     [](LatticeModel& m) {
         FillMixed(m, 11);
         auto& p = m.Parameters.Set;
         p.FissionNeutronCount = 4e15;
         // Fast fuel fissions often, so that a population draws many fissions.
         p.FastProb[CellType::Uranium] = {2000, 6000, 500, 1500};
     },
     {}},
    {"cells edited between generations, the next lattice left behind", 20,
     [](LatticeModel& m) { FillMixed(m, 7); },
     [](LatticeModel& m, int g) {
         const CellPos pos{g % m.RowCount, (g * 5) % m.ColCount};
         // A population of 25 + g, fast on even generations and slow on odd ones, at a cell that
         // moves each time.
         m.SetCellPopulation(pos, g % 2 == 0, 25 + g);
         m.SetCellTemperature({(g + 3) % m.RowCount, 2}, 20 + 40 * g);
         // Only the current lattice changes material: a generation derives the state with the
         // material the next lattice still holds.
         m.CoreLattice[4][g % m.ColCount].Kind =
             g % 3 == 0 ? CellType::Moderator : CellType::Absorber;
         m.CoreLattice[6][g % m.ColCount].SteamFraction = g % 2 == 0 ? -0.0 : 0.25;
         // The lattice grows at generation 8 and shrinks at 14, so cells leave and re-enter the
         // used area.
         if (g == 8)
             m.ResizeLattice(30);
         if (g == 14)
             m.ResizeLattice(20);
     }},
    {"cold moderator: slowing-down weight below zero",
     8,
     [](LatticeModel& m) {
         FillMixed(m, 8);
         for (int r = 0; r < m.RowCount; ++r)
             for (int c = 0; c < m.ColCount; ++c)
                 if (m.CellKind({r, c}) == CellType::Moderator) {
                     // Temperatures fall from -150 by one per row, far enough below the coolant
                     // for the slowing-down term to change sign.
                     m.SetCellTemperature({r, c}, -150 - r);
                     m.SetCellPopulation({r, c}, false, 20);
                     m.SetCellPopulation({r, c}, true, 30);
                 }
     },
     {}},
    {"melting fuel",
     30,
     [](LatticeModel& m) {
         FillMixed(m, 9);
         // A fission heat of 400 per fission, for the melting path.
         m.Parameters.Set.FissionHeat = 400;
     },
     {}},
    {"numbers out of range: the generation is undone", 6,
     [](LatticeModel& m) {
         FillMixed(m, 10);
         m.SetCellKind({5, 5}, CellType::Uranium);
         m.SetCellPopulation({5, 5}, true, 1e299);
         m.SetCellPopulation({5, 5}, false, 1e299);
         m.Parameters.Set.FissionNeutronCount = 1000;
     },
     [](LatticeModel& m, int g) {
         // From the second generation on, the values are ordinary. A NaN temperature is set in the
         // current lattice and is reset to 20 one generation later.
         if (g == 1) {
             m.SetCellPopulation({5, 5}, true, 100);
             m.SetCellPopulation({5, 5}, false, 100);
             m.Parameters.Set.FissionNeutronCount = 2.5;
             m.CoreLattice[2][2].Temperature = std::numeric_limits<double>::quiet_NaN();
         }
         if (g == 2)
             m.CoreLattice[2][2].Temperature = 20;
     }},
    // A magnitude sum of the four numbers of a cell above the limit, while each is within it.
    {"populations near the range limit",
     4,
     [](LatticeModel& m) {
         FillMixed(m, 11);
         for (int r = 4; r < 7; ++r)
             for (int c = 4; c < 7; ++c) {
                 m.SetCellKind({r, c}, CellType::Absorber);
                 m.SetCellPopulation({r, c}, true, 6e299);
                 m.SetCellPopulation({r, c}, false, 6e299);
                 m.SetCellEnergy({r, c}, 8e299);
             }
     },
     {}},
    // A block of fuel at zero heat, its temperatures zeros of either sign: equally hot
    // neighbours send each other zeros whose signs the differences (+0 one way, -0 the other
    // where the signs differ) and the conductances decide, and so do the signs of the heat
    // contents they come to.
    {"temperatures and heat contents of -0 and +0",
     3,
     [](LatticeModel& m) {
         FillMixed(m, 12);
         m.Parameters.Set.HeatTransfer[CellType::Uranium][CellType::Uranium] = -0.1;
         for (int r = 0; r < 6; ++r)
             for (int c = 0; c < 9; ++c) {
                 m.SetCellKind({r, c}, CellType::Uranium);
                 m.SetCellPopulation({r, c}, true, 0);
                 m.SetCellPopulation({r, c}, false, 0);
                 Cell& cell = m.CoreLattice[r][c];
                 cell.Temperature = (r * 3 + c) % 4 == 0 ? -0.0 : 0.0;
                 cell.Energy = (r + c) % 3 == 0 ? -0.0 : 0.0;
             }
     },
     {}},
    // Every cell at rest while some even flows are -0 (a negative conductance): each flow is
    // found, and the corner, which receives none, turns its -0 heat content into +0.
    {"lattice at rest whose even flows are -0",
     3,
     [](LatticeModel& m) {
         m.Parameters.Set.HeatTransfer[CellType::Empty][CellType::Uranium] = -0.5;
         for (const CellPos pos :
              {CellPos{3, 3}, CellPos{0, 0}, CellPos{m.RowCount - 1, m.ColCount - 1}}) {
             m.SetCellKind(pos, CellType::Uranium);
             m.CoreLattice[pos.Row][pos.Col].Energy = -0.0;
         }
     },
     {}},
    // Rows too short for cells that hear from both sides, a lattice of one cell, and the
    // largest lattice the arrays hold.
    {"two columns",
     15,
     [](LatticeModel& m) {
         m = LatticeModel(MinPitch, 200);
         FillMixed(m, 13);
     },
     {}},
    {"a single cell",
     5,
     [](LatticeModel& m) {
         m = LatticeModel(0, 0);
         FillMixed(m, 14);
         m.SetCellKind({0, 0}, CellType::Uranium);
         // With no neighbour on any side, Leak finds no opposite neighbour either and returns 0,
         // so a large moving part stays whole.
         m.SetCellPopulation({0, 0}, true, 3000);
     },
     {}},
    {"the largest lattice",
     10,
     [](LatticeModel& m) {
         m = LatticeModel(5000, 5000);
         m.TemperatureFeedback = true;
         FillMixed(m, 15);
     },
     {}},
    {"empty lattice", 5, [](LatticeModel&) {}, {}},
    // Every cell equally hot, so no flow is found; fuel that is not cooled holds a heat content
    // of -0, which the zero flows from its neighbours turn into +0 (and the corner receives none).
    {"lattice at rest with heat contents of -0",
     3,
     [](LatticeModel& m) {
         for (const CellPos pos :
              {CellPos{3, 3}, CellPos{0, 0}, CellPos{m.RowCount - 1, m.ColCount - 1}}) {
             m.SetCellKind(pos, CellType::Uranium);
             m.CoreLattice[pos.Row][pos.Col].Energy = -0.0;
         }
     },
     {}},
};

class GenerationReference : public testing::TestWithParam<Scenario> {};

// For each of three seeds the scenario is built once and copied. One copy is stepped by
// GenerationStep and the other by the plain step, each with its own generator from the same seed.
// After every generation the return values, generator seeds, models and run states must match bit
// for bit.
TEST_P(GenerationReference, EveryBitAsThePlainGeneration) {
    const Scenario& scenario = GetParam();
    for (std::uint32_t seed : {1u, 20261212u, 0xFFFFFFFFu}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto fast = StartupLattice();
        scenario.Setup(*fast);
        // The copy is taken after Setup, so both models start identical.
        auto plain = std::make_unique<LatticeModel>(*fast);
        RandomGenerator fastRandom(seed), plainRandom(seed);
        RunState fastRun, plainRun;
        for (int g = 0; g < scenario.Generations; ++g) {
            SCOPED_TRACE("generation " + std::to_string(g + 1));
            if (scenario.Between) {
                scenario.Between(*fast, g);
                scenario.Between(*plain, g);
            }
            // SimTime is set by the test, so a FailureTime reads as the generation index.
            fastRun.SimTime = plainRun.SimTime = g;
            const bool fastOk = fast->GenerationStep(fastRun, fastRandom);
            const bool plainOk = PlainGeneration(*plain).Step(plainRun, plainRandom);
            ASSERT_EQ(fastOk, plainOk);
            // Equal seeds mean both generators made the same number of draws, even where the
            // results happen to agree.
            ASSERT_EQ(fastRandom.Seed, plainRandom.Seed);
            ASSERT_EQ(FirstDifference(*fast, *plain), "");
            ASSERT_EQ(FirstDifference(fastRun, plainRun), "");
            // A failure is acknowledged and the run goes on.
            fastRun.FailureCode = plainRun.FailureCode = 0;
        }
    }
}

// gtest parameter names allow only letters, digits and underscores, so every other character
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Layouts, GenerationReference, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
} // namespace lattisim
