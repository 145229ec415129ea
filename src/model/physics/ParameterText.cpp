/*
 * Moves a ParameterSet between its values and the editor's cell texts, and runs the editor's
 * checks on those texts. ShowParameterSet and ShowPresetSlot write texts at TextPlaces, whose
 * columns and rows count from 1 for the 0-based material and outcome indices. The Take functions
 * parse texts into a copy and assign it over the target only when every text converted and kept
 * its rule, so a failure leaves the target as it was and names the place of the first bad text.
 * CheckParameterTexts walks the controls through a ParameterCheckView, entering each one and
 * selecting cells as it goes, asks for confirmation on odd column sums and unequal heat-transfer
 * pairs, and stops at the first result that is not Passed.
 */
#include "physics/ParameterText.h"

#include "text/NumberText.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace lattisim {

namespace {

// Short names for the two probability grids, used as the grid argument throughout.
constexpr EditorControl Slow = EditorControl::SlowGrid;
constexpr EditorControl Fast = EditorControl::FastGrid;

// The single values of the thermal grid, in the order they are read.
constexpr std::pair<TextPlace, RealField> ThermalSingles[] = {
    {FissionHeatPlace, RealField::FissionHeat},
    {BoilingPointPlace, RealField::BoilingPoint},
    {BoilingHeatPlace, RealField::BoilingHeat},
    {CoolingFactorPlace, RealField::CoolingFactor},
};

// A ConversionResult built as {} is what callers treat as success; a failure carries the message
// and the place of the text at fault.
ConversionResult Failure(std::string error, const TextPlace& place) {
    return {false, std::move(error), place};
}

// One text into a probability, with the message of its failure.
ConversionResult TakeProbability(const ParameterTexts& texts, const TextPlace& place,
                                 std::uint16_t& value, const TextSource& words) {
    // value is written only when the text converts, so a failed text leaves the target entry
    // untouched.
    const std::string text = texts.Text(place);
    const ProbabilityParse parsed = ParseProbability(text);
    if (parsed.Error == ProbabilityError::NotAnInteger)
        return Failure(FillIn(words(catalog::NotAnIntegerText), {text}), place);
    if (parsed.Error == ProbabilityError::OutOfRange)
        return Failure(FillIn(words(catalog::NotAProbabilityText), {text}), place);
    value = parsed.Value;
    return {};
}

// One text into the real of a slot, which must keep to its physics rule.
ConversionResult TakeReal(const ParameterTexts& texts, const TextPlace& place, const RealSlot& slot,
                          double& value, const TextSource& words) {
    // Parsed with the decimal mark of the word source, so the mark a text needs follows the
    // language in use.
    const std::string text = texts.Text(place);
    const std::optional<double> parsed = ParseTypedNumber(text, DecimalMarkOf(words));
    if (!parsed)
        return Failure(FillIn(words(catalog::NotARealText), {text}), place);
    // A text that parses but breaks its slot's rule fails here, with the text, the field's name
    // and the rule filled into the message.
    if (const std::optional<PhysicsRule> rule = BrokenRule(slot.Field, *parsed))
        return Failure(FillIn(words(catalog::NotAValidValueText),
                              {text, RealName(slot, words), RuleText(*rule, words)}),
                       place);
    value = *parsed;
    return {};
}

ConversionResult TakeProbTable(const ParameterTexts& texts, EditorControl grid, ProbTable& table,
                               const TextSource& words) {
    // Material columns outer, outcomes inner; entries before a failing text are already written
    // into table, which is why callers hand it a copy.
    for (int m = 0; m < CellTypeCount; ++m)
        for (int k = 0; k < OutcomeCount; ++k)
            if (ConversionResult r =
                    TakeProbability(texts, ProbPlace(grid, m, k), table[m][k], words);
                !r)
                return r;
    return {};
}

// What is wrong with HeatScale, which no text can mend.
std::string HeatScaleProblem(PhysicsRule rule, const TextSource& words) {
    // HeatScale has no text of its own, so its problem is worded without a text to quote.
    return FillIn(words(catalog::HeatScaleHidden),
                  {words(catalog::HeatScaleName), RuleText(rule, words)});
}

CheckResult Invalid(const TextPlace& place, std::string message) {
    return {CheckResult::Invalid, place, std::move(message)};
}

// The message is the catalogue's prefix followed by the text as typed.
CheckResult InvalidText(const TextPlace& place, const std::string& text, const TextSource& words) {
    return Invalid(place, words(catalog::InvalidDataPrefix) + text);
}

// A real text the check reads: it must convert, and its value keep to the rule of its slot.
CheckResult CheckRealText(const ParameterCheckView& view, const TextPlace& place,
                          const RealSlot& slot, const TextSource& words, double* value = nullptr) {
    const std::string text = view.Text(place);
    const std::optional<double> parsed = ParseTypedNumber(text, DecimalMarkOf(words));
    if (!parsed)
        return InvalidText(place, text, words);
    if (const std::optional<PhysicsRule> rule = BrokenRule(slot.Field, *parsed))
        return Invalid(place, words(catalog::InvalidDataPrefix) + text + "\n" +
                                  FillIn(words(catalog::ValueBreaksRule),
                                         {RealName(slot, words), RuleText(*rule, words)}));
    // The parsed value is handed out only when the text passes; callers that only check pass no
    // pointer.
    if (value)
        *value = *parsed;
    return {};
}

// The question about a column whose sum is not 10000, with the column, the grid and the sum.
std::string SumQuestionText(EditorControl grid, int kind, int sum, const TextSource& words) {
    // kind is the 0-based material index, so callers pass the grid column minus 1.
    const int gridName = grid == Slow ? catalog::SlowGridName : catalog::FastGridName;
    return words(catalog::SumQuestion) + "\n" +
           FillIn(words(catalog::SumDetail),
                  {words(MaterialNameEntries.at(kind)), words(gridName), std::to_string(sum)});
}

// One probability grid: each material column, its four cells selected in turn, then the sum.
CheckResult CheckProbGrid(ParameterCheckView& view, EditorControl grid, const TextSource& words) {
    view.Enter(grid);
    // Columns are materials 1..7 and rows outcomes 1..4; each cell is selected before it is read,
    // so the view shows the cell at fault when the check stops there.
    for (int col = 1; col <= CellTypeCount; ++col) {
        int sum = 0;
        for (int row = 1; row <= OutcomeCount; ++row) {
            view.SelectCell(col, row);
            const TextPlace place{grid, col, row};
            const std::string text = view.Text(place);
            const ProbabilityParse parsed = ParseProbability(text);
            if (parsed.Error == ProbabilityError::NotAnInteger)
                return InvalidText(place, text, words);
            if (parsed.Error == ProbabilityError::OutOfRange)
                return Invalid(place, words(catalog::InvalidDataPrefix) + text + "\n" +
                                          words(catalog::ProbabilityRangeHint));
            // Four 16-bit values sum to at most 262140, well within int.
            sum += parsed.Value;
        }
        // A sum other than 10000 is no error by itself: a Uranium column summing 9999 only asks,
        // and a yes moves on to the next column; a declined column is reported at its last row.
        if (sum != ProbabilityUnit) {
            const bool yes = view.Confirm(SumQuestionText(grid, col - 1, sum, words));
            // The slow grid refuses this one sum whatever the answer.
            if (!yes || (grid == Slow && sum == 100001))
                return {CheckResult::Declined, {grid, col, OutcomeCount}, {}};
        }
    }
    return {};
}

CheckResult CheckRealField(ParameterCheckView& view, const TextPlace& place, const RealSlot& slot,
                           const TextSource& words) {
    // Enters the field's control before checking it, so the view moves to the field even when it
    // passes.
    view.Enter(place.Control);
    return CheckRealText(view, place, slot, words);
}

CheckResult CheckHeatGrid(ParameterCheckView& view, const TextSource& words) {
    view.Enter(EditorControl::HeatGrid);
    // All 49 texts are parsed and ruled before any symmetry question, so the user is never asked
    // about a grid that still holds a bad text.
    std::array<std::array<double, CellTypeCount>, CellTypeCount> values{}; // [col - 1][row - 1]
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = 0; j < CellTypeCount; ++j)
            if (CheckResult r = CheckRealText(
                    view, HeatPlace(i, j), {RealField::HeatTransfer, i, j}, words, &values[i][j]);
                r.Result != CheckResult::Passed)
                return r;
    // Only pairs with j >= i are visited, so each off-diagonal pair is asked about at most once; a
    // diagonal cell compares a finite value with itself and never asks. Example: values[0][1] =
    // 0.5 and values[1][0] = 0.4 ask at column 1, row 2.
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = i; j < CellTypeCount; ++j) {
            view.SelectCell(i + 1, j + 1);
            if (values[i][j] != values[j][i] && !view.Confirm(words(catalog::SymmetryQuestion)))
                return {CheckResult::Declined, HeatPlace(i, j), {}};
        }
    return {};
}

