// The page's hold on the model: one simulation, run batch by batch from JavaScript, with the
// lattice's picture, the statistics and the files handed over as plain numbers, strings and
// bytes.

#include "lattice/LayoutFile.h"
#include "picture/CellFont.h"
#include "picture/CellText.h"
#include "picture/LatticePicture.h"
#include "picture/LatticeViewOptions.h"
#include "picture/PlotAxes.h"
#include "picture/PlotSeries.h"
#include "picture/TemperatureRamps.h"
#include "run/HistoryRecord.h"
#include "run/RunPoint.h"
#include "run/RunSpeed.h"
#include "run/RunSummary.h"
#include "run/Simulation.h"
#include "run/SimulationDriver.h"
#include "text/FileIO.h"
#include "text/NumberText.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lattisim::web {

namespace {

// The packed picture of the lattice handed to the page: 32-bit integers, a header, then a record
// for each cell to be drawn again, then a record for each mark. A page reads the offsets from
// PictureFormat(), not from its own copy.
enum PictureHeader {
    HeaderWholeChanged, // 1: fill the lattice with the background and draw every cell
    HeaderCellCount,    // records of cells that follow
    HeaderWidth,
    HeaderHeight,
    HeaderBackground,
    HeaderRows,
    HeaderCols,
    HeaderMarkCount, // records of marks after the cells'
    HeaderWords,
};
// A cell's record: its row-major index, its square and colours, then its two lines.
enum PictureCell {
    CellIndex,
    CellLeft,
    CellTop,
    CellSize,
    CellFill,
    CellBorder,
    CellDashed,
    CellLines,
};
// A line within a cell's record; its characters four to a word, the first in the lowest byte.
enum PictureLine {
    LineLength,
    LinePixelSize,
    LineSqueeze,
    LineInk,
    LineX,
    LineBaseline,
    LineChars,
};
constexpr int CharWords = (std::tuple_size_v<decltype(PictureText::Chars)> + 3) / 4;
constexpr int LineWords = LineChars + CharWords;
constexpr int CellWords = CellLines + 2 * LineWords;
enum PictureMarkField {
    MarkKindField,
    MarkLeft,
    MarkTop,
    MarkRight,
    MarkBottom,
    MarkThickness,
    MarkInk,
    MarkWords,
};

void PackLine(const PictureText& line, std::int32_t* out) {
    out[LineLength] = line.Length;
    out[LinePixelSize] = line.PixelSize;
    out[LineSqueeze] = line.Squeeze;
    out[LineInk] = static_cast<std::int32_t>(line.Ink);
    out[LineX] = line.X;
    out[LineBaseline] = line.Baseline;
    for (int w = 0; w < CharWords; ++w) {
        std::uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            const std::size_t i = static_cast<std::size_t>(4 * w + b);
            if (i < line.Chars.size())
                word |= std::uint32_t{static_cast<unsigned char>(line.Chars[i])} << (8 * b);
        }
        out[LineChars + w] = static_cast<std::int32_t>(word);
    }
}

void PackCell(int index, const CellPicture& cell, std::int32_t* out) {
    out[CellIndex] = index;
    out[CellLeft] = cell.Left;
    out[CellTop] = cell.Top;
    out[CellSize] = cell.Size;
    out[CellFill] = static_cast<std::int32_t>(cell.Fill);
    out[CellBorder] = static_cast<std::int32_t>(cell.Border);
    out[CellDashed] = cell.Dashed ? 1 : 0;
    for (std::size_t l = 0; l < cell.Lines.size(); ++l)
        PackLine(cell.Lines[l], out + CellLines + l * LineWords);
}

