#include "run/Simulation.h"

#include <algorithm>

namespace lattisim {

Simulation::Simulation(const std::string& historyPath)
    : Model_(StartupLattice()), History_(historyPath), Driver_(*Model_, Random_) {
    Driver_.History = &History_;
}

void Simulation::BeginGesture() {
    Editing_.Drawing = true;
    if (!Gesture_)
        Gesture_.emplace();
}

void Simulation::EndGesture() {
    Editing_.Drawing = false;
    FinishGesture();
}

void Simulation::PaintCell(const CellPos& pos) {
    const bool single = !Gesture_;
    if (single)
        Gesture_.emplace();
    Gesture_->Paint(*Model_, pos, Editing_.PaintKind);
    if (single)
        FinishGesture();
}

void Simulation::FillRectangle(const CellPos& corner, const CellPos& opposite) {
    const bool single = !Gesture_;
    if (single)
        Gesture_.emplace();
    const int lastRow = std::min(std::max(corner.Row, opposite.Row), Model_->RowCount - 1);
    const int lastCol = std::min(std::max(corner.Col, opposite.Col), Model_->ColCount - 1);
    for (int r = std::max(std::min(corner.Row, opposite.Row), 0); r <= lastRow; ++r)
        for (int c = std::max(std::min(corner.Col, opposite.Col), 0); c <= lastCol; ++c)
            Gesture_->Paint(*Model_, {r, c}, Editing_.PaintKind);
    if (single)
        FinishGesture();
}

void Simulation::FinishGesture() {
    if (!Gesture_)
        return;
    LatticeEdit edit = std::move(*Gesture_).Finish();
    Gesture_.reset();
    Record(std::move(edit));
}

void Simulation::ChoosePaintKind(CellType kind) {
    if (kind <= CellType::Detector)
        Editing_.PaintKind = kind;
}

std::optional<CellPos> Simulation::SelectCell(const CellPos& pos) {
    LatticeModel& model = *Model_;
    const CellPos old = Editing_.SelectedCell;
    std::optional<CellPos> left;
    // A loaded layout may name a cell outside the size in use; its outline is cleared all
    // the same, but there is nothing on screen to redraw.
    if (old.Row >= 0 && old.Row < MaxLatticeRows && old.Col >= 0 && old.Col < MaxLatticeCols) {
        model.CoreLattice[old.Row][old.Col].BorderColor = 0;
        if (old.Row < model.RowCount && old.Col < model.ColCount)
            left = old;
    }
    Editing_.SelectedCell = pos;
    model.CoreLattice[pos.Row][pos.Col].BorderColor = Rgb(255, 0, 0);
    return left;
}

IoResult Simulation::LoadLayout(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (IoResult read = ReadLayoutFile(path, bytes); !read)
        return read;
    return LoadLayout(bytes, path);
}

IoResult Simulation::LoadLayout(std::span<const std::uint8_t> bytes, const std::string& name) {
    // Within a run the load is part of the run's step.
    std::optional<WholeStep> own;
    if (!Run_)
        own.emplace(BeginWholeStep());
    IoResult loaded = lattisim::LoadLayout(*Model_, Editing_, bytes, name);
    if (!loaded)
        return loaded;
    ResetRunForLoadedLayout(Driver_);
    EmptyHistory(own ? *own : *Run_);
    // A load brings the outline of the layout it read; undoing it takes back the one before.
    if (own)
        Record(FinishWholeStep(std::move(*own), StepKind::Load, true));
    return loaded;
}

std::vector<std::uint8_t> Simulation::SaveLayout() const {
    return lattisim::SaveLayout(*Model_, Editing_);
}

IoResult Simulation::SaveLayoutFile(const std::string& path) const {
    return lattisim::SaveLayoutFile(path, *Model_, Editing_);
}

void Simulation::ResizeLattice(int pitch, bool clear) {
    const LatticeSnapshot before(*Model_, Editing_);
    Model_->ResizeLattice(pitch);
    if (clear)
        ClearKeepingOutline();
    Record(before, false);
}

void Simulation::ClearLattice() {
    const LatticeSnapshot before(*Model_, Editing_);
    ClearKeepingOutline();
    Record(before, false);
}

void Simulation::ClearKeepingOutline() {
    // The outline follows the pointer, which has not moved.
    const Outline outline = Outline::Of(*Model_, Editing_);
    Model_->ClearLattice();
    const CellPos& selected = outline.Selected;
    if (selected.Row >= 0 && selected.Row < Model_->RowCount && selected.Col >= 0 &&
        selected.Col < Model_->ColCount)
        Model_->CoreLattice[selected.Row][selected.Col].BorderColor = outline.Border;
}

IoResult Simulation::Undo(const LatticeEdit& edit) {
    edit.Undo(*Model_, Editing_);
    LayoutVersion_ = edit.Layout.Before;
    return edit.Run ? ApplyRun(*edit.Run, false) : IoResult::Success();
}

IoResult Simulation::Redo(const LatticeEdit& edit) {
    edit.Redo(*Model_, Editing_);
    LayoutVersion_ = edit.Layout.After;
    return edit.Run ? ApplyRun(*edit.Run, true) : IoResult::Success();
}

IoResult Simulation::ApplyRun(const RunChange& change, bool after) {
    const RunPoint& point = change.Point.At(after);
    point.ApplyTo(Driver_);
    if (!Driver_.History)
        return IoResult::Success();
    const std::vector<HistoryRecord>& tail = after ? change.HistoryAfter : change.HistoryBefore;
    return Driver_.History->Restore(change.HistoryShared, tail, point.HistoryOpen);
}

void Simulation::StartRun() {
    BeginRun();
    EmptyHistory(*Run_);
    Driver_.ResetForStart();
}

void Simulation::BeginRun() {
    if (Run_)
        return;
    // What a gesture painted before the run is a step of its own; the rest of it goes with
    // the run.
    if (Gesture_) {
        FinishGesture();
        Gesture_.emplace();
    }
    Run_.emplace(BeginWholeStep());
}

void Simulation::EndRun() {
    if (!Run_)
        return;
    WholeStep step = std::move(*Run_);
    Run_.reset();
    LatticeEdit edit = FinishWholeStep(std::move(step), StepKind::Run, false);
    // The material chosen for painting is the user's tool, not the run's.
    edit.PaintKind.reset();
    // A gesture still going on records what it paints from now on.
    if (Gesture_)
        Gesture_.emplace();
    Record(std::move(edit));
}

Simulation::WholeStep Simulation::BeginWholeStep() const {
    const HistoryFile* history = Driver_.History;
    return {LatticeSnapshot(*Model_, Editing_),
            RunPoint::Of(Driver_, history),
            history ? history->RecordCount() : 0,
            {},
            LayoutVersion_};
}

LatticeEdit Simulation::FinishWholeStep(WholeStep step, StepKind kind, bool withOutline) const {
    LatticeEdit edit = step.Lattice.EditTo(*Model_, Editing_, withOutline);
    edit.Kind = kind;
    edit.Layout = {step.Layout, LayoutVersion_};
    RunChange run;
    run.Point = {step.Point, RunPoint::Of(Driver_, Driver_.History)};
    run.HistoryShared = step.HistoryShared;
    run.HistoryBefore = std::move(step.HistoryBefore);
    if (Driver_.History && Driver_.History->RecordCount() > run.HistoryShared)
        if (!Driver_.History->ReadFrom(run.HistoryShared, run.HistoryAfter))
            run.HistoryAfter.clear();
    // A history that cannot be read back is put back as far as it was read: the counts say
    // what the step holds, so that putting it back never asks for records it does not have.
    run.Point.Before.HistoryRecords = run.HistoryShared + run.HistoryBefore.size();
    run.Point.After.HistoryRecords = run.HistoryShared + run.HistoryAfter.size();
    if (!(run.Point.Before == run.Point.After) || !run.HistoryBefore.empty() ||
        !run.HistoryAfter.empty())
        edit.Run = std::move(run);
    return edit;
}

void Simulation::EmptyHistory(WholeStep& step) {
    HistoryFile* history = Driver_.History;
    if (!history)
        return;
    if (step.HistoryShared > 0) {
        std::vector<HistoryRecord> records;
        if (!history->ReadAll(records))
            records.clear();
        records.resize(std::min(records.size(), step.HistoryShared));
        step.HistoryBefore.insert(step.HistoryBefore.begin(), records.begin(), records.end());
        step.HistoryShared = 0;
    }
    // Emptied, and open if a run was appending to it.
    (void)history->Restore(0, {}, history->IsOpen());
}

void Simulation::Record(const LatticeSnapshot& before, bool withOutline) {
    Record(before.EditTo(*Model_, Editing_, withOutline));
}

void Simulation::Record(LatticeEdit edit) {
    if (edit.Empty())
        return;
    // An edit or a load gives the layout a number of its own; a run's step carries the numbers
    // from its beginning and end, given by the edits made while it went on.
    if (edit.Kind != StepKind::Run) {
        edit.Layout.Before = LayoutVersion_;
        LayoutVersion_ = ++LastLayoutVersion_;
        edit.Layout.After = LayoutVersion_;
    }
    if (!Run_ && EditRecorded)
        EditRecorded(std::move(edit));
}

} // namespace lattisim
