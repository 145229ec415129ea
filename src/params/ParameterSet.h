#pragma once

#include "core/CellType.h"

#include <array>
#include <cstdint>

namespace lattisim {

// Column of a probability row: what happens to a neutron in a cell.
enum Outcome : int {
    opPass = 0, // moves on
    opFission = 1,
    opAbsorb = 2,
    opSlowDown = 3,
};

inline constexpr int OutcomeCount = 4;

// Probabilities are whole numbers in units of 1/ProbabilityUnit, one per outcome; a complete
// row sums to ProbabilityUnit.
inline constexpr double ProbabilityUnit = 10000.0;
using ProbRow = std::array<std::uint16_t, OutcomeCount>;
using ProbTable = std::array<ProbRow, CellTypeCount>;

// Every number that drives the neutron game and the thermal model. Its 648-byte image is the
// whole content of a .prb file and is embedded in layout files (ParameterFile.h).
struct ParameterSet {
    ProbTable FastProb{};
    ProbTable SlowProb{};
    ProbRow RodFastProb{}; // fast row of a fully inserted control rod
    ProbRow RodSlowProb{};
    // [neighbour kind][cell kind]
    std::array<std::array<double, CellTypeCount>, CellTypeCount> HeatTransfer{};
    std::array<double, CellTypeCount> HeatCapacity{};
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
