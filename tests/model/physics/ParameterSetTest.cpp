// Default parameters, presets, the control rod and the physics rules of a set.

#include "physics/ParameterSet.h"

#include "physics/ParameterText.h"
#include "text/CatalogEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace lattisim {
namespace {

// Compares every field of a default-constructed PhysicsParameters with literal tables, so a
// changed default must be changed in both places. Each probability row sums to 10000, e.g. uranium
// fast 9460 + 10 + 500 + 30. That is why the editor's check of the defaults asks no sum question.
TEST(ParameterSet, DefaultsMatchTheTablesOfThePile) {
    const PhysicsParameters params;
    const ParameterSet& p = params.Set;
    // Rows follow CellType order as the later tests use it: 0 Empty, 1 Uranium, 2 Moderator, 3
    // Absorber, 4 Source, 5 Detector, 6 Steam. Columns are outcomes, with index 0 as
    // Outcome::Pass, 2 as Outcome::Absorb and 3 as Outcome::SlowDown.
    const ProbTable fast = {{{{9993, 0, 5, 2},
                              {9460, 10, 500, 30},
                              {5400, 0, 100, 4500},
                              {8000, 0, 1500, 500},
                              {9980, 0, 10, 10},
                              {9980, 0, 10, 10},
                              {9980, 0, 10, 10}}}};
    // The last column, SlowDown, is 0 in every slow row.
    const ProbTable slow = {{{{9990, 0, 10, 0},
                              {8295, 1205, 500, 0},
                              {9000, 0, 1000, 0},
                              {1000, 0, 9000, 0},
                              {9950, 0, 50, 0},
                              {9900, 0, 100, 0},
                              {9995, 0, 5, 0}}}};
    EXPECT_EQ(p.FastProb, fast);
    EXPECT_EQ(p.SlowProb, slow);
    // The full-rod rows equal the default absorber rows (material 3) of both tables. A fresh set
    // therefore already behaves as a fully inserted rod, although RodPosition below is 0.
    EXPECT_EQ(p.RodFastProb, (ProbRow{8000, 0, 1500, 500}));
    EXPECT_EQ(p.RodSlowProb, (ProbRow{1000, 0, 9000, 0}));
    EXPECT_EQ(p.HeatCapacity, (std::array<double, 7>{0.001, 0.7, 1.0, 0.5, 0.3, 0.3, 0.3}));
    EXPECT_EQ(p.FissionNeutronCount, 2.5);
    EXPECT_EQ(p.FissionHeat, 2.0);
    EXPECT_EQ(p.BoilingPoint, 300.0);
    EXPECT_EQ(p.BoilingHeat, 1000.0);
    EXPECT_EQ(p.CoolingFactor, 0.2);
    EXPECT_EQ(p.SourceNeutronCount, 500.0);
    EXPECT_EQ(p.HeatScale, 0.001);
    EXPECT_EQ(p.EnrichmentIndex, 0);
    EXPECT_EQ(p.ModeratorIndex, 0);
    EXPECT_EQ(p.RodPosition, 0);
    EXPECT_EQ(p.Padding, 0u);
    // The heat-transfer matrix must be symmetric and follow one rule. Any pair with Empty gives
    // 0.5; otherwise any pair with Moderator gives 1.0; Steam with itself gives 0.8; everything
    // else gives 0.1. The Empty test comes first, so HeatTransfer[0][2] is 0.5, not 1.0.
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(p.HeatTransfer[i][j], p.HeatTransfer[j][i]);
            const bool empty = i == 0 || j == 0;
            const bool moderator = i == 2 || j == 2;
            const double expected = empty ? 0.5 : moderator ? 1.0 : (i == 6 && j == 6) ? 0.8 : 0.1;
            EXPECT_EQ(p.HeatTransfer[i][j], expected) << i << "," << j;
        }
    // Spot checks of the preset tables. Moderator slot 2 and enrichment slot 3 equal a
    // value-initialised PresetSlot, so nothing was stored there; PresetsReplaceOnlyTheirOwnRows
    // shows such a slot applies as all-zero rows.
    EXPECT_EQ(params.EnrichmentPresets[2].Fast, (ProbRow{8970, 500, 500, 30}));
    EXPECT_EQ(params.EnrichmentPresets[1].Slow, (ProbRow{7800, 1700, 500, 0}));
    EXPECT_EQ(params.ModeratorPresets[1].Slow, (ProbRow{9500, 0, 500, 0}));
    EXPECT_EQ(params.ModeratorPresets[2], PresetSlot{});
    EXPECT_EQ(params.EnrichmentPresets[3], PresetSlot{});
}

