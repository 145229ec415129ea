/*
 * Turns each step the simulation reports through EditRecorded into a named LatticeEditCommand on a
 * QUndoStack, and keeps the Undo and Redo actions matching the stack. Walking the stack replays
 * steps in the simulation and signals the window. The running flag and the saved layout version
 * kept here decide when the actions are enabled and whether edits are unsaved.
 */
#include "desktop/mainwindow/LatticeUndo.h"

#include "desktop/DisplayText.h"
#include "desktop/mainwindow/LatticeEditCommand.h"
#include "run/RunPoint.h"
#include "text/CatalogEntries.h"

#include "text/NumberText.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoStack>

namespace lattisim {

LatticeUndo::LatticeUndo(Simulation& simulation, Catalog& texts, QObject* parent)
    : QObject(parent), Simulation_(simulation), Texts_(texts), Stack_(new QUndoStack(this)) {
    // Past this limit QUndoStack deletes the oldest commands, and those steps can no longer be
    // undone.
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
    connect(Stack_, &QUndoStack::undoTextChanged, this, &LatticeUndo::UpdateActions);
    connect(Stack_, &QUndoStack::redoTextChanged, this, &LatticeUndo::UpdateActions);
    // Sets the actions' enabled state and texts once, before any stack signal has fired.
    UpdateActions();

    simulation.EditRecorded = [this](LatticeEdit edit) {
        // Named before the edit is moved into the command.
        const QString name = StepName(edit);
        auto* command =
            new LatticeEditCommand(Simulation_, std::move(edit), [this](const IoResult& restored) {
                // A failed history restore is reported, and LayoutRestored still follows so the
                // window refreshes either way.
                if (!restored)
                    emit HistoryRestoreFailed(FailureText(Texts_, restored));
                emit LayoutRestored();
            });
        command->setText(name);
        // push runs the command's redo at once, which only marks it pushed.
        Stack_->push(command);
    };
}

QString LatticeUndo::StepName(const LatticeEdit& edit) const {
    if (edit.Kind != StepKind::Run || !edit.Run)
        return {};
    const double reached = edit.Run->Point.After.Run.SimTime;
    return CatalogQText(Texts_, catalog::RunStepName)
        .arg(QString::fromStdString(TimeText(reached, DecimalMarkOf(Texts_))));
}

bool LatticeUndo::HasUnsavedEdits() const {
    return Simulation_.LayoutVersion() != SavedLayout_;
}

void LatticeUndo::MarkSaved() {
    SavedLayout_ = Simulation_.LayoutVersion();
}

void LatticeUndo::SetRunning(bool running) {
    Running_ = running;
    UpdateActions();
}

bool LatticeUndo::MayWalk() const {
    return !Running_ && !Simulation_.EditInProgress();
}

void LatticeUndo::Undo() {
    // The actions' enabled state reflects only a run, not a gesture in progress, so each walk
    // checks MayWalk again.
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
    // A named step says what undoing or redoing it does.
    const auto name = [this](QAction* action, int plain, int named, const QString& step) {
        // An empty step name gives the plain text; otherwise the named text takes the step as its
        // argument, such as the time a run step reached.
        action->setText(step.isEmpty() ? CatalogQText(Texts_, plain)
                                       : CatalogQText(Texts_, named).arg(step));
    };
    name(UndoAction_, catalog::UndoMenu, catalog::UndoNamedMenu, Stack_->undoText());
    name(RedoAction_, catalog::RedoMenu, catalog::RedoNamedMenu, Stack_->redoText());
}

} // namespace lattisim
