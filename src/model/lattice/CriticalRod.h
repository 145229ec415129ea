#pragma once

// The rod position at which a pile is exactly critical: where its cold, source-free growth
// factor per generation is 1.
//
// The growth factor is measured on a copy of the pile with the temperature feedback off, the
// temperatures and steam left as they are (no thermal pass runs), the sources silent and every
// cell advanced by expected values, whatever its population: the answer needs no random draw.
// After each generation the populations are scaled back to a fixed total, so that the edge
// rule always sees the populations of a working pile; the ratio of totals then settles on the
// growth factor (a power iteration).

#include "lattice/LatticeModel.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace lattisim {

// The neutron total of the iteration: this many per fuel cell, or per cell of the drawn
// lattice when there is no fuel.
inline constexpr double GrowthPopulationPerCell = 1000;
// The search brackets the critical position to this many percent of rod insertion.
inline constexpr double CriticalRodResolution = 0.1;

// Blends the absorber rows between the empty rows (0) and the full rod (100) as
// PhysicsParameters::SetRodPosition does, for a position between whole percents too.
void SetFractionalRodPosition(PhysicsParameters& parameters, double position);

// The converged growth factor of one rod position.
struct GrowthFactor {
    double Growth = 0;
    int Generations = 0;    // generations iterated for it
    bool Converged = false; // false: the generation limit was reached first
};

// Iterates the neutron populations of a copy of a pile. Each measurement starts from the
// populations the last one left, so nearby rod positions settle quickly.
class GrowthIteration {
public:
    explicit GrowthIteration(const LatticeModel& model);

    // Asked between generations; false stops the iteration.
    using KeepGoing = std::function<bool()>;
    // The growth factor with the rod at the position (percent, 0..100); nothing when
    // keepGoing stopped it.
    std::optional<GrowthFactor> Measure(double rodPosition, const KeepGoing& keepGoing = {});

    // The copy iterated: its populations are the latest distribution.
    const LatticeModel& Pile() const { return *Pile_; }

    // The ratio of totals has settled when it repeats itself with a period of at most
    // MaxCyclePeriod generations, to GrowthTolerance, for SettledGenerations generations in a
    // row (and for two periods at least).
    static constexpr int MaxCyclePeriod = 50;
    static constexpr double GrowthTolerance = 1e-9;
    static constexpr int SettledGenerations = 20;
    // A ratio that trembles without such a period has settled when its means over two windows
    // of TremblingWindow generations in a row differ by TremblingTolerance at most.
    static constexpr std::size_t TremblingWindow = 200;
    static constexpr double TremblingTolerance = 1e-7;
    // The most generations one measurement iterates; it then takes the mean of the last half.
    static constexpr int MaxGenerations = 10000;

private:
    // What a cell does with its neutron at the current rod position; see AdvanceCell.
    struct CellRates {
        double FastFission = 0, FastAbsorb = 0, FastSlowDown = 0;
        double SlowFission = 0, SlowAbsorb = 0;
    };
    void PrepareRates(double rodPosition);
    // One generation; returns the new total before it is scaled back.
    double Generation();
    void AdvanceCell(const CellPos& pos);
    // The share of moving neutron of the cell that leaves towards the absent neighbour d.
    double EdgeShare(const std::array<CellPos, 4>& neighbours, int d, bool fast, double n) const;

    std::unique_ptr<LatticeModel> Pile_;
    std::array<std::array<CellRates, MaxLatticeCols>, MaxLatticeRows> Rates_{};
    double Total_ = 0;
};

enum class Criticality {
    CriticalInside,     // critical at a rod position between 0 and 100
    SubcriticalRodOut,  // below 1 even with the rod out
    SupercriticalRodIn, // above 1 even with the rod fully in
};

struct CriticalRodResult {
    Criticality Outcome = Criticality::CriticalInside;
    double GrowthRodOut = 0;
    double GrowthRodIn = 0;
    // CriticalInside only: the position found, to CriticalRodResolution, and the growth factor
    // measured there.
    double Position = 0;
    double GrowthAtPosition = 0;
    // False when a measurement reached GrowthIteration::MaxGenerations before it settled.
    bool Settled = true;
};

// Reports the share of the search done (0..1), often; false stops the search.
using CriticalSearchProgress = std::function<bool(double done)>;

// Measures the pile with the rod out and fully in and, when the two lie either side of 1,
// bisects between them. The model is read only; nothing when the search was stopped.
std::optional<CriticalRodResult>
FindCriticalRodPosition(const LatticeModel& model, const CriticalSearchProgress& progress = {});

} // namespace lattisim