// SetRodPosition writes the absorber's fast and slow rows by blending the Empty row (position 0)
// toward the full-rod rows (position 100). At 50 the fast row is 9993 − 1993/2 = 8996.5 → 8996,
// then 5 + 1495/2 = 752.5 → 752, then 2 + 498/2 = 251, so the halves drop and the row sums to
// 9999. The slow row becomes 9990 − 8990/2 = 5495 and 10 + 8990/2 = 4505.
TEST(ParameterSet, RodBlendsTheAbsorberBetweenEmptyAndFullRod) {
    struct Case {
        int Position;
        ProbRow Fast;
        ProbRow Slow;
    } cases[] = {
        {0, {9993, 0, 5, 2}, {9990, 0, 10, 0}},
        {50, {8996, 0, 752, 251}, {5495, 0, 4505, 0}},
        {100, {8000, 0, 1500, 500}, {1000, 0, 9000, 0}},
    };
    for (const Case& c : cases) {
        PhysicsParameters params;
        params.SetRodPosition(c.Position);
        EXPECT_EQ(params.Set.RodPosition, c.Position);
        EXPECT_EQ(params.Set.FastProb[CellType::Absorber], c.Fast) << c.Position;
        EXPECT_EQ(params.Set.SlowProb[CellType::Absorber], c.Slow) << c.Position;
        // The position is also read back from the rows, and for these three cases it returns the
        // value it was given.
        EXPECT_EQ(params.CurrentRodPosition(), c.Position);
    }
}

// CurrentRodPosition places the absorber's slow Absorb entry between the Empty row's (10) and the
// full rod's (9000). A fresh set reads 100 because its absorber row already is the full-rod row,
// even though Set.RodPosition is 0.
TEST(ParameterSet, CurrentRodPositionIsLimitedAndSafeWithoutADivisor) {
    PhysicsParameters params;
    EXPECT_EQ(params.CurrentRodPosition(), 100);
    params.SetRodPosition(37);
    EXPECT_EQ(params.CurrentRodPosition(), 37);
    params.Set.SlowProb[CellType::Absorber][Outcome::Absorb] =
        9900; // more than the full rod absorbs
    // Clamped to 100 instead of reading past the top of the range.
    EXPECT_EQ(params.CurrentRodPosition(), 100);
    params.Set.SlowProb[CellType::Absorber][Outcome::Absorb] = 0; // less than an empty cell
    // Clamped at the bottom to 0.
    EXPECT_EQ(params.CurrentRodPosition(), 0);
    // With the full rod's Absorb equal to the Empty row's, the range has zero width, and the call
    // must return 0 rather than divide by that difference.
    params.Set.RodSlowProb[Outcome::Absorb] = params.Set.SlowProb[CellType::Empty][Outcome::Absorb];
    EXPECT_EQ(params.CurrentRodPosition(), 0);
}

// Applying a preset copies its slot into one material's rows and records the index. expected
// starts as a copy of the set, so EXPECT_EQ fails if any other field moves. An enrichment preset
// writes the Uranium fast and slow rows.
TEST(ParameterSet, PresetsReplaceOnlyTheirOwnRows) {
    PhysicsParameters params;
    ParameterSet expected = params.Set;
    params.ApplyEnrichmentPreset(2);
    expected.EnrichmentIndex = 2;
    expected.FastProb[CellType::Uranium] = {8970, 500, 500, 30};
    expected.SlowProb[CellType::Uranium] = {7800, 1700, 500, 0};
    EXPECT_EQ(params.Set, expected);

    // A moderator preset writes the Moderator rows. Only the slow row changes in expected, so slot
    // 1's fast row has to equal the default moderator fast row for this to pass.
    params.ApplyModeratorPreset(1);
    expected.ModeratorIndex = 1;
    expected.SlowProb[CellType::Moderator] = {9500, 0, 500, 0};
    EXPECT_EQ(params.Set, expected);

    // A slot nothing was stored into holds zeros.
    params.ApplyModeratorPreset(2);
    // The all-zero rows are written as they are; nothing here refuses a row that sums to 0.
    EXPECT_EQ(params.Set.FastProb[CellType::Moderator], (ProbRow{0, 0, 0, 0}));
    EXPECT_EQ(params.Set.SlowProb[CellType::Moderator], (ProbRow{0, 0, 0, 0}));
}

