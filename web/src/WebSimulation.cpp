// The page's hold on the model: one simulation, run batch by batch from JavaScript, with the
// lattice, the statistics and the files handed over as plain numbers, strings and bytes.

#include "lattice/LayoutFile.h"
#include "picture/LatticeViewOptions.h"
#include "picture/TemperatureRamps.h"
#include "run/HistoryRecord.h"
#include "run/RunSpeed.h"
#include "run/RunSummary.h"
#include "run/Simulation.h"
#include "run/SimulationDriver.h"
#include "text/FileIO.h"
#include "text/NumberText.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lattisim::web {

namespace {

// Values of one cell in the frame handed to the page, in this order.
enum FrameField {
    FieldLeft,
    FieldTop,
    FieldRight,
    FieldBottom,
    FieldFill,
    FieldBorder,
    FieldBorderStyle,
    FieldKind,
    FieldFast,
    FieldSlow,
    FieldTemperature,
    FrameFieldCount,
};

std::string Power(double heat) {
    return FixedPrecisionText(SimulationDriver::Megawatts(heat), 7, 3) + " MW";
}

std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Why a file of this size cannot be a layout, or empty when it may be one. A file larger than
// the largest lattice is refused before it is read, as the desktop program refuses it: reading
// a huge one would exhaust the module's memory.
std::string LayoutSizeProblem(double size, const std::string& name) {
    if (size <= static_cast<double>(layoutfile::MaxSize))
        return "";
    return TooLargeText(name, layoutfile::MaxSize);
}

} // namespace

class WebSimulation : public DriverObserver {
public:
    WebSimulation() : Simulation_("") {
        // The page keeps no history file: its records stay in memory for the plot and export.
        Driver().History = nullptr;
        Driver().Observer = this;
        Simulation_.Random().Seed = TimeOfDaySeed();
        // Only edits of the layout count (painting, filling, clearing), as in the window's
        // undo stack; a run changing the populations is none.
        Simulation_.EditRecorded = [this](const LatticeEdit&) { Edited_ = true; };
    }

    void SetSeed(std::uint32_t seed) { Simulation_.Random().Seed = seed; }

    // The reset of Start: a new run from cold, its records forgotten.
    void Start() {
        Driver().ResetForStart();
        Records_.clear();
        Latest_.reset();
    }

    // Runs up to the given generations; returns those run. A failure ends the batch.
    int Run(int generations) {
        Driver().StepsPerTick = generations;
        const BatchResult result = Driver().RunGenerations();
        Failed_ = result.Failed;
        return result.Generations;
    }
    bool Failed() const { return Failed_; }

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
    std::string FailureTime() const { return FixedText(Driver().Run.FailureTime, 1) + " ms"; }
    // The failure report was closed: the run may go on.
    void AcknowledgeFailure() { Driver().Run.FailureCode = 0; }

    int RowCount() const { return Model().RowCount; }
    int ColCount() const { return Model().ColCount; }
    int Width() const { return Model().Width; }
    int Height() const { return Model().Height; }

    // Every cell in use, FrameFieldCount numbers each, row by row. The view stays valid
    // until the next call.
    emscripten::val CellFrame() {
        const LatticeModel& model = Model();
        Frame_.assign(static_cast<std::size_t>(model.RowCount * model.ColCount) * FrameFieldCount,
                      0.0);
        double* out = Frame_.data();
        for (int r = 0; r < model.RowCount; ++r)
            for (int c = 0; c < model.ColCount; ++c, out += FrameFieldCount) {
                const Cell& cell = model.CoreLattice[r][c];
                const CellType kind = IsMaterial(cell.Kind) ? cell.Kind : CellType::Steam;
                out[FieldLeft] = cell.Corners[0].x;
                out[FieldTop] = cell.Corners[0].y;
                out[FieldRight] = cell.Corners[2].x;
                out[FieldBottom] = cell.Corners[2].y;
                out[FieldFill] = View_.FillByTemperature
                                     ? TemperatureColour(CellColourTable(), kind, cell.Temperature)
                                     : cell.FillColor;
                out[FieldBorder] = cell.BorderColor;
                out[FieldBorderStyle] = cell.BorderStyle;
                out[FieldKind] = static_cast<int>(kind);
                out[FieldFast] = cell.FastCount;
                out[FieldSlow] = cell.SlowCount;
                out[FieldTemperature] = cell.Temperature;
            }
        return emscripten::val(emscripten::typed_memory_view(Frame_.size(), Frame_.data()));
    }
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
    void SetShowTemperatures(bool on) { View_.ShowTemperatures = on; }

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
    // Whether the layout was edited since it was last loaded or saved.
    bool Edited() const { return Edited_; }

