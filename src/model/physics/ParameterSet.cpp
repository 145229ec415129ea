#include "physics/ParameterSet.h"

#include "physics/ParameterText.h"

#include <cmath>
#include <utility>
#include <vector>

namespace lattisim {

namespace {

constexpr PresetTable DefaultEnrichmentPresets = {{
    {{9460, 10, 500, 30}, {8295, 1205, 500, 0}},  // natural uranium
    {{9460, 10, 500, 30}, {7800, 1700, 500, 0}},  // 3% U-235
    {{8970, 500, 500, 30}, {7800, 1700, 500, 0}}, // 100% U-235
    {},
}};

constexpr PresetTable DefaultModeratorPresets = {{
    {{5400, 0, 100, 4500}, {9000, 0, 1000, 0}}, // light water
    {{5400, 0, 100, 4500}, {9500, 0, 500, 0}},  // heavy water
    {},
    {},
}};

constexpr std::array<std::array<double, CellTypeCount>, CellTypeCount> DefaultHeatTransfer = {{
    {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.8},
}};

bool InPresetTable(int i) {
    return i >= 0 && i < PresetSlotCount;
}

// e + p * (r - e) / 100, rounded half to even and stored modulo 2^16.
std::uint16_t Blend(std::uint16_t e, std::uint16_t r, int p) {
    const int difference = static_cast<int>(r) - static_cast<int>(e);
    const double value = e + difference / 100.0 * p;
    return static_cast<std::uint16_t>(static_cast<long long>(std::nearbyint(value)));
}

} // namespace

void PhysicsParameters::InitDefaultParameters() {
    EnrichmentPresets = DefaultEnrichmentPresets;
    ModeratorPresets = DefaultModeratorPresets;
    Set = ParameterSet{};
    Set.EnrichmentIndex = 0;
    Set.ModeratorIndex = 0;

    const PresetSlot& uranium = EnrichmentPresets[Set.EnrichmentIndex];
    const PresetSlot& moderator = ModeratorPresets[Set.ModeratorIndex];
    Set.FastProb[ctEmpty] = {9993, 0, 5, 2};
    Set.FastProb[ctUranium] = uranium.Fast;
    Set.FastProb[ctModerator] = moderator.Fast;
    Set.FastProb[ctAbsorber] = {8000, 0, 1500, 500};
    Set.RodFastProb = Set.FastProb[ctAbsorber];
    Set.FastProb[ctSource] = {9980, 0, 10, 10};
    Set.FastProb[ctDetector] = {9980, 0, 10, 10};
    Set.FastProb[ctSteam] = {9980, 0, 10, 10};

    Set.SlowProb[ctEmpty] = {9990, 0, 10, 0};
    Set.SlowProb[ctUranium] = uranium.Slow;
    Set.SlowProb[ctModerator] = moderator.Slow;
    Set.SlowProb[ctAbsorber] = {1000, 0, 9000, 0};
    Set.RodSlowProb = Set.SlowProb[ctAbsorber];
    Set.SlowProb[ctSource] = {9950, 0, 50, 0};
    Set.SlowProb[ctDetector] = {9900, 0, 100, 0};
    Set.SlowProb[ctSteam] = {9995, 0, 5, 0};

    Set.FissionNeutronCount = 2.5;
    Set.FissionHeat = 2.0;
    Set.BoilingPoint = 300.0;
    Set.BoilingHeat = 1000.0;
    Set.CoolingFactor = 0.2;
    Set.SourceNeutronCount = 500.0;
    Set.HeatScale = 0.001;
    Set.HeatCapacity = {0.001, 0.7, 1.0, 0.5, 0.3, 0.3, 0.3};
    Set.HeatTransfer = DefaultHeatTransfer;
    Set.RodPosition = 0;
}

void PhysicsParameters::ApplyEnrichmentPreset(int i) {
    if (!InPresetTable(i))
        return;
    Set.EnrichmentIndex = i;
    Set.FastProb[ctUranium] = EnrichmentPresets[i].Fast;
    Set.SlowProb[ctUranium] = EnrichmentPresets[i].Slow;
}

void PhysicsParameters::ApplyModeratorPreset(int i) {
    if (!InPresetTable(i))
        return;
    Set.ModeratorIndex = i;
    Set.FastProb[ctModerator] = ModeratorPresets[i].Fast;
    Set.SlowProb[ctModerator] = ModeratorPresets[i].Slow;
}

void PhysicsParameters::SetRodPosition(int p) {
    Set.RodPosition = p;
    // Slow table first, each table in the column order absorb, fission, slow down, pass.
    constexpr Outcome Order[] = {opAbsorb, opFission, opSlowDown, opPass};
    for (Outcome k : Order)
        Set.SlowProb[ctAbsorber][k] = Blend(Set.SlowProb[ctEmpty][k], Set.RodSlowProb[k], p);
    for (Outcome k : Order)
        Set.FastProb[ctAbsorber][k] = Blend(Set.FastProb[ctEmpty][k], Set.RodFastProb[k], p);
}

int PhysicsParameters::CurrentRodPosition() const {
    const double a = Set.SlowProb[ctAbsorber][opAbsorb];
    const double e = Set.SlowProb[ctEmpty][opAbsorb];
    const double r = Set.RodSlowProb[opAbsorb];
    // A rod row that absorbs like an empty cell implies no position: report the rod as out.
    if (r == e)
        return 0;
    const double position = std::nearbyint(100 * (a - e) / (r - e));
    if (position < 0)
        return 0;
    if (position > 100)
        return 100;
    return static_cast<int>(position);
}

std::optional<PhysicsRule> BrokenRule(RealField field, double value) {
    switch (field) {
    case RealField::HeatScale:
    case RealField::HeatCapacity:
        if (!(value > 0))
            return PhysicsRule::GreaterThanZero;
        break;
    case RealField::FissionNeutronCount:
    case RealField::SourceNeutronCount:
        if (std::isfinite(value) && value > MaxNeutronYield)
            return PhysicsRule::AtMostMaxYield;
        break;
    default:
        break;
    }
    if (!std::isfinite(value))
        return PhysicsRule::Finite;
    return std::nullopt;
}

std::optional<PhysicsProblem> FindPhysicsProblem(const ParameterSet& set) {
    std::vector<std::pair<RealSlot, double>> reals = {
        {{RealField::HeatScale}, set.HeatScale},
        {{RealField::FissionNeutronCount}, set.FissionNeutronCount},
        {{RealField::SourceNeutronCount}, set.SourceNeutronCount},
    };
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = 0; j < CellTypeCount; ++j)
            reals.push_back({{RealField::HeatTransfer, i, j}, set.HeatTransfer[i][j]});
    for (int m = 0; m < CellTypeCount; ++m)
        reals.push_back({{RealField::HeatCapacity, m}, set.HeatCapacity[m]});
    reals.insert(reals.end(), {
                                  {{RealField::FissionHeat}, set.FissionHeat},
                                  {{RealField::BoilingPoint}, set.BoilingPoint},
                                  {{RealField::BoilingHeat}, set.BoilingHeat},
                                  {{RealField::CoolingFactor}, set.CoolingFactor},
                              });
    for (const auto& [slot, value] : reals)
        if (const std::optional<PhysicsRule> rule = BrokenRule(slot.Field, value))
            return PhysicsProblem{slot, value, *rule};
    return std::nullopt;
}

std::optional<std::string> CheckPhysics(const ParameterSet& set) {
    if (const std::optional<PhysicsProblem> problem = FindPhysicsProblem(set))
        return PhysicsProblemText(*problem, BuiltInEnglishText);
    return std::nullopt;
}

} // namespace lattisim
