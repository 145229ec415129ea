// Editing the lattice from the main window: the Edit menu with undo, redo and clearing, and
// the question before unsaved edits are lost.

#include "desktop/mainwindow/MainWindow.h"

#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/LatticeUndo.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace lattisim {

using namespace catalog;

void MainWindow::BuildEditMenu() {
    Undo_ = new LatticeUndo(Simulation_, Texts_, this);
    connect(Undo_, &LatticeUndo::LayoutRestored, this, &MainWindow::ShowRestoredLayout);
    connect(Undo_, &LatticeUndo::HistoryRestoreFailed, this,
            [this](const QString& error) { Message(QMessageBox::Warning, error); });
    QMenu* edit = menuBar()->addMenu(Text(EditMenu));
    edit->addAction(Undo_->UndoAction());
    edit->addAction(Undo_->RedoAction());
    edit->addSeparator();
    connect(edit->addAction(Text(ClearLatticeMenu)), &QAction::triggered, this,
            &MainWindow::ClearLatticeCommand);
    edit->addSeparator();
    // The keys 1 to 6 choose the material painting puts into cells, in the palette's order.
    QMenu* materials = edit->addMenu(Text(MaterialMenu));
    for (int kind = 0; kind <= static_cast<int>(CellType::Detector); ++kind) {
        QAction* material = materials->addAction(Text(PaletteMaterialNames[kind]));
        material->setShortcut(QKeySequence(Qt::Key_1 + kind));
        connect(material, &QAction::triggered, this,
                [this, kind] { SetPaintKind(static_cast<CellType>(kind)); });
    }
}

void MainWindow::ClearLatticeCommand() {
    Simulation_.ClearLattice();
    Lattice_->update();
    ShowDisplays();
}

void MainWindow::ShowRestoredLayout() {
    CentreLattice();
    Lattice_->update();
    ShowPaintKind();
    ShowFeedbackState();
    ShowDisplays();
    ShowHistory();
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