// Where the page finds each value of the packed picture.
emscripten::val PictureFormat() {
    using emscripten::val;
    val header = val::object();
    header.set("WholeChanged", +HeaderWholeChanged);
    header.set("CellCount", +HeaderCellCount);
    header.set("Width", +HeaderWidth);
    header.set("Height", +HeaderHeight);
    header.set("Background", +HeaderBackground);
    header.set("Rows", +HeaderRows);
    header.set("Cols", +HeaderCols);
    header.set("MarkCount", +HeaderMarkCount);
    header.set("Words", +HeaderWords);
    val cell = val::object();
    cell.set("Index", +CellIndex);
    cell.set("Left", +CellLeft);
    cell.set("Top", +CellTop);
    cell.set("Size", +CellSize);
    cell.set("Fill", +CellFill);
    cell.set("Border", +CellBorder);
    cell.set("Dashed", +CellDashed);
    cell.set("Lines", +CellLines);
    cell.set("Words", CellWords);
    val line = val::object();
    line.set("Length", +LineLength);
    line.set("PixelSize", +LinePixelSize);
    line.set("Squeeze", +LineSqueeze);
    line.set("Ink", +LineInk);
    line.set("X", +LineX);
    line.set("Baseline", +LineBaseline);
    line.set("Chars", +LineChars);
    line.set("Words", LineWords);
    val mark = val::object();
    mark.set("Kind", +MarkKindField);
    mark.set("Left", +MarkLeft);
    mark.set("Top", +MarkTop);
    mark.set("Right", +MarkRight);
    mark.set("Bottom", +MarkBottom);
    mark.set("Thickness", +MarkThickness);
    mark.set("Ink", +MarkInk);
    mark.set("Words", +MarkWords);
    val format = val::object();
    format.set("Header", header);
    format.set("Cell", cell);
    format.set("Line", line);
    format.set("Mark", mark);
    return format;
}

// The face of the cells' texts: its family, its units per em and the advance of every byte
// value as the model counts it.
emscripten::val CellFont() {
    emscripten::val advances = emscripten::val::array();
    for (int c = 0; c < 256; ++c)
        advances.call<void>("push", CellFontAdvance(static_cast<char>(c)));
    emscripten::val font = emscripten::val::object();
    font.set("family", std::string(CellFontFamily));
    font.set("unitsPerEm", CellFontUnitsPerEm);
    font.set("advances", advances);
    return font;
}

// An axis of the plot as the page draws it: its ends and tick step in data units, the count of
// tick intervals, the factor from data to label units, and the label of each tick as the plot
// window writes it, with the decimal mark given.
emscripten::val AxisOf(const PlotAxis& axis, DecimalMark mark) {
    emscripten::val result = emscripten::val::object();
    result.set("min", axis.AxisMin);
    result.set("max", axis.AxisMax);
    result.set("step", axis.TickStep);
    result.set("count", axis.TickCount);
    result.set("factor", axis.LabelFactor);
    emscripten::val labels = emscripten::val::array();
    for (int i = 0; i <= axis.TickCount; ++i)
        labels.call<void>("push", TickLabel(axis, i, mark));
    result.set("labels", labels);
    return result;
}

// Why a file of this size cannot be a layout, or empty when it may be one. A file larger than
// the largest lattice is refused before it is read, as the desktop program refuses it: reading
// a huge one would exhaust the module's memory.
std::string LayoutSizeProblem(double size, const std::string& name) {
    if (size <= static_cast<double>(layoutfile::MaxSize))
        return "";
    return TooLarge(name, layoutfile::MaxSize)(BuiltInEnglishText);
}

} // namespace

class WebSimulation : public DriverObserver {
public:
    WebSimulation() : Simulation_("") {
        // The page keeps no history file: its records stay in memory for the plot and export.
        Driver().History = nullptr;
        Driver().Observer = this;
        Simulation_.Random().Seed = TimeOfDaySeed();
        Simulation_.EditRecorded = [this](LatticeEdit edit) { Keep(std::move(edit)); };
        Plot_.Reset();
    }

    void SetSeed(std::uint32_t seed) { Simulation_.Random().Seed = seed; }

    // The reset of Start: a new run from cold, its records forgotten (kept in the run's step).
    void Start() {
        EndRun();
        RunRecords_ = RecordsChange{0, Records_, {}};
        Simulation_.StartRun();
        ForgetRecords();
    }

    // Runs up to the given generations; returns those run. A failure ends the batch. The
    // generations run from a Start, a Continue or a One step to the run's end are one step of
    // the undo history.
    int Run(int generations) {
        if (!Simulation_.InRun()) {
            RunRecords_ = RecordsChange{Records_.size(), {}, {}};
            Simulation_.BeginRun();
        }
        Driver().StepsPerTick = generations;
        const BatchResult result = Driver().RunGenerations();
        Failed_ = result.Failed;
        return result.Generations;
    }
    bool Failed() const { return Failed_; }
    // The run stopped: its step goes into the undo history.
    void EndRun() { Simulation_.EndRun(); }

