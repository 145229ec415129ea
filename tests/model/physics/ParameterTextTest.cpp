// The parameter editor's texts without its widgets: number texts, the places of the values,
// taking the texts into the set, and the check of OK.

#include "physics/ParameterText.h"

#include "text/CatalogEntries.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace lattisim {
namespace {

// The editor's texts in a map, with a record of what the check showed and asked.
struct FakeView : ParameterCheckView {
    // Keyed by control, column and row; a place never written reads as an empty string.
    std::map<std::tuple<EditorControl, int, int>, std::string> Texts;
    // Each control the check moves to, in order, so tests can assert the visiting order and where
    // the check stopped.
    std::vector<EditorControl> Entered;
    std::pair<int, int> Current{-1, -1}; // column, row
    std::vector<std::string> Questions;
    // The selected cell at each question, to assert which cell was current when the user was
    // asked.
    std::vector<std::pair<int, int>> CurrentAtQuestion;
    // Returned by every Confirm; false plays a user answering No.
    bool Answer = true;

    std::string Text(const TextPlace& p) const override {
        const auto it = Texts.find({p.Control, p.Col, p.Row});
        return it == Texts.end() ? "" : it->second;
    }
    void SetText(const TextPlace& p, const std::string& text) override {
        Texts[{p.Control, p.Col, p.Row}] = text;
    }
    void Enter(EditorControl control) override { Entered.push_back(control); }
    void SelectCell(int col, int row) override { Current = {col, row}; }
    bool Confirm(const std::string& question) override {
        Questions.push_back(question);
        CurrentAtQuestion.push_back(Current);
        return Answer;
    }
};

// The shipped English catalogue gives the words; expected messages take the texts of single
// entries from it, and spell out in full what the model composes.
struct ParameterTextWithDefaults : ::testing::Test {
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"};
    // Built from Texts, which must stay declared above it, because members are initialised in
    // declaration order.
    TextSource Words = CatalogWords(Texts);
    PhysicsParameters Parameters;
    FakeView View;
    // Every test starts with the editor showing the default set.
    ParameterTextWithDefaults() { ShowParameterSet(Parameters.Set, View); }
    void Type(EditorControl control, int col, int row, const std::string& text) {
        View.SetText({control, col, row}, text);
    }
    // Parameters.Set goes in with the texts; HeatScaleIsCheckedBeforeAnyText shows that values
    // without a text, such as HeatScale, come from it.
    CheckResult Check() { return CheckParameterTexts(View, Parameters.Set, Words); }
    std::string Text(int entry) { return Texts.CatalogText(entry); }
};

// FillIn makes one pass: each %n takes the n-th value (1-based) wherever it appears, and
// substituted values are not scanned again. %0 and numbers without a value stay as written.
TEST(ParameterTextWords, FillInReplacesEachNumberOnce) {
    struct Case {
        const char* Pattern;
        std::initializer_list<std::string> Values;
        const char* Expected;
    };
    const Case cases[] = {
        {"'%1' is not a valid %2: it %3",
         {"0", "heat capacity", "must be"},
         "'0' is not a valid heat capacity: it must be"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        // A value is not read again, even when it holds a number sign of its own.
        {"%1 and %2", {"%2", "y"}, "%2 and y"},
        // Numbers without a value, and signs that are no number, stay as they are.
        {"%3 of %1", {"a"}, "%3 of a"},
        {"100% %0 %", {"a"}, "100% %0 %"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillIn(c.Pattern, c.Values), c.Expected) << c.Pattern;
}

// A probability is a whole number from 0 to 65535, with leading spaces and one sign allowed and
// trailing spaces refused. "-0" is 0, but "-5" and overflow give OutOfRange rather than
// NotAnInteger, so the user is told the range; Value is 0 on any error.
TEST(ParameterTextParse, ProbabilityTexts) {
    struct Case {
        const char* Text;
        ProbabilityError Error;
        int Value;
    };
    const Case cases[] = {
        {"0", ProbabilityError::None, 0},
        {"10000", ProbabilityError::None, 10000},
        {"  42", ProbabilityError::None, 42},
        {"+7", ProbabilityError::None, 7},
        {"-0", ProbabilityError::None, 0},
        {"65535", ProbabilityError::None, 65535},
        {"", ProbabilityError::NotAnInteger, 0},
        {"   ", ProbabilityError::NotAnInteger, 0},
        {"12a", ProbabilityError::NotAnInteger, 0},
        {"12 ", ProbabilityError::NotAnInteger, 0}, // nothing may follow the number
        {"1 2", ProbabilityError::NotAnInteger, 0},
        {"1.0", ProbabilityError::NotAnInteger, 0},
        {"0x10", ProbabilityError::NotAnInteger, 0},
        {"+-1", ProbabilityError::NotAnInteger, 0},
        {"-", ProbabilityError::NotAnInteger, 0},
        {"65536", ProbabilityError::OutOfRange, 0},
        {"70000", ProbabilityError::OutOfRange, 0},
        {"-5", ProbabilityError::OutOfRange, 0},
        {"99999999999999999999999", ProbabilityError::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.Text + "'");
        const ProbabilityParse parsed = ParseProbability(c.Text);
        EXPECT_EQ(parsed.Error, c.Error);
        EXPECT_EQ(parsed.Value, c.Value);
    }
}

TEST(ParameterTextParse, RealTexts) {
    // Reals, unlike probabilities, allow spaces on both sides, with a point as the decimal mark.
    // NaN, infinities, an overflowing "1e999" and a comma under DecimalMark::Point are refused.
    const std::pair<const char*, double> accepted[] = {
        {"2.5", 2.5},   {" 500 ", 500}, {"+1e3", 1000},     {"-0.25", -0.25}, {".5", 0.5},
        {"1E-5", 1e-5}, {"5.", 5},      {"\t0.001", 0.001}, {"1E20", 1e20},   {"0.1", 0.1},
    };
    for (const auto& [text, value] : accepted) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ParseTypedNumber(text, DecimalMark::Point).has_value());
        EXPECT_EQ(*ParseTypedNumber(text, DecimalMark::Point), value);
    }
    for (const char* text : {"", " ", "2,5", "nan", "NaN", "inf", "-inf", "Inf", "1e999", "12a",
                             "+-1", "++1", "1e", "0x10", "1 2", "- 5"}) {
        SCOPED_TRACE(std::string("text '") + text + "'");
        EXPECT_FALSE(ParseTypedNumber(text, DecimalMark::Point).has_value());
    }
}

TEST(ParameterTextParse, RealTextsReadBackAsTheyWereShown) {
    // RealText writes enough digits to give back the same double, including 0.1 and 123456.789,
    // which have no exact binary form.
    for (double v : {0.001, 0.1, 2.5, 500.0, -3.75, 1e-7, 123456.789, 1e20}) {
        SCOPED_TRACE(v);
        const std::optional<double> back = ParseTypedNumber(RealText(v), DecimalMark::Point);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, v);
    }
}

