/*
 * Fills a PhysicsParameters with its built-in values, keeps its material rows in step with the
 * preset and rod controls, and checks the reals of a ParameterSet against the physics rules. The
 * preset methods copy a slot's rows into the uranium or moderator rows; SetRodPosition rebuilds
 * the absorber rows from the empty rows and the rod rows, and CurrentRodPosition reads that blend
 * back. FindPhysicsProblem puts every real through BrokenRule in the order of RealField and stops
 * at the first that fails; CheckPhysics words that problem in the built-in English.
 */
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

constexpr ByMaterial<ByMaterial<double>> DefaultHeatTransfer = {{{
    {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1},
    {0.5, 0.1, 1.0, 0.1, 0.1, 0.1, 0.8},
}}};

// Valid slots are 0 to PresetSlotCount - 1, that is 0..3; a slot left as {} holds rows of zeros
// and still applies.
bool InPresetTable(int i) {
    return i >= 0 && i < PresetSlotCount;
}

// e + p * (r - e) / 100, rounded half to even and stored modulo 2^16.
std::uint16_t Blend(std::uint16_t e, std::uint16_t r, int p) {
    const int difference = static_cast<int>(r) - static_cast<int>(e);
    // Example: e = 10, r = 9000, p = 50 gives 10 + 89.9 * 50 = 4505.
    const double value = e + difference / 100.0 * p;
    return static_cast<std::uint16_t>(static_cast<long long>(std::nearbyint(value)));
}

} // namespace

void PhysicsParameters::InitDefaultParameters() {
    // The preset tables are copied before their slot 0 rows are read, so the default set starts
    // from the built-in presets whatever the tables held before.
    EnrichmentPresets = DefaultEnrichmentPresets;
    ModeratorPresets = DefaultModeratorPresets;
    // Resetting the whole set also zeroes Padding and every value not assigned below.
    Set = ParameterSet{};
    Set.EnrichmentIndex = 0;
    Set.ModeratorIndex = 0;

    const PresetSlot& uranium = EnrichmentPresets[Set.EnrichmentIndex];
    const PresetSlot& moderator = ModeratorPresets[Set.ModeratorIndex];
    Set.FastProb[CellType::Empty] = {9993, 0, 5, 2};
    Set.FastProb[CellType::Uranium] = uranium.Fast;
    Set.FastProb[CellType::Moderator] = moderator.Fast;
    Set.FastProb[CellType::Absorber] = {8000, 0, 1500, 500};
    // The rod rows copy the default absorber rows, so a fully inserted rod absorbs like the
    // default absorber.
    Set.RodFastProb = Set.FastProb[CellType::Absorber];
    Set.FastProb[CellType::Source] = {9980, 0, 10, 10};
    Set.FastProb[CellType::Detector] = {9980, 0, 10, 10};
    Set.FastProb[CellType::Steam] = {9980, 0, 10, 10};

    Set.SlowProb[CellType::Empty] = {9990, 0, 10, 0};
    Set.SlowProb[CellType::Uranium] = uranium.Slow;
    Set.SlowProb[CellType::Moderator] = moderator.Slow;
    Set.SlowProb[CellType::Absorber] = {1000, 0, 9000, 0};
    Set.RodSlowProb = Set.SlowProb[CellType::Absorber];
    Set.SlowProb[CellType::Source] = {9950, 0, 50, 0};
    Set.SlowProb[CellType::Detector] = {9900, 0, 100, 0};
    Set.SlowProb[CellType::Steam] = {9995, 0, 5, 0};

    Set.FissionNeutronCount = 2.5;
    Set.FissionHeat = 2.0;
    Set.BoilingPoint = 300.0;
    Set.BoilingHeat = 1000.0;
    Set.CoolingFactor = 0.2;
    Set.SourceNeutronCount = 500.0;
    Set.HeatScale = 0.001;
    // Values in material order: Empty, Uranium, Moderator, Absorber, Source, Detector, Steam.
    Set.HeatCapacity = {0.001, 0.7, 1.0, 0.5, 0.3, 0.3, 0.3};
    Set.HeatTransfer = DefaultHeatTransfer;
    Set.RodPosition = 0;
}

void PhysicsParameters::ApplyEnrichmentPreset(int i) {
    if (!InPresetTable(i))
        return;
    Set.EnrichmentIndex = i;
    Set.FastProb[CellType::Uranium] = EnrichmentPresets[i].Fast;
    Set.SlowProb[CellType::Uranium] = EnrichmentPresets[i].Slow;
}

void PhysicsParameters::ApplyModeratorPreset(int i) {
    if (!InPresetTable(i))
        return;
    Set.ModeratorIndex = i;
    Set.FastProb[CellType::Moderator] = ModeratorPresets[i].Fast;
    Set.SlowProb[CellType::Moderator] = ModeratorPresets[i].Slow;
}

// p is stored as given and not limited; outside 0..100 the blend reaches beyond the empty or rod
// rows. At p = 50 the default slow absorber row gets Absorb 4505 and Pass 5495 from the empty
// row's 10/9990 and the rod row's 9000/1000, keeping the sum at 10000.
void PhysicsParameters::SetRodPosition(int p) {
    Set.RodPosition = p;
    // Slow table first, each table in the column order absorb, fission, slow down, pass.
    constexpr Outcome Order[] = {Outcome::Absorb, Outcome::Fission, Outcome::SlowDown,
                                 Outcome::Pass};
    for (Outcome k : Order)
        Set.SlowProb[CellType::Absorber][k] =
            Blend(Set.SlowProb[CellType::Empty][k], Set.RodSlowProb[k], p);
    for (Outcome k : Order)
        Set.FastProb[CellType::Absorber][k] =
            Blend(Set.FastProb[CellType::Empty][k], Set.RodFastProb[k], p);
}

// Inverts SetRodPosition on the slow Absorb column alone, rounded to the nearest integer: with e =
// 10, r = 9000 and a = 4505, 100 * 4495 / 8990 gives 50.
int PhysicsParameters::CurrentRodPosition() const {
    const double a = Set.SlowProb[CellType::Absorber][Outcome::Absorb];
    const double e = Set.SlowProb[CellType::Empty][Outcome::Absorb];
    const double r = Set.RodSlowProb[Outcome::Absorb];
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

// Each rule applies only to its own fields; every field then falls through to the finiteness test
// at the end.
std::optional<PhysicsRule> BrokenRule(RealField field, double value) {
    switch (field) {
    case RealField::HeatScale:
    case RealField::HeatCapacity:
        // Written as !(value > 0) so that NaN also fails here and is reported as GreaterThanZero
        // rather than Finite; positive infinity passes this test and is caught as Finite below.
        if (!(value > 0))
            return PhysicsRule::GreaterThanZero;
        break;
    case RealField::FissionNeutronCount:
    case RealField::SourceNeutronCount:
        // The isfinite guard leaves infinity and NaN to the Finite rule; only an upper bound
        // applies to the yields.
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
    // Built in the order of RealField so that the first entry that fails is the first problem in
    // that order: 3 + 49 + 7 + 4 = 63 reals, every real of the set.
    std::vector<std::pair<RealSlot, double>> reals = {
        {{RealField::HeatScale}, set.HeatScale},
        {{RealField::FissionNeutronCount}, set.FissionNeutronCount},
        {{RealField::SourceNeutronCount}, set.SourceNeutronCount},
    };
    // HeatTransfer row by row, i outer, matching RealSlot's First and Second.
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