    // Undo and redo of the steps kept, while no run and no gesture goes on; false when there
    // was nothing to take.
    bool Undo() { return Walk(Undone_, Redone_, false); }
    bool Redo() { return Walk(Redone_, Undone_, true); }
    bool CanUndo() const { return !Undone_.empty(); }
    bool CanRedo() const { return !Redone_.empty(); }
    // The time a run's step reached, as the step's name says it; empty for any other step.
    std::string UndoRunTime() const { return Undone_.empty() ? "" : RunTime(Undone_.back()); }
    std::string RedoRunTime() const { return Redone_.empty() ? "" : RunTime(Redone_.back()); }

    // The fastest speed: generations of the next batch, and how long the last one took.
    int FastestBatch() const { return Sizer_.NextBatch(); }
    void RecordFastestBatch(int generations, double milliseconds) {
        Sizer_.Record(generations, milliseconds);
    }
    void ResetFastestBatch() { Sizer_.Reset(); }

    // The run pace of a speed of the list: generations a tick and milliseconds between ticks.
    static emscripten::val Pace(int speed) {
        const RunPace pace = PaceOf(RunSpeedFromIndex(speed));
        emscripten::val result = emscripten::val::object();
        result.set("generations", pace.Generations);
        result.set("intervalMs", pace.IntervalMs);
        return result;
    }

    int FailureCode() const { return Driver().Run.FailureCode; }
    int FailureRow() const { return Driver().Run.FailureRow; }
    int FailureCol() const { return Driver().Run.FailureCol; }
    std::string FailureTime() const {
        return TimeText(Driver().Run.FailureTime, View_.Mark) + " ms";
    }
    // The failure report was closed: the run may go on.
    void AcknowledgeFailure() { Driver().Run.FailureCode = 0; }

    int RowCount() const { return Model().RowCount; }
    int ColCount() const { return Model().ColCount; }
    int Width() const { return Model().Width; }
    int Height() const { return Model().Height; }