TEST(ParameterSet, IndicesOutsideThePresetTablesApplyNothing) {
    // Slot 3 exists (see the defaults test), so -1, 4 and 1000 lie outside the tables. The uranium
    // row is changed first so that any write would show. Both indices are set to the bad value
    // beforehand, so the comparison holds whether or not Apply stores the index.
    for (int index : {-1, 4, 1000}) {
        PhysicsParameters params;
        params.Set.FastProb[CellType::Uranium] = {1, 2, 3, 4};
        params.Set.EnrichmentIndex = index;
        params.Set.ModeratorIndex = index;
        const ParameterSet before = params.Set;
        params.ApplyEnrichmentPreset(index);
        params.ApplyModeratorPreset(index);
        EXPECT_EQ(params.Set, before) << index;
    }
}

// Every way a set comes in (the editor's OK, a .prb file, a layout file) is judged by these
// rules, so the message names the first offending value in the order the editor reads them.
// CheckPhysics says it in the built-in English of the readers that have no catalogue.
TEST(PhysicsCheck, NamesTheFirstValueThatBreaksItsRule) {
    // Built because the rules must name these values. A NaN fails "greater than 0" while an
    // infinity fails "a finite number", and they print as NaN, Inf and -Inf.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        std::function<void(ParameterSet&)> Change;
        std::optional<std::string> Problem; // nothing: the set is accepted
    };
    // Each case changes a fresh default set and expects either nothing (accepted) or the exact
    // English sentence. Values print as -0.001 or 1000.5, and 1e308 prints as 1E308.
    const Case cases[] = {
        {"defaults", [](ParameterSet&) {}, std::nullopt},
        {"HeatScale 0", [](ParameterSet& s) { s.HeatScale = 0; },
         "HeatScale is 0; it must be greater than 0"},
        {"HeatScale negative", [](ParameterSet& s) { s.HeatScale = -0.001; },
         "HeatScale is -0.001; it must be greater than 0"},
        {"HeatScale NaN", [](ParameterSet& s) { s.HeatScale = NaN; },
         "HeatScale is NaN; it must be greater than 0"},
        {"HeatScale infinite", [](ParameterSet& s) { s.HeatScale = Inf; },
         "HeatScale is Inf; it must be a finite number"},
        {"steam capacity negative", [](ParameterSet& s) { s.HeatCapacity[CellType::Steam] = -0.5; },
         "the heat capacity of Steam is -0.5; it must be greater than 0"},
        {"empty capacity 0", [](ParameterSet& s) { s.HeatCapacity[CellType::Empty] = 0; },
         "the heat capacity of Empty is 0; it must be greater than 0"},
        {"fission yield at the limit", [](ParameterSet& s) { s.FissionNeutronCount = 1000; },
         std::nullopt},
        {"fission yield over the limit", [](ParameterSet& s) { s.FissionNeutronCount = 1000.5; },
         "the fission neutron yield is 1000.5; it must be at most 1000"},
        {"source yield 1e308", [](ParameterSet& s) { s.SourceNeutronCount = 1e308; },
         "the source neutron yield is 1E308; it must be at most 1000"},
        {"source yield minus infinity", [](ParameterSet& s) { s.SourceNeutronCount = -Inf; },
         "the source neutron yield is -Inf; it must be a finite number"},
        {"heat transfer NaN", [](ParameterSet& s) { s.HeatTransfer[2][5] = NaN; },
         "the heat transfer factor in column Moderator, row Detector is NaN; it must be a finite "
         "number"},
        {"cooling factor infinite", [](ParameterSet& s) { s.CoolingFactor = Inf; },
         "the cooling factor is Inf; it must be a finite number"},
        // Values a teacher may want for a lesson, however odd: no rule refuses them.
        {"odd but allowed",
         [](ParameterSet& s) {
             // None of these is refused. CoolingFactor has no upper bound; zero boiling heat,
             // fission heat and source yield are allowed; heat transfer may be negative; and
             // probability rows are not summed here, even 65535 + 65535.
             s.CoolingFactor = 1.5;
             s.BoilingHeat = 0;
             s.BoilingPoint = 15;
             s.FissionHeat = 0;
             s.SourceNeutronCount = 0;
             s.HeatTransfer[0][1] = -0.5;
             s.FastProb[CellType::Uranium] = {65535, 65535, 0, 0};
         },
         std::nullopt},
        // Two offences: the one the editor reaches first is named.
        {"HeatScale before the capacities",
         [](ParameterSet& s) {
             // HeatScale is checked before the capacities, so Uranium's zero capacity is not the
             // one named.
             s.HeatCapacity[CellType::Uranium] = 0;
             s.HeatScale = 0;
         },
         "HeatScale is 0; it must be greater than 0"},
        {"yields before the capacities",
         [](ParameterSet& s) {
             // The yields are also checked before the capacities: the source yield of 2000 is
             // named, not the zero capacity.
             s.HeatCapacity[CellType::Uranium] = 0;
             s.SourceNeutronCount = 2000;
         },
         "the source neutron yield is 2000; it must be at most 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh default set per case, so one case's change cannot leak into the next.
        ParameterSet set = PhysicsParameters().Set;
        c.Change(set);
        EXPECT_EQ(CheckPhysics(set), c.Problem);
    }
}

