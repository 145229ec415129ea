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
    // after every later undo and redo.
    LatticeEditCommand(Simulation& simulation, LatticeEdit edit, std::function<void()> shown);

    void undo() override;
    void redo() override;

private:
    Simulation& Simulation_;
    LatticeEdit Edit_;
    std::function<void()> Shown_;
    bool Pushed_ = false;
};

} // namespace lattisim