// Reals are shown without a needless fraction (500, 2). HeatGrid column 7, row 7 is
// HeatTransfer[6][6], Steam with Steam.
TEST_F(ParameterTextWithDefaults, ValuesStandInTheirCells) {
    const ParameterSet& set = Parameters.Set;
    // Column m + 1, row k + 1 holds material m, outcome k.
    EXPECT_EQ(View.Text({EditorControl::SlowGrid, 2, 2}), "1205");
    EXPECT_EQ(View.Text({EditorControl::FastGrid, 3, 4}), "4500");
    EXPECT_EQ(View.Text({EditorControl::FastGrid, 1, 1}), "9993");
    EXPECT_EQ(View.Text(FissionNeutronPlace), "2.5");
    EXPECT_EQ(View.Text(SourceNeutronPlace), "500");
    EXPECT_EQ(View.Text({EditorControl::ThermalGrid, 1, 0}), "0.001");
    EXPECT_EQ(View.Text({EditorControl::ThermalGrid, 2, 1}), "2");    // FissionHeat
    EXPECT_EQ(View.Text({EditorControl::ThermalGrid, 3, 2}), "300");  // BoilingPoint
    EXPECT_EQ(View.Text({EditorControl::ThermalGrid, 3, 3}), "1000"); // BoilingHeat
    EXPECT_EQ(View.Text({EditorControl::ThermalGrid, 3, 4}), "0.2");  // CoolingFactor
    EXPECT_EQ(View.Text({EditorControl::HeatGrid, 7, 7}), "0.8");

    // HeatTransfer[i][j] in column i + 1, row j + 1: seen with an unsymmetric value.
    ParameterSet changed = set;
    // An unsymmetric value shows which index is the column: [0][6] = 7 appears at column 1, row 7,
    // while the mirror keeps the Empty default 0.5.
    changed.HeatTransfer[0][6] = 7;
    ShowParameterSet(changed, View);
    EXPECT_EQ(View.Text({EditorControl::HeatGrid, 1, 7}), "7");
    EXPECT_EQ(View.Text({EditorControl::HeatGrid, 7, 1}), "0.5");

    // Taking every text back gives the same set; the values the editor does not show stay.
    ParameterSet taken;
    taken.HeatScale = 0.5;
    taken.RodPosition = 40;
    ASSERT_TRUE(TakeParameterTexts(View, taken, Words));
    ParameterSet expected = changed;
    expected.HeatScale = 0.5;
    expected.RodFastProb = {};
    expected.RodSlowProb = {};
    expected.EnrichmentIndex = 0;
    expected.ModeratorIndex = 0;
    expected.RodPosition = 40;
    EXPECT_EQ(taken, expected);
}

