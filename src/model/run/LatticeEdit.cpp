/*
 * Turns changes to the lattice into undoable steps. A LatticeSnapshot copies both cell arrays and
 * the settings beforehand, and EditTo keeps only what differs from the model afterwards; a
 * GestureRecorder instead gathers cells as a painting gesture touches them. A LatticeEdit holds
 * each difference as a before and an after value, and Undo and Redo both go through Apply with the
 * side they need. The selected cell's outline is stored in the BorderColor of its core cell, so it
 * is carried or put back apart from the cell's content.
 */
#include "run/LatticeEdit.h"

#include <algorithm>

namespace lattisim {

namespace {

// The test is against the whole arrays, not the rows and columns in use; a position outside them
// is never read or written.
bool InArrays(const CellPos& pos) {
    return pos.Row >= 0 && pos.Row < MaxLatticeRows && pos.Col >= 0 && pos.Col < MaxLatticeCols;
}

// The same content; the outline colour counts only when asked. (In the next-state array it
// is a copy that nothing reads.)
bool SameCell(Cell a, const Cell& b, bool withOutline) {
    // Copying b's outline into the copy of a keeps the outline out of the comparison.
    if (!withOutline)
        a.BorderColor = b.BorderColor;
    return a == b;
}

bool SameParameters(const PhysicsParameters& a, const PhysicsParameters& b) {
    // Only these three members decide whether the parameters changed.
    return a.Set == b.Set && a.EnrichmentPresets == b.EnrichmentPresets &&
           a.ModeratorPresets == b.ModeratorPresets;
}

} // namespace

LatticeGeometry LatticeGeometry::Of(const LatticeModel& model) {
    return {model.Pitch, model.RowCount, model.ColCount, model.Width, model.Height};
}

void LatticeGeometry::ApplyTo(LatticeModel& model) const {
    model.Pitch = Pitch;
    model.RowCount = RowCount;
    model.ColCount = ColCount;
    model.Width = Width;
    model.Height = Height;
}

Outline Outline::Of(const LatticeModel& model, const LayoutEditing& editing) {
    const CellPos selected = editing.SelectedCell;
    // A selection outside the arrays is recorded with outline 0.
    return {selected, InArrays(selected) ? LatticeModel::At(model.CoreLattice, selected).BorderColor
                                         : Colour{0}};
}

void LatticeEdit::Undo(LatticeModel& model, LayoutEditing& editing) const {
    Apply(model, editing, false);
}

void LatticeEdit::Redo(LatticeModel& model, LayoutEditing& editing) const {
    Apply(model, editing, true);
}

void LatticeEdit::Apply(LatticeModel& model, LayoutEditing& editing, bool after) const {
    if (Geometry)
        Geometry->At(after).ApplyTo(model);
    if (PaintKind)
        editing.PaintKind = PaintKind->At(after);
    if (TemperatureFeedback)
        model.TemperatureFeedback = TemperatureFeedback->At(after);
    if (Parameters)
        model.Parameters = Parameters->At(after);
    // The outline where the pointer left it goes, so that only the one put back is red.
    if (Selection && InArrays(editing.SelectedCell))
        LatticeModel::At(model.CoreLattice, editing.SelectedCell).BorderColor = 0;
    for (const CellChange& change : Cells) {
        Cell& core = LatticeModel::At(model.CoreLattice, change.Pos);
        // Without a recorded selection step, the outline the pointer has drawn stays on the cell,
        // whatever outline the stored cell carries.
        const Colour pointerOutline = core.BorderColor;
        core = after ? change.CoreAfter : change.CoreBefore;
        if (!Selection)
            core.BorderColor = pointerOutline;
        LatticeModel::At(model.NextLattice, change.Pos) =
            after ? change.NextAfter : change.NextBefore;
    }
    // The selection comes last, so its outline is not overwritten by the cell contents put back
    // above.
    if (Selection) {
        const Outline& outline = Selection->At(after);
        editing.SelectedCell = outline.Selected;
        if (InArrays(outline.Selected))
            LatticeModel::At(model.CoreLattice, outline.Selected).BorderColor = outline.Border;
    }
}

namespace {

// Keeps the value before and after when the step changed it.
template <typename T>
void NoteChange(std::optional<BeforeAfter<T>>& change, const T& before, const T& after, bool same) {
    // Equal values leave the optional empty, and Apply then leaves that setting alone.
    if (!same)
        change = BeforeAfter<T>{before, after};
}

} // namespace

// Both whole arrays are copied, so cells beyond the size in use can be compared later.
LatticeSnapshot::LatticeSnapshot(const LatticeModel& model, const LayoutEditing& editing)
    : Core_(std::make_unique<const LatticeArray>(model.CoreLattice)),
      Next_(std::make_unique<const LatticeArray>(model.NextLattice)),
      Geometry_(LatticeGeometry::Of(model)), PaintKind_(editing.PaintKind),
      TemperatureFeedback_(model.TemperatureFeedback), Parameters_(model.Parameters),
      Outline_(Outline::Of(model, editing)) {}

LatticeEdit LatticeSnapshot::EditTo(const LatticeModel& model, const LayoutEditing& editing,
                                    bool withOutline) const {
    LatticeEdit edit;
    // Cells beyond the size in use count too: a later resize brings them back into view.
    for (int r = 0; r < MaxLatticeRows; ++r)
        for (int c = 0; c < MaxLatticeCols; ++c) {
            const Cell& core = model.CoreLattice[r][c];
            const Cell& next = model.NextLattice[r][c];
            // A cell is listed when its core or its next state differs, and all four states are
            // stored together.
            if (!SameCell((*Core_)[r][c], core, withOutline) ||
                !SameCell((*Next_)[r][c], next, withOutline))
                edit.Cells.push_back({{r, c}, (*Core_)[r][c], (*Next_)[r][c], core, next});
        }
    const LatticeGeometry geometry = LatticeGeometry::Of(model);
    NoteChange(edit.Geometry, Geometry_, geometry, Geometry_ == geometry);
    NoteChange(edit.PaintKind, PaintKind_, editing.PaintKind, PaintKind_ == editing.PaintKind);
    NoteChange(edit.TemperatureFeedback, TemperatureFeedback_, model.TemperatureFeedback,
               TemperatureFeedback_ == model.TemperatureFeedback);
    NoteChange(edit.Parameters, Parameters_, model.Parameters,
               SameParameters(Parameters_, model.Parameters));
    // Without withOutline, Selection stays empty and Apply keeps the outlines the cells have.
    if (withOutline) {
        const Outline outline = Outline::Of(model, editing);
        NoteChange(edit.Selection, Outline_, outline, Outline_ == outline);
    }
    return edit;
}

void GestureRecorder::Paint(LatticeModel& model, const CellPos& pos, CellType kind) {
    auto change = std::find_if(Cells_.begin(), Cells_.end(),
                               [&](const CellChange& known) { return known.Pos == pos; });
    // A cell painted before in this gesture began as it was then.
    if (change == Cells_.end()) {
        const Cell& core = LatticeModel::At(model.CoreLattice, pos);
        const Cell& next = LatticeModel::At(model.NextLattice, pos);
        change = Cells_.insert(Cells_.end(), CellChange{pos, core, next, core, next});
    }
    // The after states are read back from both arrays once SetCellKind has run, not built here.
    model.SetCellKind(pos, kind);
    change->CoreAfter = LatticeModel::At(model.CoreLattice, pos);
    change->NextAfter = LatticeModel::At(model.NextLattice, pos);
}

// Callable only on an rvalue, since Cells_ is moved out.
LatticeEdit GestureRecorder::Finish() && {
    // A cell painted back to how it began drops out, with its outline ignored; a gesture that
    // changed nothing gives an edit with no cells.
    std::erase_if(Cells_, [](const CellChange& change) {
        return SameCell(change.CoreBefore, change.CoreAfter, false) &&
               SameCell(change.NextBefore, change.NextAfter, false);
    });
    LatticeEdit edit;
    edit.Cells = std::move(Cells_);
    return edit;
}

} // namespace lattisim