CheckResult CheckThermalGrid(ParameterCheckView& view, const TextSource& words) {
    view.Enter(EditorControl::ThermalGrid);
    // Capacities first, Empty to Steam, then the four singles in the order of ThermalSingles.
    for (int m = 0; m < CellTypeCount; ++m)
        if (CheckResult r =
                CheckRealText(view, CapacityPlace(m), {RealField::HeatCapacity, m}, words);
            r.Result != CheckResult::Passed)
            return r;
    for (const auto& [place, field] : ThermalSingles)
        if (CheckResult r = CheckRealText(view, place, {field}, words);
            r.Result != CheckResult::Passed)
            return r;
    return {};
}

} // namespace

// Shifts 0-based indices to 1-based cells: ProbPlace(Slow, 1, 2) is column 2, row 3, the slow
// Absorb entry of Uranium.
TextPlace ProbPlace(EditorControl grid, int kind, int outcome) {
    return {grid, kind + 1, outcome + 1};
}

TextPlace HeatPlace(int i, int j) {
    return {EditorControl::HeatGrid, i + 1, j + 1};
}

// The capacities form a single row, row 0, with one column per material.
TextPlace CapacityPlace(int kind) {
    return {EditorControl::ThermalGrid, kind + 1, 0};
}

ProbabilityParse ParseProbability(std::string_view text) {
    // Leading blanks are skipped but trailing ones are not: "12 " fails as NotAnInteger at the
    // blank.
    std::size_t i = 0;
    while (i < text.size() && IsTypedBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty text or a lone sign is not an integer.
    if (i == text.size())
        return {0, ProbabilityError::NotAnInteger};
    constexpr std::uint32_t Limit = std::numeric_limits<std::uint16_t>::max();
    std::uint32_t value = 0;
    // Clamping to Limit + 1 = 65536 keeps value * 10 + 9 within 32 bits for any number of digits,
    // so "99999999999" ends as 65536 and is out of range rather than wrapped.
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return {0, ProbabilityError::NotAnInteger};
        // Beyond the limit only the fact counts, not the value.
        value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(text[i] - '0'),
                                        Limit + 1);
    }
    // A minus sign is allowed only on zero: "-0" gives 0, "-5" is OutOfRange.
    if (value > Limit || (negative && value != 0))
        return {0, ProbabilityError::OutOfRange};
    return {static_cast<std::uint16_t>(value), ProbabilityError::None};
}