// Each case makes one text bad. The error quotes the text and adds the broken rule where there is
// one, and Place names the offending cell.
TEST_F(ParameterTextWithDefaults, RefusedConversionNamesTheTextAndStoresNothing) {
    struct Case {
        TextPlace Place;
        const char* Text;
        const char* Error;
    };
    const Case cases[] = {
        {{EditorControl::FastGrid, 2, 1}, "12a", "'12a' is not a valid integer value"},
        {{EditorControl::SlowGrid, 7, 4},
         "70000",
         "'70000' is not a valid probability (0 to 65535)"},
        {{EditorControl::FastGrid, 4, 3}, "-5", "'-5' is not a valid probability (0 to 65535)"},
        {HeatPlace(3, 5), "0,5", "'0,5' is not a valid floating point value"},
        {SourceNeutronPlace, "nan", "'nan' is not a valid floating point value"},
        {CoolingFactorPlace, "inf", "'inf' is not a valid floating point value"},
        {CapacityPlace(static_cast<int>(CellType::Moderator)), "0",
         "'0' is not a valid heat capacity of Moderator: it must be greater than 0"},
        {CapacityPlace(static_cast<int>(CellType::Steam)), "-1",
         "'-1' is not a valid heat capacity of Steam: it must be greater than 0"},
        {FissionNeutronPlace, "1000.5",
         "'1000.5' is not a valid fission neutron yield: it must be at most 1000"},
        {SourceNeutronPlace, "1e308",
         "'1e308' is not a valid source neutron yield: it must be at most 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A copy of the shown view per case, so typed texts don't carry over.
        FakeView view = View;
        // A change before the bad text must not reach the set either.
        view.SetText({EditorControl::SlowGrid, 1, 1}, "1");
        view.SetText(c.Place, c.Text);
        ParameterSet set = Parameters.Set;
        const ConversionResult result = TakeParameterTexts(view, set, Words);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_EQ(result.Place, c.Place);
        // Taking is all or nothing: the SlowGrid 1,1 change, read before the bad text, is not
        // stored either.
        EXPECT_EQ(set, Parameters.Set);
    }

    // HeatScale has no text: a set without a usable one is refused whatever the texts say.
    ParameterSet set = Parameters.Set;
    set.HeatScale = 0;
    const ParameterSet before = set;
    const ConversionResult result = TakeParameterTexts(View, set, Words);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, "HeatScale, which the editor does not show, must be greater than 0; "
                            "load a parameter file that sets it");
    // Points at the load button, since no text in the editor holds HeatScale.
    EXPECT_EQ(result.Place.Control, EditorControl::LoadButton);
    EXPECT_EQ(set, before);
}

