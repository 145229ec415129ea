#include "desktop/mainwindow/LatticeUndo.h"

#include "desktop/DisplayText.h"
#include "desktop/mainwindow/LatticeEditCommand.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoStack>

namespace lattisim {

LatticeUndo::LatticeUndo(Simulation& simulation, Catalog& texts, QObject* parent)
    : QObject(parent), Simulation_(simulation), Stack_(new QUndoStack(this)) {
    Stack_->setUndoLimit(StepLimit);
    UndoAction_ = new QAction(CatalogQText(texts, catalog::UndoMenu), this);
    UndoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    RedoAction_ = new QAction(CatalogQText(texts, catalog::RedoMenu), this);
    RedoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(UndoAction_, &QAction::triggered, this, &LatticeUndo::Undo);
    connect(RedoAction_, &QAction::triggered, this, &LatticeUndo::Redo);
    connect(Stack_, &QUndoStack::canUndoChanged, this, &LatticeUndo::UpdateActions);
    connect(Stack_, &QUndoStack::canRedoChanged, this, &LatticeUndo::UpdateActions);
    UpdateActions();

    simulation.EditRecorded = [this](LatticeEdit edit) {
        Stack_->push(new LatticeEditCommand(Simulation_, std::move(edit),
                                            [this] { emit LayoutRestored(); }));
    };
}

bool LatticeUndo::HasUnsavedEdits() const {
    return !Stack_->isClean();
}

void LatticeUndo::MarkSaved() {
    Stack_->setClean();
}

void LatticeUndo::SetRunning(bool running) {
    Running_ = running;
    UpdateActions();
}

bool LatticeUndo::MayWalk() const {
    return !Running_ && !Simulation_.EditInProgress();
}

void LatticeUndo::Undo() {
    if (MayWalk())
        Stack_->undo();
}

void LatticeUndo::Redo() {
    if (MayWalk())
        Stack_->redo();
}

void LatticeUndo::UpdateActions() {
    UndoAction_->setEnabled(!Running_ && Stack_->canUndo());
    RedoAction_->setEnabled(!Running_ && Stack_->canRedo());
}

} // namespace lattisim
