#include "desktop/mainwindow/LatticeEditCommand.h"

namespace lattisim {

LatticeEditCommand::LatticeEditCommand(Simulation& simulation, LatticeEdit edit,
                                       std::function<void()> shown)
    : Simulation_(simulation), Edit_(std::move(edit)), Shown_(std::move(shown)) {}

void LatticeEditCommand::undo() {
    Simulation_.Undo(Edit_);
    if (Shown_)
        Shown_();
}

void LatticeEditCommand::redo() {
    if (!Pushed_) {
        Pushed_ = true;
        return;
    }
    Simulation_.Redo(Edit_);
    if (Shown_)
        Shown_();
}

} // namespace lattisim