    // The picture of the lattice brought up to the model, packed (see PictureHeader): the cells
    // to be drawn again and the marks. The view stays valid until the next call.
    emscripten::val Picture() {
        LatticeMarks marks;
        marks.Selected = Simulation_.SelectedCell();
        if (Driver().Run.FailureCode != 0)
            marks.Failed = CellPos{Driver().Run.FailureRow, Driver().Run.FailureCol};
        if (Rectangle_) {
            marks.RectangleFrom = Rectangle_->first;
            marks.RectangleTo = Rectangle_->second;
        }
        Picture_.Refresh(Model(), View_, marks);

        const std::vector<CellPicture>& cells = Picture_.Cells();
        const bool whole = Picture_.WholeChanged();
        const std::size_t count = whole ? cells.size() : Picture_.ChangedCells().size();
        const std::vector<PictureMark>& drawnMarks = Picture_.Marks();
        Packed_.resize(HeaderWords + count * CellWords + drawnMarks.size() * MarkWords);
        std::int32_t* out = Packed_.data();
        out[HeaderWholeChanged] = whole ? 1 : 0;
        out[HeaderCellCount] = static_cast<std::int32_t>(count);
        out[HeaderWidth] = Picture_.Width();
        out[HeaderHeight] = Picture_.Height();
        out[HeaderBackground] = static_cast<std::int32_t>(Picture_.Background());
        out[HeaderRows] = Picture_.RowCount();
        out[HeaderCols] = Picture_.ColCount();
        out[HeaderMarkCount] = static_cast<std::int32_t>(drawnMarks.size());
        out += HeaderWords;
        for (std::size_t k = 0; k < count; ++k, out += CellWords) {
            const int index = whole ? static_cast<int>(k) : Picture_.ChangedCells()[k];
            PackCell(index, cells[static_cast<std::size_t>(index)], out);
        }
        for (const PictureMark& mark : drawnMarks) {
            out[MarkKindField] = static_cast<std::int32_t>(mark.Kind);
            out[MarkLeft] = mark.Left;
            out[MarkTop] = mark.Top;
            out[MarkRight] = mark.Right;
            out[MarkBottom] = mark.Bottom;
            out[MarkThickness] = mark.Thickness;
            out[MarkInk] = static_cast<std::int32_t>(mark.Ink);
            out += MarkWords;
        }
        return emscripten::val(emscripten::typed_memory_view(Packed_.size(), Packed_.data()));
    }
    // The next picture is the whole lattice again (the canvas was cleared).
    void InvalidatePicture() { Picture_.Invalidate(); }
    // A cell of the picture as last brought up to date, as an object; null outside it.
    emscripten::val CellPictureAt(int row, int col) const {
        if (row < 0 || row >= Picture_.RowCount() || col < 0 || col >= Picture_.ColCount())
            return emscripten::val::null();
        const CellPicture& cell = Picture_.CellAt(row, col);
        emscripten::val result = emscripten::val::object();
        result.set("left", cell.Left);
        result.set("top", cell.Top);
        result.set("size", cell.Size);
        result.set("fill", cell.Fill);
        result.set("border", cell.Border);
        result.set("dashed", cell.Dashed);
        emscripten::val lines = emscripten::val::array();
        for (const PictureText& text : cell.Lines) {
            emscripten::val line = emscripten::val::object();
            line.set("text", std::string(text.Text()));
            line.set("pixelSize", text.PixelSize);
            line.set("squeeze", text.Squeeze);
            line.set("ink", text.Ink);
            line.set("x", text.X);
            line.set("baseline", text.Baseline);
            lines.call<void>("push", line);
        }
        result.set("lines", lines);
        return result;
    }
    // The material of every cell in use, row by row (steam for a byte beyond the materials).
    // The view stays valid until the next call.
    emscripten::val CellKinds() {
        Kinds_.clear();
        for (int r = 0; r < Model().RowCount; ++r)
            for (int c = 0; c < Model().ColCount; ++c) {
                const CellType kind = Model().CoreLattice[r][c].Kind;
                Kinds_.push_back(static_cast<std::int32_t>(IsMaterial(kind) ? kind
                                                                            : CellType::Steam));
            }
        return emscripten::val(emscripten::typed_memory_view(Kinds_.size(), Kinds_.data()));
    }
    // The rectangle a Shift drag will fill, outlined until it is cleared.
    void SetRectangle(int row, int col, int toRow, int toCol) {
        Rectangle_.emplace(CellPos{row, col}, CellPos{toRow, toCol});
    }
    void ClearRectangle() { Rectangle_.reset(); }

    // The colour ramps of the temperature fill for a key: per material that changes colour, its
    // kind, its lowest and top temperatures, and the colours of rows evenly spaced from the
    // lowest temperature to the top one.
    emscripten::val TemperatureKey(int rows) const {
        emscripten::val key = emscripten::val::array();
        const ColourTableArray& table = CellColourTable();
        for (const TemperatureRamp& ramp : TemperatureRamps(table)) {
            emscripten::val bar = emscripten::val::object();
            bar.set("kind", static_cast<int>(ramp.Material));
            bar.set("low", ramp.LowTemperature);
            bar.set("top", ramp.TopTemperature);
            emscripten::val colours = emscripten::val::array();
            for (int row = 0; row < rows; ++row) {
                const double t = ramp.LowTemperature + (ramp.TopTemperature - ramp.LowTemperature) *
                                                           row / std::max(1, rows - 1);
                colours.call<void>("push", TemperatureColour(table, ramp.Material, t));
            }
            bar.set("colours", colours);
            key.call<void>("push", bar);
        }
        return key;
    }