std::string RuleText(PhysicsRule rule, const TextSource& words) {
    switch (rule) {
    case PhysicsRule::GreaterThanZero:
        return words(catalog::RuleGreaterThanZero);
    case PhysicsRule::AtMostMaxYield:
        return FillIn(words(catalog::RuleAtMost),
                      {RealText(MaxNeutronYield, DecimalMarkOf(words))});
    case PhysicsRule::Finite:
        return words(catalog::RuleFinite);
    }
    // Reached only by a value outside the enumerators, and gives an empty text.
    return {};
}

std::string RealName(const RealSlot& slot, const TextSource& words) {
    // MaterialNameEntries is indexed by the 0-based material kind.
    const auto material = [&words](int kind) { return words(MaterialNameEntries.at(kind)); };
    switch (slot.Field) {
    case RealField::HeatScale:
        return words(catalog::HeatScaleName);
    case RealField::FissionNeutronCount:
        return words(catalog::FissionYieldName);
    case RealField::SourceNeutronCount:
        return words(catalog::SourceYieldName);
    case RealField::HeatTransfer:
        // Where the editor shows it: the column of the first material, the row of the second.
        return FillIn(words(catalog::HeatTransferName),
                      {material(slot.First), material(slot.Second)});
    case RealField::HeatCapacity:
        return FillIn(words(catalog::HeatCapacityName), {material(slot.First)});
    case RealField::FissionHeat:
        return words(catalog::FissionHeatName);
    case RealField::BoilingPoint:
        return words(catalog::BoilingPointName);
    case RealField::BoilingHeat:
        return words(catalog::BoilingHeatName);
    case RealField::CoolingFactor:
        return words(catalog::CoolingFactorName);
    }
    return {};
}

