#pragma once

// One step of editing the lattice on the undo stack.

#include "run/LatticeEdit.h"
#include "run/Simulation.h"

#include <QUndoCommand>

#include <functional>

namespace lattisim {

class LatticeEditCommand : public QUndoCommand {
public:
    // The step has been done already: the push's redo leaves the lattice as it is. shown runs
    // after every later undo and redo, with what putting back the history file came to.
    using Shown = std::function<void(const IoResult&)>;
    LatticeEditCommand(Simulation& simulation, LatticeEdit edit, Shown shown);
    const LatticeEdit& Edit() const { return Edit_; }

    void undo() override;
    void redo() override;

private:
    Simulation& Simulation_;
    LatticeEdit Edit_;
    Shown Shown_;
    bool Pushed_ = false;
};

} // namespace lattisim