    // The colour of a material in the palette.
    double MaterialColour(int kind) const {
        return kind >= 0 && kind < CellTypeCount ? CellColourTable()[kind][0] : 0;
    }
    // The colour of empty space, the background of the lattice.
    double EmptyColour() const { return CellColourTable()[CellType::Empty][0]; }
    bool ShowTemperatures() const { return View_.ShowTemperatures; }
    // Whether the cells' numbers can be read with the lattice drawn scale times its size, and
    // the letters alone in the cells where they cannot.
    bool NumbersReadable(double scale) const { return CellNumbersReadable(Model().Pitch, scale); }
    bool LettersOnly() const { return View_.LettersOnly; }
    void SetLettersOnly(bool on) { View_.LettersOnly = on; }
    void SetShowTemperatures(bool on) { View_.ShowTemperatures = on; }
    // The decimal mark of the numbers shown (the displays, the plot's labels, the cells' compact
    // numbers), as the text of the language's catalogue entry names it: "," or ".".
    void SetDecimalMark(const std::string& text) { View_.Mark = DecimalMarkFromText(text); }

    // Painting: a gesture from press to release, the material, the cell under the pointer.
    void BeginGesture() { Simulation_.BeginGesture(); }
    void EndGesture() { Simulation_.EndGesture(); }
    void PaintCell(int row, int col) {
        if (InLattice(row, col))
            Simulation_.PaintCell({row, col});
    }
    void FillRectangle(int row, int col, int toRow, int toCol) {
        Simulation_.FillRectangle({row, col}, {toRow, toCol});
    }
    void ChoosePaintKind(int kind) {
        if (kind >= 0 && kind <= static_cast<int>(CellType::Detector))
            Simulation_.ChoosePaintKind(static_cast<CellType>(kind));
    }
    int PaintKind() const { return static_cast<int>(Simulation_.PaintKind()); }
    void SelectCell(int row, int col) {
        if (InLattice(row, col))
            Simulation_.SelectCell({row, col});
    }
    void ClearLattice() { Simulation_.ClearLattice(); }
    // Whether the layout was edited since it was last loaded or saved (and not undone back to
    // that).
    bool Edited() const { return Simulation_.LayoutVersion() != SavedLayout_; }

    bool Feedback() const { return Model().TemperatureFeedback; }
    void SetFeedback(bool on) { Model().TemperatureFeedback = on; }
    int RodPosition() const { return Model().Parameters.CurrentRodPosition(); }
    void SetRodPosition(int percent) { Model().Parameters.SetRodPosition(percent); }
    // A rod position typed into the page: a number with the point, or with the language's mark,
    // rounded to a whole percent within 0 to 100. False, and the rod left where it is, for a
    // text that is no number.
    bool SetRodPositionText(const std::string& text) {
        const std::optional<double> typed = ParseTypedNumber(text, View_.Mark);
        if (!typed)
            return false;
        SetRodPosition(static_cast<int>(std::lround(std::clamp(*typed, 0.0, 100.0))));
        return true;
    }
    int Enrichment() const { return Model().Parameters.Set.EnrichmentIndex; }
    int Moderator() const { return Model().Parameters.Set.ModeratorIndex; }
    void ApplyEnrichment(int index) { Model().Parameters.ApplyEnrichmentPreset(index); }
    void ApplyModerator(int index) { Model().Parameters.ApplyModeratorPreset(index); }

    // The displays of the status strip, formatted as the window formats them: time, ratio,
    // fast, slow, produced, removed, max and min uranium, max moderator, steam, detected fast
    // and slow.
    // They describe the lattice as it stands, the one drawn; the ratio is blank until measured.
    emscripten::val StatusTexts() const {
        const ShownState shown = ShownStateOf(Driver());
        const HistoryRecord& record = shown.Record;
        const DecimalMark mark = View_.Mark;
        const std::string texts[] = {
            ClockText(record.Time, mark),         RatioText(shown.Ratio, mark),
            IntegerText(record.FastTotal),        IntegerText(record.SlowTotal),
            PowerText(record.HeatProduced, mark), PowerText(record.HeatRemoved, mark),
            IntegerText(record.MaxUraniumTemp),   IntegerText(record.MinUraniumTemp),
            IntegerText(record.MaxModeratorTemp), IntegerText(record.MaxSteamPercent) + " %",
            IntegerText(record.FastDetected),     IntegerText(record.SlowDetected),
        };
        emscripten::val result = emscripten::val::array();
        for (const std::string& text : texts)
            result.call<void>("push", text);
        return result;
    }