    bool Feedback() const { return Model().TemperatureFeedback; }
    void SetFeedback(bool on) { Model().TemperatureFeedback = on; }
    int RodPosition() const { return Model().Parameters.CurrentRodPosition(); }
    void SetRodPosition(int percent) { Model().Parameters.SetRodPosition(percent); }
    int Enrichment() const { return Model().Parameters.Set.EnrichmentIndex; }
    int Moderator() const { return Model().Parameters.Set.ModeratorIndex; }
    void ApplyEnrichment(int index) { Model().Parameters.ApplyEnrichmentPreset(index); }
    void ApplyModerator(int index) { Model().Parameters.ApplyModeratorPreset(index); }

    // The displays of the status strip, formatted as the window formats them: time, ratio,
    // fast, slow, produced, removed, max and min uranium, max moderator, steam, detected fast
    // and slow.
    emscripten::val StatusTexts() const {
        const HistoryRecord record =
            Latest_ ? Latest_->first : BuildHistoryRecord(Model(), Driver().Run);
        const double ratio = Latest_ ? Latest_->second : Driver().LastRatio;
        const std::string texts[] = {
            Padded(FixedText(record.Time, 1), 10) + " ms",
            Padded(FixedText(ratio, 7), 10),
            IntegerText(record.FastTotal),
            IntegerText(record.SlowTotal),
            Power(record.HeatProduced),
            Power(record.HeatRemoved),
            IntegerText(record.MaxUraniumTemp),
            IntegerText(record.MinUraniumTemp),
            IntegerText(record.MaxModeratorTemp),
            IntegerText(record.MaxSteamPercent) + " %",
            IntegerText(record.FastDetected),
            IntegerText(record.SlowDetected),
        };
        emscripten::val result = emscripten::val::array();
        for (const std::string& text : texts)
            result.call<void>("push", text);
        return result;
    }

    // The history points of this run (every 20th generation), eleven numbers each in the
    // history file's order.
    emscripten::val HistoryValues() {
        Values_.clear();
        for (const HistoryRecord& record : Records_)
            for (double value : record.Values())
                Values_.push_back(value);
        return emscripten::val(emscripten::typed_memory_view(Values_.size(), Values_.data()));
    }
    int HistoryCount() const { return static_cast<int>(Records_.size()); }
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
        Edited_ = false;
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
        const IoResult loaded = Simulation_.LoadLayout(image, name);
        if (!loaded)
            return loaded.Error;
        Latest_.reset();
        Edited_ = false;
        return "";
    }

    // The state of the run in the form of the headless runner's summary: one line, and one
    // more on a failure.
    std::string Summary(int generations) const {
        return RunSummary(generations, Model(), Driver());
    }

    void GenerationShown(const HistoryRecord& record, double ratio) override {
        Latest_.emplace(record, ratio);
    }
    void HistoryPoint(const HistoryRecord& record) override { Records_.push_back(record); }

private:
    Simulation Simulation_;
    LatticeViewOptions View_;
    std::vector<HistoryRecord> Records_;
    std::optional<std::pair<HistoryRecord, double>> Latest_;
    FastestBatchSizer Sizer_;
    bool Failed_ = false;
    bool Edited_ = false;
    std::vector<double> Frame_;
    std::vector<double> Values_;
    std::vector<std::uint8_t> Bytes_;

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
        .function("cellFrame", &WebSimulation::CellFrame)
        .function("emptyColour", &WebSimulation::EmptyColour)
        .function("materialColour", &WebSimulation::MaterialColour)
        .function("temperatureKey", &WebSimulation::TemperatureKey)
        .function("showTemperatures", &WebSimulation::ShowTemperatures)
        .function("setShowTemperatures", &WebSimulation::SetShowTemperatures)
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
        .function("enrichment", &WebSimulation::Enrichment)
        .function("moderator", &WebSimulation::Moderator)
        .function("applyEnrichment", &WebSimulation::ApplyEnrichment)
        .function("applyModerator", &WebSimulation::ApplyModerator)
        .function("statusTexts", &WebSimulation::StatusTexts)
        .function("historyValues", &WebSimulation::HistoryValues)
        .function("historyCount", &WebSimulation::HistoryCount)
        .function("historyFileBytes", &WebSimulation::HistoryFileBytes)
        .function("historyCsvText", &WebSimulation::HistoryCsvText)
        .function("saveLayout", &WebSimulation::SaveLayout)
        .function("loadLayout", &WebSimulation::LoadLayout)
        .function("summary", &WebSimulation::Summary);
    function("megawatts", &lattisim::SimulationDriver::Megawatts);
    function("layoutSizeProblem", &lattisim::web::LayoutSizeProblem);
}
