#pragma once

// The parameter editor: the whole ParameterSet as text in four grids and two fields, checked
// at OK and taken into the set in place; the preset rows of enrichment and moderator; .prb
// files; a printout. The texts, their conversions and the check order are in
// params/ParameterText; this dialog holds the texts and talks to the user.

#include "params/ParameterSet.h"
#include "params/ParameterText.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lattisim {

// The printable parameter set: an HTML document of tables (the probability tables with the
// rod rows, the heat-transfer matrix, the thermal values and the neutron counts).
QString ParameterSetHtml(const ParameterSet& set);

class ParameterEditor : public QDialog, private ParameterCheckView {
    Q_OBJECT
public:
    // programDir: the folder of the program, where the file dialogs start.
    ParameterEditor(PhysicsParameters& parameters, const std::string& programDir,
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
    // The folder the file dialogs start in: the program's own, or the user's documents
    // folder when the program's cannot be written.
    QString StartFolder() const;

    // Elements the tests use.
    QTabWidget* Pages() const { return Pages_; }
    QTableWidget* Grid(EditorControl control) const;
    QLineEdit* Field(EditorControl control) const;
    QComboBox* EnrichmentList() const { return EnrichmentList_; }
    QComboBox* ModeratorList() const { return ModeratorList_; }
    QPushButton* EnrichmentSaveButton() const { return EnrichmentSave_; }
    QPushButton* EnrichmentLoadButton() const { return EnrichmentLoad_; }
    QPushButton* ModeratorSaveButton() const { return ModeratorSave_; }
    QPushButton* ModeratorLoadButton() const { return ModeratorLoad_; }
    QPushButton* LoadButton() const { return Load_; }
    QPushButton* SaveButton() const { return Save_; }
    QPushButton* PrintButton() const { return Print_; }
    QPushButton* OkButton() const { return Ok_; }
    QPushButton* CancelButton() const { return Cancel_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildNeutronPage();
    QWidget* BuildThermalPage();
    QWidget* BuildPresetRow();
    QWidget* BuildCommandPanel();
    void WriteHeaders();
    void ShowAll();
    void Focus(const TextPlace& place);
    void SavePreset(QComboBox* list, PresetTable& table, int kind);
    void LoadPreset(QComboBox* list, const PresetTable& table, int kind);
    QWidget* Control(EditorControl control) const;
    void Error(const QString& text);

    // The texts of the grids and fields, and the check's way of showing its progress.
    std::string Text(const TextPlace& place) const override;
    void SetText(const TextPlace& place, const std::string& text) override;
    void Enter(EditorControl control) override;
    void SelectCell(int col, int row) override;
    bool Confirm(const std::string& question) override;

    PhysicsParameters& Parameters_;
    QString ProgramDir_;
    EditorControl Entered_ = EditorControl::SlowGrid; // the control the check is on

    QTabWidget* Pages_ = nullptr;
    QTableWidget* SlowGrid_ = nullptr;
    QTableWidget* FastGrid_ = nullptr;
    QTableWidget* HeatGrid_ = nullptr;
    QTableWidget* ThermalGrid_ = nullptr;
    QLineEdit* FissionNeutronEdit_ = nullptr;
    QLineEdit* SourceNeutronEdit_ = nullptr;
    QComboBox* EnrichmentList_ = nullptr;
    QComboBox* ModeratorList_ = nullptr;
    QPushButton* EnrichmentSave_ = nullptr;
    QPushButton* EnrichmentLoad_ = nullptr;
    QPushButton* ModeratorSave_ = nullptr;
    QPushButton* ModeratorLoad_ = nullptr;
    QPushButton* Load_ = nullptr;
    QPushButton* Save_ = nullptr;
    QPushButton* Print_ = nullptr;
    QPushButton* Ok_ = nullptr;
    QPushButton* Cancel_ = nullptr;
};

} // namespace lattisim