    int HistoryCount() const { return static_cast<int>(Records_.size()); }
    // The time functions of a quantity (a statistics tab) as the plot window scales them: the
    // points (two values each, in data units; the view stays valid until the next call), and
    // the two axes with their tick labels.
    emscripten::val TimePlot(int quantity) {
        const auto kind = static_cast<PlotQuantityKind>(quantity);
        if (kind != Plot_.Quantity) {
            Plot_.Quantity = kind;
            RestartPlot();
        }
        for (; PlotTaken_ < Records_.size(); ++PlotTaken_)
            Plot_.AppendHistoryPoint(Records_[PlotTaken_], true);
        SetLabelFactors(Plot_, TimeAxis_, ValueAxis_);
        ScaleAxes(Plot_, AutoEnds{}, TimeAxis_, ValueAxis_);
        static_assert(sizeof(PlotPoint) == 2 * sizeof(double));
        emscripten::val result = emscripten::val::object();
        result.set("points", emscripten::val(emscripten::typed_memory_view(
                                 2 * Plot_.PlotData.size(),
                                 reinterpret_cast<const double*>(Plot_.PlotData.data()))));
        result.set("x", AxisOf(TimeAxis_, View_.Mark));
        result.set("y", AxisOf(ValueAxis_, View_.Mark));
        // Changes whenever the points are not the ones before with more after them: a page
        // that drew the earlier points may then add only the new ones.
        result.set("series", PlotRestarts_);
        return result;
    }
    // The records as the history file holds them, and as the CSV export writes them.
    emscripten::val HistoryFileBytes() {
        Bytes_.assign(Records_.size() * HistoryRecord::Size, 0);
        for (std::size_t i = 0; i < Records_.size(); ++i)
            Records_[i].Encode(Bytes_.data() + i * HistoryRecord::Size);
        return BytesView();
    }
    std::string HistoryCsvText() const { return HistoryCsv(Records_); }

    // The layout file of the lattice, byte for byte as the desktop program saves it. The page
    // hands it out to be saved: its edits count as saved.
    emscripten::val SaveLayout() {
        SavedLayout_ = Simulation_.LayoutVersion();
        Bytes_ = Simulation_.SaveLayout();
        return BytesView();
    }
    // The same bytes, its edits not counted as saved: a link to share carries them, no file.
    emscripten::val LayoutBytes() {
        Bytes_ = Simulation_.SaveLayout();
        return BytesView();
    }
    // Empty when the layout was loaded; else why it was refused (and nothing changed). The
    // bytes (a Uint8Array) are copied into the module only when their size may be a layout's.
    std::string LoadLayout(const emscripten::val& bytes, const std::string& name) {
        const double size = bytes["length"].as<double>();
        if (std::string problem = LayoutSizeProblem(size, name); !problem.empty())
            return problem;
        std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
        emscripten::val(emscripten::typed_memory_view(image.size(), image.data()))
            .call<void>("set", bytes);
        EndRun();
        // The load's step takes the records with it.
        LoadRecords_ = RecordsChange{0, Records_, {}};
        const IoResult loaded = Simulation_.LoadLayout(image, name);
        LoadRecords_.reset();
        if (!loaded)
            return loaded.Error;
        // The loaded layout starts its run afresh: no records, an empty plot.
        ForgetRecords();
        SavedLayout_ = Simulation_.LayoutVersion();
        return "";
    }

    // The state of the run in the form of the headless runner's summary: one line, and one
    // more on a failure.
    std::string Summary(int generations) const {
        return RunSummary(generations, Model(), Driver());
    }

    void HistoryPoint(const HistoryRecord& record) override { Records_.push_back(record); }

private:
    // The page keeps its history's records in memory, not in a file: a step that moves the
    // run keeps the records it took away and those it added, beyond those both share.
    struct RecordsChange {
        std::size_t Shared = 0;
        std::vector<HistoryRecord> Before;
        std::vector<HistoryRecord> After;
    };
    struct Step {
        LatticeEdit Edit;
        std::optional<RecordsChange> Records;
    };

