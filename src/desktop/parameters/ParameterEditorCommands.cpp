/*
 * The editor's commands: OK checks the texts, takes them into the parameter set and closes the
 * dialog; Load, Save and Print ask the path or printer hooks first and then hand over to LoadFrom,
 * SaveTo and PrintTo; the preset rows move one slot of a preset table to or from the grids. Every
 * message box and dialog goes through the hooks that UseStandardDialogs fills with Qt's own, so a
 * test can answer them instead. The start folder changes only after a load or save that succeeded.
 */
#include "desktop/parameters/ParameterEditor.h"

#include "desktop/DisplayText.h"
#include "desktop/parameters/ParameterPrintout.h"
#include "physics/ParameterFile.h"
#include "text/CatalogEntries.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace lattisim {

// The lambdas capture this, so each dialog is parented on the editor, and the hooks must not be
// called once the editor is gone.
void ParameterEditor::UseStandardDialogs() {
    ShowMessage = [this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons, this);
        // With standard buttons, exec() returns the button pressed, so the cast gives back the
        // StandardButton.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    ChooseOpenPath = [this](const QString& start) {
        QFileDialog dialog(this, QString(), start, EntryText(catalog::ParameterFileFilter));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix("prb");
        // An empty path stands for cancel, which LoadCommand and SaveCommand test with isEmpty.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    // Qt's save dialog asks before it overwrites a file.
    ChooseSavePath = [this](const QString& start) {
        QFileDialog dialog(this, QString(), start, EntryText(catalog::ParameterFileFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("prb");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    ChoosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

// Declined leaves the editor open and the set unchanged.
void ParameterEditor::OkCommand() {
    const CheckResult check = ValidateParameters();
    if (check.Result == CheckResult::Declined)
        return;
    if (check.Result == CheckResult::Invalid) {
        // OK and Cancel of this box act the same.
        ShowMessage(QMessageBox::Critical, EntryText(catalog::EditorErrorCaption),
                    Utf8Text(check.Message), QMessageBox::Ok | QMessageBox::Cancel);
        // Focus comes after the modal box closes, so the control the check names keeps the focus.
        Focus(check.Place);
        return;
    }
    if (ConversionResult taken = TakeParameters(); !taken) {
        // The check has read the same texts by the same rules, so this is not expected.
        Error(Utf8Text(taken.Error));
        return;
    }
    ShowAll();
    accept();
}

void ParameterEditor::LoadCommand() {
    if (const QString path = ChooseOpenPath(StartFolder()); !path.isEmpty())
        LoadFrom(path);
}

void ParameterEditor::SaveCommand() {
    if (const QString path = ChooseSavePath(StartFolder()); !path.isEmpty())
        SaveTo(path);
}

void ParameterEditor::PrintCommand() {
    QPrinter printer(QPrinter::HighResolution);
    if (ChoosePrinter(printer))
        PrintTo(printer);
}

void ParameterEditor::LoadFrom(const QString& path) {
    // The file replaces the set at once (Cancel does not undo it), but only when it is whole
    // and its values keep to the physics rules (the loader checks both).
    ParameterSet loaded = Parameters_.Set;
    // The file is read into a copy, so a failed read leaves Parameters_.Set as it was.
    if (IoResult read = LoadParameterFile(path.toStdString(), loaded); !read) {
        Error(FailureText(Texts_, read));
        return;
    }
    Parameters_.Set = loaded;
    ShowParameters();
    // Remembered only after success, so a failed load does not move the start folder.
    Folder_.Remember(path);
}

void ParameterEditor::SaveTo(const QString& path) {
    // Saving takes the texts into the set without the check of OK; Cancel keeps them.
    if (ConversionResult taken = TakeParameters(); !taken) {
        Error(Utf8Text(taken.Error));
        return;
    }
    // The set has already taken the texts here, so it keeps them even when writing the file fails.
    if (IoResult saved = SaveParameterFile(path.toStdString(), Parameters_.Set); !saved)
        Error(FailureText(Texts_, saved));
    else
        Folder_.Remember(path);
}

void ParameterEditor::PrintTo(QPrinter& printer) const {
    PrintParameterSet(Parameters_.Set, Texts_, printer);
}

void ParameterEditor::SavePreset(QComboBox* list, PresetTable& table, CellType kind) {
    const int slot = list->currentIndex();
    // currentIndex() is -1 for an empty list; such an index, or one past the table, does nothing.
    if (slot < 0 || slot >= PresetSlotCount)
        return;
    // The slot is filled from the editor's texts, seen through its ParameterCheckView side; on
    // failure the message is shown.
    if (ConversionResult taken = TakePresetSlot(*this, kind, table[slot], Words_); !taken)
        Error(Utf8Text(taken.Error));
}

void ParameterEditor::LoadPreset(QComboBox* list, const PresetTable& table, CellType kind) {
    const int slot = list->currentIndex();
    if (slot < 0 || slot >= PresetSlotCount)
        return;
    ShowPresetSlot(table[slot], kind, *this);
}

void ParameterEditor::Error(const QString& text) {
    // A single OK button; the answer is not needed.
    ShowMessage(QMessageBox::Critical, EntryText(catalog::EditorErrorCaption), text,
                QMessageBox::Ok);
}

} // namespace lattisim
