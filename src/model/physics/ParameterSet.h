#pragma once

#include "physics/CellType.h"
#include "physics/EnumArray.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lattisim {

// Column of a probability row: what happens to a neutron in a cell.
enum class Outcome {
    Pass = 0, // moves on
    Fission = 1,
    Absorb = 2,
    SlowDown = 3,
};

inline constexpr int OutcomeCount = 4;

// A row with an entry per outcome.
template <class T> using ByOutcome = EnumArray<T, Outcome, OutcomeCount>;

// Probabilities are whole numbers in units of 1/ProbabilityUnit, one per outcome; a complete
// row sums to ProbabilityUnit.
inline constexpr double ProbabilityUnit = 10000.0;
using ProbRow = ByOutcome<std::uint16_t>;
using ProbTable = ByMaterial<ProbRow>;

// Every number that drives the neutron game and the thermal model. Its 648-byte image is the
// whole content of a .prb file and is embedded in layout files (ParameterFile.h).
struct ParameterSet {
    ProbTable FastProb{};
    ProbTable SlowProb{};
    ProbRow RodFastProb{}; // fast row of a fully inserted control rod
    ProbRow RodSlowProb{};
    // [neighbour kind][cell kind]
    ByMaterial<ByMaterial<double>> HeatTransfer{};
    ByMaterial<double> HeatCapacity{};
    double FissionNeutronCount = 0; // neutron yield of one fission
    double FissionHeat = 0;
    double BoilingPoint = 0;
    double BoilingHeat = 0;
    double CoolingFactor = 0;
    double SourceNeutronCount = 0;    // emitted by a source cell per generation
    double HeatScale = 0;             // heat content = capacity * temperature / HeatScale
    std::int32_t EnrichmentIndex = 0; // preset last applied; negative in a file: none
    std::int32_t ModeratorIndex = 0;
    std::int32_t RodPosition = 0; // control-rod insertion, percent
    std::uint32_t Padding = 0;    // no meaning; carried unchanged through files
    friend bool operator==(const ParameterSet&, const ParameterSet&) = default;
};

// The physics a set must allow, whichever way it comes in: the editor's OK, a .prb file, a
// layout file. A probability needs no rule: every 16-bit value is a count of 1/10000, and a row
// that does not sum to 10000 is the teacher's choice.

// The most neutron a fission, or a source cell in one generation, may yield: far beyond a real
// core, and far below the yields that overflow the sums of a single generation.
inline constexpr double MaxNeutronYield = 1000;

// A real of a ParameterSet, in the order the editor checks them.
enum class RealField {
    HeatScale,
    FissionNeutronCount,
    SourceNeutronCount,
    HeatTransfer, // HeatTransfer[First][Second]
    HeatCapacity, // HeatCapacity[First]
    FissionHeat,
    BoilingPoint,
    BoilingHeat,
    CoolingFactor,
};

struct RealSlot {
    RealField Field = RealField::HeatScale;
    int First = 0;
    int Second = 0;
};

// A rule of the physics, as a value of a field can break it. Every real must be finite;
// HeatScale divides every temperature and each heat capacity enters a quotient, so they must
// be greater than 0; the two neutron yields may be at most MaxNeutronYield.
enum class PhysicsRule {
    GreaterThanZero,
    AtMostMaxYield,
    Finite,
};

// The rule a value breaks in a field, or nothing.
std::optional<PhysicsRule> BrokenRule(RealField field, double value);

// A value of a set that breaks a rule; ParameterText.h puts it into words.
struct PhysicsProblem {
    RealSlot Slot;
    double Value = 0;
    PhysicsRule Rule = PhysicsRule::Finite;
};

// The first real of the set, in the order of RealField, that breaks its rule, or nothing.
std::optional<PhysicsProblem> FindPhysicsProblem(const ParameterSet& set);
// The same problem described in the program's built-in English ("the heat capacity of Steam is
// -0.5; it must be greater than 0"), for the readers that have no catalogue at hand.
std::optional<std::string> CheckPhysics(const ParameterSet& set);

// A preset: the fast and slow rows of one material.
struct PresetSlot {
    ProbRow Fast{};
    ProbRow Slow{};
    friend bool operator==(const PresetSlot&, const PresetSlot&) = default;
};

inline constexpr int PresetSlotCount = 4;
using PresetTable = std::array<PresetSlot, PresetSlotCount>;

// The parameter set with the enrichment and moderator presets beside it.
class PhysicsParameters {
public:
    PhysicsParameters() { InitDefaultParameters(); }

    ParameterSet Set;
    PresetTable EnrichmentPresets{}; // uranium rows: natural, 3%, 100% U-235, unused slot
    PresetTable ModeratorPresets{};  // moderator rows: light water, heavy water, two free slots

    void InitDefaultParameters();
    // Copies the uranium rows of slot i; an index outside the table applies nothing.
    void ApplyEnrichmentPreset(int i);
    // Copies the moderator rows of slot i; an index outside the table applies nothing.
    void ApplyModeratorPreset(int i);
    // Blends the absorber rows between the empty rows (0) and the full rod (100).
    void SetRodPosition(int p);
    // The insertion implied by the absorber's slow absorption, limited to 0..100.
    int CurrentRodPosition() const;
};

} // namespace lattisim