    Simulation Simulation_;
    LatticeViewOptions View_;
    std::vector<HistoryRecord> Records_;
    FastestBatchSizer Sizer_;
    bool Failed_ = false;
    std::uint64_t SavedLayout_ = 0; // the layout's version when last loaded or saved
    std::deque<Step> Undone_;       // the steps to undo, the latest last
    std::deque<Step> Redone_;       // the steps undone, to redo, the latest undone last
    std::optional<RecordsChange> RunRecords_;
    std::optional<RecordsChange> LoadRecords_;
    LatticePicture Picture_;
    std::vector<std::int32_t> Packed_;
    std::vector<std::int32_t> Kinds_;
    std::optional<std::pair<CellPos, CellPos>> Rectangle_;
    PlotSeries Plot_;
    std::size_t PlotTaken_ = 0; // records taken into the series
    unsigned PlotRestarts_ = 0; // times the series was started afresh
    PlotAxis TimeAxis_;
    PlotAxis ValueAxis_;
    std::vector<std::uint8_t> Bytes_;

    void ForgetRecords() {
        Records_.clear();
        RestartPlot();
    }

    // The series takes the records again from the first: they were cut, replaced or are to be
    // shown as another quantity.
    void RestartPlot() {
        Plot_.Reset();
        PlotTaken_ = 0;
        ++PlotRestarts_;
    }

    // A step the simulation reports goes into the undo history with the records it moved;
    // the oldest is forgotten beyond the limit, and nothing is left to redo.
    void Keep(LatticeEdit edit) {
        Step step{std::move(edit), std::nullopt};
        if (step.Edit.Kind == StepKind::Run && RunRecords_) {
            step.Records = std::move(*RunRecords_);
            RunRecords_.reset();
            step.Records->After.assign(Records_.begin() +
                                           static_cast<std::ptrdiff_t>(step.Records->Shared),
                                       Records_.end());
        } else if (step.Edit.Kind == StepKind::Load && LoadRecords_) {
            step.Records = std::move(*LoadRecords_); // a loaded layout has none
            LoadRecords_.reset();
        }
        Undone_.push_back(std::move(step));
        while (Undone_.size() > static_cast<std::size_t>(UndoStepLimit))
            Undone_.pop_front();
        Redone_.clear();
    }

    bool Walk(std::deque<Step>& from, std::deque<Step>& to, bool forward) {
        if (from.empty() || Simulation_.InRun() || Simulation_.EditInProgress())
            return false;
        Step step = std::move(from.back());
        from.pop_back();
        // The page keeps no history file: putting it back cannot fail.
        (void)(forward ? Simulation_.Redo(step.Edit) : Simulation_.Undo(step.Edit));
        if (step.Records) {
            Records_.resize(std::min(Records_.size(), step.Records->Shared));
            const std::vector<HistoryRecord>& tail =
                forward ? step.Records->After : step.Records->Before;
            Records_.insert(Records_.end(), tail.begin(), tail.end());
            RestartPlot();
        }
        Failed_ = false;
        to.push_back(std::move(step));
        return true;
    }

    std::string RunTime(const Step& step) const {
        if (step.Edit.Kind != StepKind::Run || !step.Edit.Run)
            return "";
        return TimeText(step.Edit.Run->Point.After.Run.SimTime, View_.Mark);
    }

    LatticeModel& Model() { return Simulation_.Model(); }
    const LatticeModel& Model() const { return Simulation_.Model(); }
    SimulationDriver& Driver() { return Simulation_.Driver(); }
    const SimulationDriver& Driver() const { return Simulation_.Driver(); }
    bool InLattice(int row, int col) const {
        return row >= 0 && row < Model().RowCount && col >= 0 && col < Model().ColCount;
    }
    emscripten::val BytesView() const {
        return emscripten::val(emscripten::typed_memory_view(Bytes_.size(), Bytes_.data()));
    }
};

} // namespace lattisim::web

