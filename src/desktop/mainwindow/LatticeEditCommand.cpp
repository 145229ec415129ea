/*
 * Wraps one recorded lattice step for QUndoStack, replaying it through the Simulation and then
 * calling the shown callback.
 */
#include "desktop/mainwindow/LatticeEditCommand.h"

namespace lattisim {

LatticeEditCommand::LatticeEditCommand(Simulation& simulation, LatticeEdit edit, Shown shown)
    : Simulation_(simulation), Edit_(std::move(edit)), Shown_(std::move(shown)) {}

void LatticeEditCommand::undo() {
    const IoResult restored = Simulation_.Undo(Edit_);
    if (Shown_)
        Shown_(restored);
}

void LatticeEditCommand::redo() {
    // QUndoStack::push calls redo at once, when the step is already done.
    if (!Pushed_) {
        Pushed_ = true;
        return;
    }
    const IoResult restored = Simulation_.Redo(Edit_);
    if (Shown_)
        Shown_(restored);
}

} // namespace lattisim
