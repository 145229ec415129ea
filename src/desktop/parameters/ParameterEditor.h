#pragma once

// The parameter editor: the whole ParameterSet as text in four grids and two fields, checked
// at OK and taken into the set in place; the preset rows of enrichment and moderator; .prb
// files; a printout. The texts, their conversions and the check order are in
// params/ParameterText; this dialog holds the texts and talks to the user.
//
// ParameterEditor.cpp builds the pages and grids and serves the check; the commands (OK, Load,
// Save, Print, the presets) are in ParameterEditorCommands.cpp, and the printed document in
// ParameterPrintout.

#include "desktop/DialogFolder.h"
#include "physics/ParameterSet.h"
#include "physics/ParameterText.h"
#include "text/Catalog.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSettings;
class QTabWidget;
class QTableWidget;

namespace lattisim {

class ParameterEditor : public QDialog, private ParameterCheckView {
    Q_OBJECT
public:
    // texts: the catalogue of every caption and message. settings: where the folder of the
    // file dialogs is remembered (none: for as long as the editor lives).
    ParameterEditor(PhysicsParameters& parameters, Catalog& texts, QSettings* settings = nullptr,
                    QWidget* parent = nullptr);

    // Every message box goes through here, so that tests can answer them.
    using MessageHook = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons)>;
    MessageHook ShowMessage;
    // The file dialogs: given the start folder, the chosen path, or empty when cancelled.
    using PathHook = std::function<QString(const QString& startDir)>;
    PathHook ChooseOpenPath;
    PathHook ChooseSavePath;
    // The print dialog: true when the printer is set up and printing should go on.
    std::function<bool(QPrinter&)> ChoosePrinter;

    // The set into the grids and fields.
    void ShowParameters();
    // The grids and fields into the set, all or nothing.
    ConversionResult TakeParameters();
    // The check of OK. The control it names has been left visible (alone) for the user.
    CheckResult ValidateParameters();
    // After OK, the main window takes the two probability grids into the set once more.
    ConversionResult TakeProbabilityGrids();

    // The commands, as the buttons run them.
    void OkCommand();
    void LoadCommand();
    void SaveCommand();
    void PrintCommand();
    // Load and Save with a path already chosen.
    void LoadFrom(const QString& path);
    void SaveTo(const QString& path);
    // Prints onto a printer already set up.
    void PrintTo(QPrinter& printer) const;
    // The folder the file dialogs start in: the folder of the parameter file last loaded or
    // saved, else the user's documents folder.
    QString StartFolder() const { return Folder_.StartFolder(); }

    // Elements the tests use.
    QTabWidget* Pages() const { return Pages_; }
    QTableWidget* Grid(EditorControl control) const;
    QLineEdit* Field(EditorControl control) const;
    QComboBox* EnrichmentList() const { return EnrichmentList_; }
    QComboBox* ModeratorList() const { return ModeratorList_; }
    QPushButton* EnrichmentSaveButton() const { return EnrichmentSaveButton_; }
    QPushButton* EnrichmentLoadButton() const { return EnrichmentLoadButton_; }
    QPushButton* ModeratorSaveButton() const { return ModeratorSaveButton_; }
    QPushButton* ModeratorLoadButton() const { return ModeratorLoadButton_; }
    QPushButton* LoadButton() const { return LoadButton_; }
    QPushButton* SaveButton() const { return SaveButton_; }
    QPushButton* PrintButton() const { return PrintButton_; }
    QPushButton* OkButton() const { return OkButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildNeutronPage();
    QWidget* BuildThermalPage();
    QWidget* BuildPresetRow();
    QWidget* BuildCommandPanel();
    // Message boxes, file dialogs and the print dialog of Qt behind the hooks.
    void UseStandardDialogs();
    void WriteHeaders();
    void ShowAll();
    void Focus(const TextPlace& place);
    void SavePreset(QComboBox* list, PresetTable& table, CellType kind);
    void LoadPreset(QComboBox* list, const PresetTable& table, CellType kind);
    QWidget* Control(EditorControl control) const;
    void Error(const QString& text);
    QString EntryText(int entry) const;

    // The texts of the grids and fields, and the check's way of showing its progress.
    std::string Text(const TextPlace& place) const override;
    void SetText(const TextPlace& place, const std::string& text) override;
    void Enter(EditorControl control) override;
    void SelectCell(int col, int row) override;
    bool Confirm(const std::string& question) override;

    PhysicsParameters& Parameters_;
    Catalog& Texts_;
    TextSource Words_; // the catalogue, for the messages the model makes
    DialogFolder Folder_;                             // where the file dialogs start
    EditorControl Entered_ = EditorControl::SlowGrid; // the control the check is on

    QTabWidget* Pages_ = nullptr;
    QTableWidget* SlowGrid_ = nullptr;
    QTableWidget* FastGrid_ = nullptr;
    QTableWidget* HeatGrid_ = nullptr;
    QTableWidget* ThermalGrid_ = nullptr;
    QLineEdit* FissionNeutronField_ = nullptr;
    QLineEdit* SourceNeutronField_ = nullptr;
    QComboBox* EnrichmentList_ = nullptr;
    QComboBox* ModeratorList_ = nullptr;
    QPushButton* EnrichmentSaveButton_ = nullptr;
    QPushButton* EnrichmentLoadButton_ = nullptr;
    QPushButton* ModeratorSaveButton_ = nullptr;
    QPushButton* ModeratorLoadButton_ = nullptr;
    QPushButton* LoadButton_ = nullptr;
    QPushButton* SaveButton_ = nullptr;
    QPushButton* PrintButton_ = nullptr;
    QPushButton* OkButton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
};

} // namespace lattisim