// The same problem in a catalogue's words: the Hungarian one names the materials as the
// Hungarian editor's grids do, and writes the value with its decimal comma.
TEST(PhysicsCheck, ProblemIsToldInTheCataloguesWords) {
    Catalog hungarian(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    ParameterSet set = PhysicsParameters().Set;
    set.HeatCapacity[CellType::Steam] = -0.5;
    // FindPhysicsProblem returns the problem as data: field, material index, value and rule.
    // PhysicsProblemText then words it in the given catalogue's language.
    const std::optional<PhysicsProblem> problem = FindPhysicsProblem(set);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->Slot.Field, RealField::HeatCapacity);
    EXPECT_EQ(problem->Slot.First, static_cast<int>(CellType::Steam));
    EXPECT_EQ(problem->Value, -0.5);
    EXPECT_EQ(problem->Rule, PhysicsRule::GreaterThanZero);
    EXPECT_EQ(PhysicsProblemText(*problem, CatalogWords(hungarian)),
              "Gőz hőkapacitása: -0,5, pedig nagyobbnak kell lennie 0-nál");

    // Built by hand, not found by the check. The text is composed from the fields alone, so 7 is
    // worded under the Finite rule although 7 is finite. The slot holds column Moderator, then row
    // Detector.
    const PhysicsProblem heatTransfer{{RealField::HeatTransfer,
                                       static_cast<int>(CellType::Moderator),
                                       static_cast<int>(CellType::Detector)},
                                      7,
                                      PhysicsRule::Finite};
    EXPECT_EQ(PhysicsProblemText(heatTransfer, CatalogWords(hungarian)),
              "hőátadási tényező (Moderátor oszlop, Detektor sor): 7, pedig véges számnak kell "
              "lennie");
}

// The built-in English is the shipped English catalogue's, word for word.
TEST(PhysicsCheck, BuiltInEnglishIsTheEnglishCatalogues) {
    Catalog english(std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini");
    // Every caption entry with a built-in text must match the English catalogue exactly. Entries
    // without one (MissingText) are skipped, so this loop alone would pass with no built-in texts
    // at all.
    for (int entry : catalog::AllCaptionEntries) {
        if (const std::string builtIn = BuiltInEnglishText(entry); builtIn != MissingText) {
            EXPECT_EQ(builtIn, english.CatalogText(entry)) << "entry " << entry;
        }
    }
    // Every word CheckPhysics and the file reader need is among them.
    for (int entry : {catalog::PhysicsProblemSentence, catalog::HeatScaleProblemSentence,
                      catalog::HeatScaleName, catalog::RuleGreaterThanZero, catalog::RuleAtMost,
                      catalog::RuleFinite, catalog::HeatCapacityName, catalog::HeatTransferName,
                      catalog::CoolingFactorName, catalog::EditorSteam, catalog::NotAParameterFile,
                      catalog::DamagedParameterFile})
        EXPECT_NE(BuiltInEnglishText(entry), MissingText) << "entry " << entry;
}

} // namespace
} // namespace lattisim