std::string PhysicsProblemText(const PhysicsProblem& problem, const TextSource& words) {
    // HeatScale is a name of its own, said without an article.
    const int sentence = problem.Slot.Field == RealField::HeatScale
                             ? catalog::HeatScaleProblemSentence
                             : catalog::PhysicsProblemSentence;
    // The sentence is filled with the field's name, its value in the word source's decimal mark,
    // and the rule it breaks.
    return FillIn(words(sentence),
                  {RealName(problem.Slot, words), RealText(problem.Value, DecimalMarkOf(words)),
                   RuleText(problem.Rule, words)});
}

// Probabilities are whole numbers, so no decimal mark is involved.
std::string ProbabilityText(std::uint16_t value) {
    return std::to_string(value);
}

// Formats the value with GeneralText, then puts in the decimal mark of the language.
std::string RealText(double value, DecimalMark mark) {
    return WithDecimalMark(GeneralText(value), mark);
}

// Only the two probability grids, the yields, the heat-transfer grid, the capacities and the four
// thermal singles get texts; HeatScale, the rod rows and the integer fields are not shown.
void ShowParameterSet(const ParameterSet& set, ParameterTexts& texts, DecimalMark mark) {
    const auto real = [mark](double value) { return RealText(value, mark); };
    for (int m = 0; m < CellTypeCount; ++m)
        for (int k = 0; k < OutcomeCount; ++k) {
            texts.SetText(ProbPlace(Slow, m, k), ProbabilityText(set.SlowProb[m][k]));
            texts.SetText(ProbPlace(Fast, m, k), ProbabilityText(set.FastProb[m][k]));
        }
    texts.SetText(FissionNeutronPlace, real(set.FissionNeutronCount));
    texts.SetText(SourceNeutronPlace, real(set.SourceNeutronCount));
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = 0; j < CellTypeCount; ++j)
            texts.SetText(HeatPlace(i, j), real(set.HeatTransfer[i][j]));
    for (int m = 0; m < CellTypeCount; ++m)
        texts.SetText(CapacityPlace(m), real(set.HeatCapacity[m]));
    texts.SetText(FissionHeatPlace, real(set.FissionHeat));
    texts.SetText(BoilingPointPlace, real(set.BoilingPoint));
    texts.SetText(BoilingHeatPlace, real(set.BoilingHeat));
    texts.SetText(CoolingFactorPlace, real(set.CoolingFactor));
}

void ShowPresetSlot(const PresetSlot& slot, CellType kind, ParameterTexts& texts) {
    // Writes the material's column in both grids, so showing a preset replaces the texts of that
    // column only.
    const int material = static_cast<int>(kind);
    for (int k = 0; k < OutcomeCount; ++k) {
        texts.SetText(ProbPlace(Fast, material, k), ProbabilityText(slot.Fast[k]));
        texts.SetText(ProbPlace(Slow, material, k), ProbabilityText(slot.Slow[k]));
    }
}

ConversionResult TakeProbabilityTexts(const ParameterTexts& texts, ParameterSet& set,
                                      const TextSource& words) {
    // Slow grid first, then fast, as CheckParameterTexts visits them; the copy is assigned back
    // only when both tables convert.
    ParameterSet taken = set;
    if (ConversionResult r = TakeProbTable(texts, Slow, taken.SlowProb, words); !r)
        return r;
    if (ConversionResult r = TakeProbTable(texts, Fast, taken.FastProb, words); !r)
        return r;
    set = taken;
    return {};
}

