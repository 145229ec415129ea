#pragma once

// One step of editing the lattice, kept so that it can be undone and redone exactly: the cells
// it changed as they were and as they became, and for a step that changes the whole layout
// (a load, a new cell size) whichever of the size, painting material, feedback and physics it
// changed. The red outline follows the pointer, not the edits; only a load, which brings an outline
// of its own, takes it back and forth.

#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"
#include "run/RunPoint.h"

#include <memory>
#include <optional>
#include <vector>

namespace lattisim {

// One cell before and after a step, in both lattice arrays.
struct CellChange {
    CellPos Pos;
    Cell CoreBefore;
    Cell NextBefore;
    Cell CoreAfter;
    Cell NextAfter;
};

// The size in use: a cell size and the rows and columns it fits into the drawn area.
struct LatticeGeometry {
    std::int32_t Pitch = MinPitch;
    std::int32_t RowCount = 0;
    std::int32_t ColCount = 0;
    int Width = 0;
    int Height = 0;

    static LatticeGeometry Of(const LatticeModel& model);
    void ApplyTo(LatticeModel& model) const;
    friend bool operator==(const LatticeGeometry&, const LatticeGeometry&) = default;
};

// The cell with the red outline, and the outline colour it had.
struct Outline {
    CellPos Selected;
    Colour Border = 0;

    static Outline Of(const LatticeModel& model, const LayoutEditing& editing);
    friend bool operator==(const Outline&, const Outline&) = default;
};

template <typename T> struct BeforeAfter {
    T Before;
    T After;
    const T& At(bool after) const { return after ? After : Before; }
};

// How a step changed a run: where it stood before and after, and the history file's records
// beyond those the two share.
struct RunChange {
    BeforeAfter<RunPoint> Point;
    std::size_t HistoryShared = 0;
    std::vector<HistoryRecord> HistoryBefore;
    std::vector<HistoryRecord> HistoryAfter;
};

// Steps an undo history keeps, in every front end; the oldest are forgotten beyond this.
inline constexpr int UndoStepLimit = 100;

enum class StepKind {
    Edit, // painting, filling, clearing, a new cell size
    Load, // a layout file read
    Run,  // from Start, Continue or One step to the moment the run stopped
};

class LatticeEdit {
public:
    StepKind Kind = StepKind::Edit;
    // Which drawing of the layout the step found and left (see Simulation::LayoutVersion); the
    // same for a run in which nothing was edited.
    BeforeAfter<std::uint64_t> Layout{0, 0};
    std::vector<CellChange> Cells;
    // Set only for what the step changed, so that taking it back leaves alone what was
    // changed after it in other ways (the control rod, the feedback switch, the material).
    std::optional<BeforeAfter<LatticeGeometry>> Geometry;
    std::optional<BeforeAfter<CellType>> PaintKind;
    std::optional<BeforeAfter<bool>> TemperatureFeedback;
    std::optional<BeforeAfter<PhysicsParameters>> Parameters;
    // For a step that carries the outline with it.
    std::optional<BeforeAfter<Outline>> Selection;
    // For a step that moves the run (a run, a load); the Simulation puts it back.
    std::optional<RunChange> Run;

    // Nothing changed: there is nothing to undo.
    bool Empty() const {
        return Cells.empty() && !Geometry && !PaintKind && !TemperatureFeedback && !Parameters &&
               !Selection && !Run;
    }
    // Puts back the model and the editing state as the step found them.
    void Undo(LatticeModel& model, LayoutEditing& editing) const;
    // Puts back the model and the editing state as the step left them.
    void Redo(LatticeModel& model, LayoutEditing& editing) const;

private:
    void Apply(LatticeModel& model, LayoutEditing& editing, bool after) const;
};

// The whole model and editing state as a step of the whole layout (a load, a clear, a new cell
// size) may change them, taken just before the step; afterwards it tells what the step changed.
class LatticeSnapshot {
public:
    LatticeSnapshot(const LatticeModel& model, const LayoutEditing& editing);
    // The step from the snapshot to the model as it is now: the cells that differ (the outline
    // colour compared only with withOutline), the size, material, feedback and physics where
    // they differ, and with withOutline the outline.
    LatticeEdit EditTo(const LatticeModel& model, const LayoutEditing& editing,
                       bool withOutline) const;

private:
    std::unique_ptr<const LatticeArray> Core_;
    std::unique_ptr<const LatticeArray> Next_;
    LatticeGeometry Geometry_;
    CellType PaintKind_;
    bool TemperatureFeedback_;
    PhysicsParameters Parameters_;
    Outline Outline_;
};

// The cells a gesture paints, one at a time: each cell as it was before the gesture first
// painted it and as the gesture last left it. A run going on meanwhile changes cells between
// the paints; that is the run's, not the gesture's.
class GestureRecorder {
public:
    // Puts the material into the cell, remembering what it was and what it became.
    void Paint(LatticeModel& model, const CellPos& pos, CellType kind);
    // The step: the cells whose content ended other than it began.
    LatticeEdit Finish() &&;

private:
    std::vector<CellChange> Cells_;
};

} // namespace lattisim