TEST_F(ParameterTextWithDefaults, ProbabilityGridsAndPresetsUseTheirColumns) {
    Type(EditorControl::SlowGrid, 2, 1, "8000");
    Type(EditorControl::FastGrid, 7, 4, "11");
    Type(EditorControl::HeatGrid, 1, 1, "what"); // not read by these
    ParameterSet set = Parameters.Set;
    // Only the two probability grids are read, so the non-number in the heat grid does not fail
    // this. Slow column 2, row 1 is SlowProb[Uranium][Pass]; fast column 7, row 4 is
    // FastProb[Steam][SlowDown].
    ASSERT_TRUE(TakeProbabilityTexts(View, set, Words));
    EXPECT_EQ(set.SlowProb[CellType::Uranium][Outcome::Pass], 8000);
    EXPECT_EQ(set.FastProb[CellType::Steam][Outcome::SlowDown], 11);

    // A preset takes the material's column of both grids, fast row and slow row.
    PresetSlot slot;
    // Uranium (index 1) takes column 2 of both grids: the default fast column and the slow column
    // holding the 8000 typed above.
    ASSERT_TRUE(TakePresetSlot(View, CellType::Uranium, slot, Words));
    EXPECT_EQ(slot.Fast, (ProbRow{9460, 10, 500, 30}));
    EXPECT_EQ(slot.Slow, (ProbRow{8000, 1205, 500, 0}));
    Type(EditorControl::SlowGrid, 2, 4, "x");
    // A refused slot is left as it was, and the same bad cell makes TakeProbabilityTexts fail too.
    EXPECT_FALSE(TakePresetSlot(View, CellType::Uranium, slot, Words));
    EXPECT_EQ(slot.Slow, (ProbRow{8000, 1205, 500, 0}));
    EXPECT_FALSE(TakeProbabilityTexts(View, set, Words));

    // Writes only Moderator's column 3: fast rows 1..4 get 1..4, and slow rows get 5..8.
    ShowPresetSlot({{1, 2, 3, 4}, {5, 6, 7, 8}}, CellType::Moderator, View);
    EXPECT_EQ(View.Text({EditorControl::FastGrid, 3, 1}), "1");
    EXPECT_EQ(View.Text({EditorControl::FastGrid, 3, 4}), "4");
    EXPECT_EQ(View.Text({EditorControl::SlowGrid, 3, 2}), "6");
    EXPECT_EQ(View.Text({EditorControl::SlowGrid, 2, 2}), "1205"); // other columns untouched
}

// The defaults ask nothing. The order of Entered is the order in which texts are judged, which
// FirstBadTextInCheckOrderFails relies on.
TEST_F(ParameterTextWithDefaults, DefaultsPassVisitingEveryControlInOrder) {
    const CheckResult result = Check();
    EXPECT_EQ(result.Result, CheckResult::Passed);
    EXPECT_TRUE(View.Questions.empty());
    const std::vector<EditorControl> order{EditorControl::SlowGrid,
                                           EditorControl::FastGrid,
                                           EditorControl::FissionNeutronField,
                                           EditorControl::SourceNeutronField,
                                           EditorControl::HeatGrid,
                                           EditorControl::ThermalGrid};
    EXPECT_EQ(View.Entered, order);
}