ConversionResult TakeParameterTexts(const ParameterTexts& texts, ParameterSet& set,
                                    const TextSource& words) {
    ParameterSet taken = set;
    // The probability texts go into the copy too, so a later failing real also leaves the
    // probabilities of set unchanged.
    if (ConversionResult r = TakeProbabilityTexts(texts, taken, words); !r)
        return r;
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = 0; j < CellTypeCount; ++j)
            if (ConversionResult r =
                    TakeReal(texts, HeatPlace(i, j), {RealField::HeatTransfer, i, j},
                             taken.HeatTransfer[i][j], words);
                !r)
                return r;
    for (int m = 0; m < CellTypeCount; ++m)
        if (ConversionResult r = TakeReal(texts, CapacityPlace(m), {RealField::HeatCapacity, m},
                                          taken.HeatCapacity[m], words);
            !r)
            return r;
    // Thermal singles before the two yields; the first failing text in this order is the one
    // reported.
    const std::tuple<TextPlace, RealField, double*> reals[] = {
        {FissionHeatPlace, RealField::FissionHeat, &taken.FissionHeat},
        {BoilingPointPlace, RealField::BoilingPoint, &taken.BoilingPoint},
        {BoilingHeatPlace, RealField::BoilingHeat, &taken.BoilingHeat},
        {CoolingFactorPlace, RealField::CoolingFactor, &taken.CoolingFactor},
        {FissionNeutronPlace, RealField::FissionNeutronCount, &taken.FissionNeutronCount},
        {SourceNeutronPlace, RealField::SourceNeutronCount, &taken.SourceNeutronCount},
    };
    for (const auto& [place, field, value] : reals)
        if (ConversionResult r = TakeReal(texts, place, {field}, *value, words); !r)
            return r;
    // HeatScale is carried over from set unchanged and checked last; its failure points at the
    // load button, as no text holds it.
    if (const std::optional<PhysicsRule> rule = BrokenRule(RealField::HeatScale, taken.HeatScale))
        return Failure(HeatScaleProblem(*rule, words), {EditorControl::LoadButton, 0, 0});
    set = taken;
    return {};
}

ConversionResult TakePresetSlot(const ParameterTexts& texts, CellType kind, PresetSlot& slot,
                                const TextSource& words) {
    const int material = static_cast<int>(kind);
    // Starts from zeroed rows and writes slot only after all eight texts convert, fast column
    // first.
    PresetSlot taken;
    for (int k = 0; k < OutcomeCount; ++k)
        if (ConversionResult r =
                TakeProbability(texts, ProbPlace(Fast, material, k), taken.Fast[k], words);
            !r)
            return r;
    for (int k = 0; k < OutcomeCount; ++k)
        if (ConversionResult r =
                TakeProbability(texts, ProbPlace(Slow, material, k), taken.Slow[k], words);
            !r)
            return r;
    slot = taken;
    return {};
}

CheckResult CheckParameterTexts(ParameterCheckView& view, const ParameterSet& set,
                                const TextSource& words) {
    // No text can mend HeatScale, so there is no point in checking the texts first.
    if (const std::optional<PhysicsRule> rule = BrokenRule(RealField::HeatScale, set.HeatScale))
        return Invalid({EditorControl::LoadButton, 0, 0},
                       words(catalog::InvalidDataPrefix) +
                           RealText(set.HeatScale, DecimalMarkOf(words)) + "\n" +
                           HeatScaleProblem(*rule, words) + ".");
    // Then the controls in turn: slow grid, fast grid, the two yields, the heat-transfer grid and
    // the thermal grid, returning the first result that is not Passed.
    for (EditorControl grid : {Slow, Fast})
        if (CheckResult r = CheckProbGrid(view, grid, words); r.Result != CheckResult::Passed)
            return r;
    for (const auto& [place, field] :
         {std::pair{FissionNeutronPlace, RealField::FissionNeutronCount},
          std::pair{SourceNeutronPlace, RealField::SourceNeutronCount}})
        if (CheckResult r = CheckRealField(view, place, {field}, words);
            r.Result != CheckResult::Passed)
            return r;
    if (CheckResult r = CheckHeatGrid(view, words); r.Result != CheckResult::Passed)
        return r;
    return CheckThermalGrid(view, words);
}

} // namespace lattisim
