#pragma once

// The undo history of the lattice: every step that the simulation reports (an edit, a load, a
// run) goes on a QUndoStack, and the Undo and Redo actions walk it back and forth while no run
// goes on. A run's step is named after the time it reached. What was last saved or loaded is
// known by the simulation's layout version: runs alone do not make the layout unsaved.

#include "run/Simulation.h"
#include "text/Catalog.h"

#include <QObject>

#include <cstdint>

class QAction;
class QUndoStack;

namespace lattisim {

class LatticeUndo : public QObject {
    Q_OBJECT
public:
    // Steps kept; the oldest are forgotten beyond this.
    static constexpr int StepLimit = UndoStepLimit;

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
    // A step was undone or redone: cells, size, painting material, feedback, physics and the
    // run (clock, statistics, history) may have changed.
    void LayoutRestored();
    // The history file could not be put back as the step had it.
    void HistoryRestoreFailed(const QString& error);

private:
    void Undo();
    void Redo();
    // Undo and redo wait for the end of a run and of a gesture on the lattice.
    bool MayWalk() const;
    void UpdateActions();
    // The name of a step on the stack, if it has one.
    QString StepName(const LatticeEdit& edit) const;

    Simulation& Simulation_;
    Catalog& Texts_;
    QUndoStack* Stack_ = nullptr;
    QAction* UndoAction_ = nullptr;
    QAction* RedoAction_ = nullptr;
    bool Running_ = false;
    std::uint64_t SavedLayout_ = 0;
};

} // namespace lattisim