EMSCRIPTEN_BINDINGS(lattisim) {
    using namespace emscripten;
    using lattisim::web::WebSimulation;
    class_<WebSimulation>("WebSimulation")
        .constructor<>()
        .function("setSeed", &WebSimulation::SetSeed)
        .function("start", &WebSimulation::Start)
        .function("run", &WebSimulation::Run)
        .function("failed", &WebSimulation::Failed)
        .function("endRun", &WebSimulation::EndRun)
        .function("undo", &WebSimulation::Undo)
        .function("redo", &WebSimulation::Redo)
        .function("canUndo", &WebSimulation::CanUndo)
        .function("canRedo", &WebSimulation::CanRedo)
        .function("undoRunTime", &WebSimulation::UndoRunTime)
        .function("redoRunTime", &WebSimulation::RedoRunTime)
        .function("fastestBatch", &WebSimulation::FastestBatch)
        .function("recordFastestBatch", &WebSimulation::RecordFastestBatch)
        .function("resetFastestBatch", &WebSimulation::ResetFastestBatch)
        .class_function("pace", &WebSimulation::Pace)
        .function("failureCode", &WebSimulation::FailureCode)
        .function("failureRow", &WebSimulation::FailureRow)
        .function("failureCol", &WebSimulation::FailureCol)
        .function("failureTime", &WebSimulation::FailureTime)
        .function("acknowledgeFailure", &WebSimulation::AcknowledgeFailure)
        .function("rowCount", &WebSimulation::RowCount)
        .function("colCount", &WebSimulation::ColCount)
        .function("width", &WebSimulation::Width)
        .function("height", &WebSimulation::Height)
        .function("picture", &WebSimulation::Picture)
        .function("invalidatePicture", &WebSimulation::InvalidatePicture)
        .function("cellPicture", &WebSimulation::CellPictureAt)
        .function("cellKinds", &WebSimulation::CellKinds)
        .function("setRectangle", &WebSimulation::SetRectangle)
        .function("clearRectangle", &WebSimulation::ClearRectangle)
        .function("emptyColour", &WebSimulation::EmptyColour)
        .function("materialColour", &WebSimulation::MaterialColour)
        .function("temperatureKey", &WebSimulation::TemperatureKey)
        .function("showTemperatures", &WebSimulation::ShowTemperatures)
        .function("setShowTemperatures", &WebSimulation::SetShowTemperatures)
        .function("setDecimalMark", &WebSimulation::SetDecimalMark)
        .function("numbersReadable", &WebSimulation::NumbersReadable)
        .function("lettersOnly", &WebSimulation::LettersOnly)
        .function("setLettersOnly", &WebSimulation::SetLettersOnly)
        .function("beginGesture", &WebSimulation::BeginGesture)
        .function("endGesture", &WebSimulation::EndGesture)
        .function("paintCell", &WebSimulation::PaintCell)
        .function("fillRectangle", &WebSimulation::FillRectangle)
        .function("choosePaintKind", &WebSimulation::ChoosePaintKind)
        .function("paintKind", &WebSimulation::PaintKind)
        .function("selectCell", &WebSimulation::SelectCell)
        .function("clearLattice", &WebSimulation::ClearLattice)
        .function("edited", &WebSimulation::Edited)
        .function("feedback", &WebSimulation::Feedback)
        .function("setFeedback", &WebSimulation::SetFeedback)
        .function("rodPosition", &WebSimulation::RodPosition)
        .function("setRodPosition", &WebSimulation::SetRodPosition)
        .function("setRodPositionText", &WebSimulation::SetRodPositionText)
        .function("enrichment", &WebSimulation::Enrichment)
        .function("moderator", &WebSimulation::Moderator)
        .function("applyEnrichment", &WebSimulation::ApplyEnrichment)
        .function("applyModerator", &WebSimulation::ApplyModerator)
        .function("statusTexts", &WebSimulation::StatusTexts)
        .function("historyCount", &WebSimulation::HistoryCount)
        .function("timePlot", &WebSimulation::TimePlot)
        .function("historyFileBytes", &WebSimulation::HistoryFileBytes)
        .function("historyCsvText", &WebSimulation::HistoryCsvText)
        .function("saveLayout", &WebSimulation::SaveLayout)
        .function("layoutBytes", &WebSimulation::LayoutBytes)
        .function("loadLayout", &WebSimulation::LoadLayout)
        .function("summary", &WebSimulation::Summary);
    function("layoutSizeProblem", &lattisim::web::LayoutSizeProblem);
    function("pictureFormat", &lattisim::web::PictureFormat);
    function("cellFont", &lattisim::web::CellFont);
}
