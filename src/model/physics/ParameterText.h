#pragma once

// The parameter editor without its widgets: where each value of a ParameterSet stands in the
// editor's grids and fields, how those texts become numbers and back, and the order in which
// OK checks them. The dialog (desktop/parameters/ParameterEditor) holds the texts and asks the
// questions.

#include "physics/ParameterSet.h"
#include "text/Catalog.h"
#include "text/CatalogEntries.h"
#include "text/MessageText.h"
#include "text/NumberText.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace lattisim {

// The controls of the editor that hold values, and the one that mends a value no control shows.
enum class EditorControl {
    SlowGrid,            // slow-neutron probabilities (page 1)
    FastGrid,            // fast-neutron probabilities (page 1)
    FissionNeutronField, // FissionNeutronCount (page 1)
    SourceNeutronField,  // SourceNeutronCount (page 1)
    HeatGrid,            // HeatTransfer (page 2)
    ThermalGrid,         // heat capacities and the other thermal values (page 2)
    LoadButton,          // file Load: the only way to replace HeatScale
};

// Where a text stands: a grid cell by column and row, with the fixed header row and column
// counted as 0, or a number field (column and row 0).
struct TextPlace {
    EditorControl Control = EditorControl::SlowGrid;
    int Col = 0;
    int Row = 0;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

inline constexpr int ProbGridColumns = 8; // header column and the seven materials
inline constexpr int ProbGridRows = 5;    // header row and the four outcomes
inline constexpr int HeatGridSize = 8;
inline constexpr int ThermalGridColumns = 8;
inline constexpr int ThermalGridRows = 5; // no header row

// SlowProb[kind][outcome] and FastProb[kind][outcome]: column kind + 1, row outcome + 1.
TextPlace ProbPlace(EditorControl grid, int kind, int outcome);
// HeatTransfer[i][j]: column i + 1, row j + 1.
TextPlace HeatPlace(int i, int j);
// HeatCapacity[kind]: thermal grid, row 0. The single values stand in the column of the
// material they belong to: FissionHeat under uranium, the boiling values under moderator.
TextPlace CapacityPlace(int kind);
inline constexpr TextPlace FissionHeatPlace{EditorControl::ThermalGrid, 2, 1};
inline constexpr TextPlace BoilingPointPlace{EditorControl::ThermalGrid, 3, 2};
inline constexpr TextPlace BoilingHeatPlace{EditorControl::ThermalGrid, 3, 3};
inline constexpr TextPlace CoolingFactorPlace{EditorControl::ThermalGrid, 3, 4};
inline constexpr TextPlace FissionNeutronPlace{EditorControl::FissionNeutronField, 0, 0};
inline constexpr TextPlace SourceNeutronPlace{EditorControl::SourceNeutronField, 0, 0};

// The catalogue entries of the header texts: the materials in CellType order, the outcomes in
// Outcome order, and the row names of the thermal grid.
inline constexpr std::array<int, CellTypeCount> MaterialNameEntries{
    catalog::EditorEmpty,    catalog::EditorUranium, catalog::EditorModerator,
    catalog::EditorAbsorber, catalog::EditorSource,  catalog::EditorDetector,
    catalog::EditorSteam};
inline constexpr std::array<int, OutcomeCount> OutcomeNameEntries{
    catalog::OutcomePassName, catalog::OutcomeFissionName, catalog::OutcomeAbsorbName,
    catalog::OutcomeSlowDownName};
inline constexpr std::array<int, ThermalGridRows> ThermalRowEntries{
    catalog::HeatCapacityRow, catalog::FissionHeatRow, catalog::BoilingPointRow,
    catalog::BoilingHeatRow, catalog::CoolingFactorRow};

// A rule as the end of a sentence about a value ("must be greater than 0").
std::string RuleText(PhysicsRule rule, const TextSource& words);
// The name of a real in messages: "heat capacity of Steam", "fission neutron yield".
std::string RealName(const RealSlot& slot, const TextSource& words);
// A problem as a sentence: "the heat capacity of Steam is -0.5; it must be greater than 0".
std::string PhysicsProblemText(const PhysicsProblem& problem, const TextSource& words);

// A probability text: leading blanks, an optional sign, decimal digits and nothing after. A
// whole number outside 0..65535 (a negative one included) is not a probability: it would not
// fit the 16-bit field.
enum class ProbabilityError { None, NotAnInteger, OutOfRange };
struct ProbabilityParse {
    std::uint16_t Value = 0;
    ProbabilityError Error = ProbabilityError::None;
    explicit operator bool() const { return Error == ProbabilityError::None; }
};
ProbabilityParse ParseProbability(std::string_view text);

std::string ProbabilityText(std::uint16_t value);
// The shortest general form, up to 15 significant digits, with the decimal mark given.
std::string RealText(double value, DecimalMark mark = DecimalMark::Point);

// Reads and writes the texts of the editor's grids and fields.
class ParameterTexts {
public:
    virtual ~ParameterTexts() = default;
    virtual std::string Text(const TextPlace& place) const = 0;
    virtual void SetText(const TextPlace& place, const std::string& text) = 0;
};

// Writes every value of the set into its place, its reals with the decimal mark given. Cells
// that hold no value are left alone.
void ShowParameterSet(const ParameterSet& set, ParameterTexts& texts,
                      DecimalMark mark = DecimalMark::Point);
// Writes a preset's rows into the column of material kind: the fast row into the fast grid,
// the slow row into the slow grid.
void ShowPresetSlot(const PresetSlot& slot, CellType kind, ParameterTexts& texts);

// Outcome of turning texts into values. A failure names the text that did not convert, with
// the reason, and its place; nothing has been stored then.
struct ConversionResult {
    bool Ok = true;
    std::string Error;
    TextPlace Place;
    explicit operator bool() const { return Ok; }
};

// Converts every text in the order slow grid, fast grid, heat grid, heat capacities,
// FissionHeat, BoilingPoint, BoilingHeat, CoolingFactor, FissionNeutronCount,
// SourceNeutronCount, and stores the values only when all of them convert and keep to their
// physics rules (BrokenRule), HeatScale included. A failure is told in the words given, whose
// decimal mark (DecimalMarkOf) the texts may use besides the point.
ConversionResult TakeParameterTexts(const ParameterTexts& texts, ParameterSet& set,
                                    const TextSource& words);
// The two probability grids alone, slow then fast; all or nothing.
ConversionResult TakeProbabilityTexts(const ParameterTexts& texts, ParameterSet& set,
                                      const TextSource& words);
// The column of material kind in both probability grids into a preset, fast row first.
ConversionResult TakePresetSlot(const ParameterTexts& texts, CellType kind, PresetSlot& slot,
                                const TextSource& words);

// What the check needs from the dialog besides the texts.
class ParameterCheckView : public ParameterTexts {
public:
    // Shows this control alone, on its page; it is the one to focus if the check fails.
    virtual void Enter(EditorControl control) = 0;
    // Makes a cell of the grid last entered its current cell.
    virtual void SelectCell(int col, int row) = 0;
    // Asks a Yes/No question under the catalogue's warning caption; true for Yes.
    virtual bool Confirm(const std::string& question) = 0;
};

struct CheckResult {
    enum Outcome {
        Passed,
        Declined, // the user said No to a warning: nothing more to show
        Invalid,  // Message goes into an error box, then Place gets the focus
    };
    Outcome Result = Passed;
    TextPlace Place;
    std::string Message;
};

// The check OK runs, stopping at the first failure: the set's HeatScale, the slow grid column
// by column (a sum other than 10000 asks whether to go on, naming the column, the grid and the
// sum; in this grid a sum of exactly 100001 fails even after Yes), the fast grid the same way,
// the two number fields, the heat grid (all values, then one question per unequal pair about
// the diagonal), the thermal grid. Every real text must convert and its value keep to its
// physics rule (BrokenRule: capacities greater than 0, the neutron yields at most
// MaxNeutronYield). Questions and messages are made of the words given; the texts may use
// their decimal mark besides the point.
CheckResult CheckParameterTexts(ParameterCheckView& view, const ParameterSet& set,
                                const TextSource& words);

} // namespace lattisim