// The question names the column's material, the grid and the sum under its usual words.
TEST_F(ParameterTextWithDefaults, ColumnSumsAskAndTheSlowGridRefuses100001) {
    // Column 5 (Source) sums to 9899 + 0 + 100 + 0 = 9999 in some cases and 65535 + 34466 = 100001
    // in others, both off the 10000 the defaults hold, so each is asked about. Yes passes the slow
    // 9999 and the fast 100001, but the slow grid is declined at 100001 even after Yes.
    struct Case {
        const char* Name;
        EditorControl Grid;
        std::vector<const char*> Column; // material 5 (source), rows 1..4
        bool Answer;
        CheckResult::Outcome Expected;
        const char* Detail;
    };
    const Case cases[] = {
        {"slow 9999, Yes",
         EditorControl::SlowGrid,
         {"9899", "0", "100", "0"},
         true,
         CheckResult::Passed,
         "Source, slow neutrons: 9999"},
        {"slow 9999, No",
         EditorControl::SlowGrid,
         {"9899", "0", "100", "0"},
         false,
         CheckResult::Declined,
         "Source, slow neutrons: 9999"},
        {"slow 100001, Yes",
         EditorControl::SlowGrid,
         {"65535", "34466", "0", "0"},
         true,
         CheckResult::Declined,
         "Source, slow neutrons: 100001"},
        {"fast 100001, Yes",
         EditorControl::FastGrid,
         {"65535", "34466", "0", "0"},
         true,
         CheckResult::Passed,
         "Source, fast neutrons: 100001"},
        {"fast 100001, No",
         EditorControl::FastGrid,
         {"65535", "34466", "0", "0"},
         false,
         CheckResult::Declined,
         "Source, fast neutrons: 100001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeView view = View;
        for (int row = 1; row <= 4; ++row)
            view.SetText({c.Grid, 5, row}, c.Column[row - 1]);
        view.Answer = c.Answer;
        const CheckResult result = CheckParameterTexts(view, Parameters.Set, Words);
        EXPECT_EQ(result.Result, c.Expected);
        // Exactly one question per case: the catalogue's question, a newline, then material, grid
        // and sum.
        ASSERT_EQ(view.Questions,
                  std::vector<std::string>{Text(catalog::SumQuestion) + "\n" + c.Detail});
        // Asked with the column's last cell current.
        EXPECT_EQ(view.CurrentAtQuestion[0], std::make_pair(5, 4));
        // A declined check leaves the offending grid entered.
        if (c.Expected == CheckResult::Declined) {
            EXPECT_EQ(view.Entered.back(), c.Grid);
        }
    }
}

TEST_F(ParameterTextWithDefaults, AsymmetricHeatCellAsksOnceWithItsCellCurrent) {
    // Column 2, row 3 is HeatTransfer[1][2], default 1.0 as a moderator pair, like its mirror at
    // column 3, row 2; 0.7 breaks the symmetry. The check asks once, with the typed cell current.
    Type(EditorControl::HeatGrid, 2, 3, "0.7");
    View.Answer = true;
    EXPECT_EQ(Check().Result, CheckResult::Passed);
    EXPECT_EQ(View.Questions, std::vector<std::string>{Text(catalog::SymmetryQuestion)});
    EXPECT_EQ(View.CurrentAtQuestion[0], std::make_pair(2, 3));

    View.Questions.clear();
    View.Answer = false;
    const CheckResult declined = Check();
    EXPECT_EQ(declined.Result, CheckResult::Declined);
    EXPECT_EQ(View.Questions.size(), 1u);
    EXPECT_EQ(View.Entered.back(), EditorControl::HeatGrid);

    // The same number written differently is no difference.
    View.Questions.clear();
    // Cells are compared as numbers, so "1.00" equals the mirror's 1 and nothing is asked.
    Type(EditorControl::HeatGrid, 2, 3, "1.00");
    EXPECT_EQ(Check().Result, CheckResult::Passed);
    EXPECT_TRUE(View.Questions.empty());
}

TEST_F(ParameterTextWithDefaults, FirstBadTextInCheckOrderFails) {
    // Each case types one or more bad texts, and the result names the first in check order. The
    // message is the InvalidDataPrefix text followed by the typed text. A range or rule failure
    // adds a newline and a sentence about the rule; a text that is no number at all gets none.
    struct Case {
        const char* Name;
        std::vector<std::pair<TextPlace, const char*>> Typed;
        TextPlace Place;
        std::string Message;
    };
    const std::string invalid = Text(catalog::InvalidDataPrefix);
    const Case cases[] = {
        {"letters in a fast cell",
         {{{EditorControl::FastGrid, 3, 2}, "12a"}},
         {EditorControl::FastGrid, 3, 2},
         invalid + "12a"},
        {"slow grid before the thermal grid",
         {{CapacityPlace(static_cast<int>(CellType::Uranium)), "x"},
          {{EditorControl::SlowGrid, 7, 1}, "y"}},
         {EditorControl::SlowGrid, 7, 1},
         invalid + "y"},
        {"probability out of range",
         {{{EditorControl::SlowGrid, 1, 1}, "70000"}},
         {EditorControl::SlowGrid, 1, 1},
         invalid + "70000\nA probability is a whole number from 0 to 65535."},
        {"negative probability",
         {{{EditorControl::FastGrid, 1, 3}, "-5"}},
         {EditorControl::FastGrid, 1, 3},
         invalid + "-5\nA probability is a whole number from 0 to 65535."},
        {"nan in a field", {{SourceNeutronPlace, "nan"}}, SourceNeutronPlace, invalid + "nan"},
        {"fields before the heat grid",
         {{HeatPlace(0, 0), "?"}, {FissionNeutronPlace, "inf"}},
         FissionNeutronPlace,
         invalid + "inf"},
        {"moderator capacity 0",
         {{CapacityPlace(static_cast<int>(CellType::Moderator)), "0"}},
         CapacityPlace(static_cast<int>(CellType::Moderator)),
         invalid + "0\nThe heat capacity of Moderator must be greater than 0."},
        {"bad boiling heat", {{BoilingHeatPlace, "1e999"}}, BoilingHeatPlace, invalid + "1e999"},
        {"fission yield over the limit",
         {{FissionNeutronPlace, "1001"}},
         FissionNeutronPlace,
         invalid + "1001\nThe fission neutron yield must be at most 1000."},
        {"source yield over the limit, before the heat grid",
         {{HeatPlace(0, 0), "?"}, {SourceNeutronPlace, "1e308"}},
         SourceNeutronPlace,
         invalid + "1e308\nThe source neutron yield must be at most 1000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeView view = View;
        for (const auto& [place, text] : c.Typed)
            view.SetText(place, text);
        const CheckResult result = CheckParameterTexts(view, Parameters.Set, Words);
        EXPECT_EQ(result.Result, CheckResult::Invalid);
        EXPECT_EQ(result.Place, c.Place);
        EXPECT_EQ(result.Message, c.Message);
        // The failing control is left entered.
        EXPECT_EQ(view.Entered.back(), c.Place.Control);
    }
}

TEST_F(ParameterTextWithDefaults, YieldsAtTheLimitPassAndAreTaken) {
    // Both yields exactly at 1000 pass, the second typed with a leading space and an exponent, and
    // both are stored as 1000.
    Type(EditorControl::FissionNeutronField, 0, 0, "1000");
    Type(EditorControl::SourceNeutronField, 0, 0, " 1e3");
    EXPECT_EQ(Check().Result, CheckResult::Passed);
    ParameterSet set = Parameters.Set;
    ASSERT_TRUE(TakeParameterTexts(View, set, Words));
    EXPECT_EQ(set.FissionNeutronCount, 1000);
    EXPECT_EQ(set.SourceNeutronCount, 1000);
}

// HeatScale comes from the set and is judged before any control is entered. The bad slow-grid text
// is never reached, Entered stays empty, and the message quotes the value 0 where others quote the
// typed text.
TEST_F(ParameterTextWithDefaults, HeatScaleIsCheckedBeforeAnyText) {
    Parameters.Set.HeatScale = 0;
    Type(EditorControl::SlowGrid, 1, 1, "bad");
    const CheckResult result = Check();
    EXPECT_EQ(result.Result, CheckResult::Invalid);
    EXPECT_EQ(result.Place.Control, EditorControl::LoadButton);
    EXPECT_EQ(result.Message, Text(catalog::InvalidDataPrefix) +
                                  "0\nHeatScale, which the editor does not show, must be greater "
                                  "than 0; load a parameter file that sets it.");
    EXPECT_TRUE(View.Entered.empty());
}

// In Hungarian the editor shows its reals with the decimal comma and takes a comma or a point;
// what it takes is the same set, and a text that is no number is still refused by name.
TEST_F(ParameterTextWithDefaults, HungarianTextsUseTheDecimalCommaAndTakeBothMarks) {
    Catalog hungarian(std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini");
    const TextSource words = CatalogWords(hungarian);
    FakeView view;
    // DecimalMarkOf(words) gives the catalogue's mark, so reals show a comma; probabilities are
    // whole numbers and look the same.
    ShowParameterSet(Parameters.Set, view, DecimalMarkOf(words));
    EXPECT_EQ(view.Text(FissionNeutronPlace), "2,5");
    EXPECT_EQ(view.Text(CoolingFactorPlace), "0,2");
    EXPECT_EQ(view.Text({EditorControl::HeatGrid, 7, 7}), "0,8");
    EXPECT_EQ(view.Text({EditorControl::SlowGrid, 2, 2}), "1205");

    // Shown with the comma, typed with either mark: the same values come back.
    view.SetText(CoolingFactorPlace, "0.2");
    view.SetText(HeatPlace(6, 6), " 0,8");
    EXPECT_EQ(CheckParameterTexts(view, Parameters.Set, words).Result, CheckResult::Passed);
    ParameterSet taken = Parameters.Set;
    ASSERT_TRUE(TakeParameterTexts(view, taken, words));
    EXPECT_EQ(taken, Parameters.Set);
    view.SetText(FissionNeutronPlace, "3,75");
    ASSERT_TRUE(TakeParameterTexts(view, taken, words));
    EXPECT_EQ(taken.FissionNeutronCount, 3.75);

    // English reads a comma as no number at all, and Hungarian refuses two marks.
    ParameterSet untouched = Parameters.Set;
    // Read with the English words, a text holding a comma is no number. Which place fails first is
    // not fixed here, only that its text holds a comma and the set is untouched.
    const ConversionResult english = TakeParameterTexts(view, untouched, Words);
    EXPECT_FALSE(english);
    EXPECT_EQ(english.Error, FillIn(Words(catalog::NotARealText), {view.Text(english.Place)}));
    EXPECT_NE(view.Text(english.Place).find(','), std::string::npos);
    EXPECT_EQ(untouched, Parameters.Set);
    // A text with both marks is refused as no number, not read with a thousands separator.
    view.SetText(FissionNeutronPlace, "1.000,5");
    const ConversionResult twoMarks = TakeParameterTexts(view, untouched, words);
    EXPECT_FALSE(twoMarks);
    EXPECT_EQ(twoMarks.Error, FillIn(words(catalog::NotARealText), {"1.000,5"}));
    EXPECT_EQ(untouched, Parameters.Set);
    // "1000,5" reads as 1000.5, a number, but it breaks the yield limit of 1000, so the check
    // stops at the fission field.
    view.SetText(FissionNeutronPlace, "1000,5");
    const CheckResult tooMany = CheckParameterTexts(view, Parameters.Set, words);
    EXPECT_EQ(tooMany.Result, CheckResult::Invalid);
    EXPECT_EQ(tooMany.Place, FissionNeutronPlace);
}

} // namespace
} // namespace lattisim
