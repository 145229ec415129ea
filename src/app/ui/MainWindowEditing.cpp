// Editing the lattice from the main window: the Edit menu with undo, redo and clearing, and
// the question before unsaved edits are lost.

#include "app/ui/MainWindow.h"

#include "app/ui/LatticeUndo.h"
#include "core/ui/LatticeView.h"
#include "support/CatalogEntries.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace lattisim {

using namespace catalog;

void MainWindow::BuildEditMenu() {
    Undo_ = new LatticeUndo(Simulation_, Texts_, this);
    connect(Undo_, &LatticeUndo::LayoutRestored, this, &MainWindow::ShowRestoredLayout);
    QMenu* edit = menuBar()->addMenu(Text(EditMenu));
    edit->addAction(Undo_->UndoAction());
    edit->addAction(Undo_->RedoAction());
    edit->addSeparator();
    connect(edit->addAction(Text(ClearLatticeMenu)), &QAction::triggered, this,
            &MainWindow::ClearLatticeCommand);
}

void MainWindow::ClearLatticeCommand() {
    Simulation_.ClearLattice();
    Lattice_->update();
    ShowIdleDisplays();
}

void MainWindow::ShowRestoredLayout() {
    CentreLattice();
    Lattice_->update();
    ShowPaintKind();
    ShowFeedbackState();
    ShowIdleDisplays();
}

bool MainWindow::ConfirmDiscardEdits() {
    if (!Undo_->HasUnsavedEdits())
        return true;
    switch (Message(QMessageBox::Question, Text(SaveChangesQuestion),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        // A save that was cancelled or failed loses nothing: the caller does not go on.
        SaveLayoutCommand();
        return !Undo_->HasUnsavedEdits();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

} // namespace lattisim
