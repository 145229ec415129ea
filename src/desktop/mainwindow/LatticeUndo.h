#pragma once

// The undo history of the lattice: every step of editing that the simulation reports goes on
// a QUndoStack, and the Undo and Redo actions walk it back and forth while no run goes on.
// The stack's clean state is the lattice as last saved or loaded.

#include "run/Simulation.h"
#include "text/Catalog.h"

#include <QObject>

class QAction;
class QUndoStack;

namespace lattisim {

class LatticeUndo : public QObject {
    Q_OBJECT
public:
    // Steps kept; the oldest are forgotten beyond this.
    static constexpr int StepLimit = 100;

    LatticeUndo(Simulation& simulation, Catalog& texts, QObject* parent);

    // Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y), enabled while there is a step to take
    // and no run goes on.
    QAction* UndoAction() const { return UndoAction_; }
    QAction* RedoAction() const { return RedoAction_; }
    const QUndoStack& Stack() const { return *Stack_; }

    // The lattice was edited since it was last saved or loaded (and not undone back to it).
    bool HasUnsavedEdits() const;
    // The lattice as it stands is the one in a file now.
    void MarkSaved();
    // A run started or ended.
    void SetRunning(bool running);

signals:
    // A step was undone or redone: cells, size, painting material, feedback or physics may
    // have changed.
    void LayoutRestored();

private:
    void Undo();
    void Redo();
    // Undo and redo wait for the end of a run and of a gesture on the lattice.
    bool MayWalk() const;
    void UpdateActions();

    Simulation& Simulation_;
    QUndoStack* Stack_ = nullptr;
    QAction* UndoAction_ = nullptr;
    QAction* RedoAction_ = nullptr;
    bool Running_ = false;
};

} // namespace lattisim
