#pragma once

// The main window: the lattice, the material palette, the run buttons, the status strip and
// the small floating panels. It translates the user's actions into commands on the
// simulation and the driver, and shows what they report.

#include "desktop/DialogFolder.h"
#include "desktop/mainwindow/RunPacer.h"
#include "picture/PlotSeries.h"
#include "run/RunSpeed.h"
#include "run/Simulation.h"
#include "text/Catalog.h"
#include "text/Startup.h"

#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QTimer;

namespace lattisim {

class AboutDialog;
class BaseValuePanel;
class CellInspector;
class CellSizePanel;
class ColourKey;
class DescriptionDialog;
class FailureDialog;
class FuelPanel;
class LatticeUndo;
class LatticeView;
class LayoutMenus;
class ParameterEditor;
class PlotWindow;
class RodPanel;
class StatusStrip;

class MainWindow : public QMainWindow, private DriverObserver {
    Q_OBJECT
public:
    // The user's preferences (the run's speed, the recent layouts, the folders of the file
    // dialogs) are kept in settings; without them they last as long as the window.
    MainWindow(StartupState& startup, Catalog& texts, QSettings* settings = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    LatticeModel& Model() { return Simulation_.Model(); }
    Simulation& Sim() { return Simulation_; }
    SimulationDriver& Driver() { return Simulation_.Driver(); }
    RunPacer& Pacer() { return Pacer_; }
    LatticeView* Lattice() { return Lattice_; }
    PlotWindow* Plots() { return Plot_; }
    CellInspector* Inspector() { return Inspector_; }
    ParameterEditor* Editor() { return Editor_; }
    FailureDialog* FailureBox() { return Failure_; }
    StatusStrip* Status() { return Status_; }
    // The multiplication factor's base value last applied in its panel; nothing computes
    // with it.
    double BaseMultiplication() const { return BaseMultiplication_; }

    // Opens the plot window in a mode (time functions, x-section, y-section).
    void OpenPlot(PlotModeKind mode);
    // Opens the parameter editor; after OK its probability grids are taken once more.
    void OpenParameterEditor();
    // Loads a parameter file into the set as the editor's Load does (a refused file leaves the
    // set as it was and says why), without opening the editor.
    void LoadParametersFrom(const QString& path);

    // Message boxes go through here, so that tests can answer them.
    using MessageHook = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons)>;
    MessageHook ShowMessage;

    // The run commands.
    void Start();
    void Continue();
    void Stop();
    void OneStep();
    // What the space bar does: stops a run, else continues a stopped one, else starts.
    void StartStopOrContinue();
    // The run's speed; kept in the settings for the next start.
    void SetSpeed(RunSpeed speed);
    RunSpeed Speed() const { return Speed_; }

    // The layout commands, without their file dialogs.
    void SaveLayoutTo(const QString& path);
    void LoadLayoutFrom(const QString& path);
    // Call before anything replaces the lattice (a load, closing): when it was edited since
    // last saved or loaded, asks whether to save it. True to go on: nothing to save, saved,
    // or Discard; false after Cancel or a save that was cancelled or failed.
    bool ConfirmDiscardEdits();
    // The undo history of the lattice.
    LatticeUndo* EditHistory() const { return Undo_; }

    // Chooses the material that painting puts into cells.
    void SetPaintKind(CellType kind);
    void ToggleFeedback();
    void ApplyCellSize(const QString& text, bool clear);
    void SetRodFromPanel(int position);
    void ApplyEnrichmentAndModerator(int enrichment, int moderator);

    // Elements the tests read.
    QPushButton* StartButton() const { return StartButton_; }
    QPushButton* StopButton() const { return StopButton_; }
    QPushButton* ContinueButton() const { return ContinueButton_; }
    QPushButton* OneStepButton() const { return OneStepButton_; }
    QComboBox* SpeedList() const { return SpeedList_; }
    QLineEdit* CellSizeField() const;
    QLabel* RowLabel() const { return RowLabel_; }
    QLabel* ColumnLabel() const { return ColumnLabel_; }

signals:
    // A layout file was saved or loaded.
    void LayoutFileUsed(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window.
    void BuildMenus();
    void BuildEditMenu();
    QWidget* BuildPalette();
    QWidget* BuildSpeedList(QWidget* parent);
    void BuildRunMenu();
    // The caption of the space bar's menu item: what the key will do.
    void ShowRunActionText();
    void ShowRunActionText(bool running);
    void BuildFloatingPanels();
    void ConnectLattice();
    QString Text(int entry) const;

    void RunBatch();
    // Sets the pacer's interval and the batch size for the chosen speed.
    void ApplyPace();
    void ReportFailure();
    void ShowRunState(bool running);
    // Ends a run: the pacing stops, the buttons show it, and the run's undo step is recorded.
    void StopRun();
    // The displays, the fuel names, the rod and the cell size of the lattice as it stands (the
    // one drawn), and the cell inspector with them.
    void ShowDisplays();
    // The plot follows the history file (emptied by a load, cut back or restored by an undo).
    void ShowHistory();
    void ShowPresetNames();
    void ShowRodPosition();
    void ShowFeedbackState();
    void ShowPaintKind();
    // Fits the lattice widget to the lattice and centres it in its host.
    void CentreLattice();

    void SaveLayoutCommand();
    void LoadLayoutCommand();
    void ClearLatticeCommand();
    // Shows the lattice, its size, painting material, feedback and displays after an undo or
    // redo.
    void ShowRestoredLayout();
    void OpenRodPanel();
    void OpenFuelPanel();
    void ApplyBaseValue();
    void SelectStatisticsPage(int page);
    void SelectColouring(int colouring);
    void ToggleView();

    QMessageBox::StandardButton Message(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // How a run shows itself.
    void HistoryPoint(const HistoryRecord& record) override;
    void LatticeChanged() override;
    void RefreshPlotView();

    StartupState& Startup_;
    Catalog& Texts_;
    QSettings* Settings_ = nullptr;
    DialogFolder LayoutFolder_; // where the layout dialogs start
    // Built before any widget: the widgets only ever see a live model.
    Simulation Simulation_;
    RunPacer Pacer_;

    LatticeView* Lattice_ = nullptr;
    QWidget* LatticeHost_ = nullptr;
    // Beside the lattice while cells show their temperatures.
    ColourKey* ColourKey_ = nullptr;
    CellInspector* Inspector_ = nullptr;
    PlotWindow* Plot_ = nullptr;
    ParameterEditor* Editor_ = nullptr;
    FailureDialog* Failure_ = nullptr;
    AboutDialog* About_ = nullptr;
    DescriptionDialog* Description_ = nullptr;
    // Refreshes the plot shortly after the colouring changed.
    QTimer* PlotRefreshTimer_ = nullptr;

    // Palette, run buttons, the cell under the pointer.
    EnumArray<QRadioButton*, CellType, 6> MaterialButtons_{}; // steam is not painted
    QPushButton* StartButton_ = nullptr;
    QPushButton* StopButton_ = nullptr;
    QPushButton* ContinueButton_ = nullptr;
    QPushButton* OneStepButton_ = nullptr;
    QPushButton* RodButton_ = nullptr;
    QComboBox* SpeedList_ = nullptr;
    QAction* RunAction_ = nullptr;
    QAction* OneStepAction_ = nullptr;
    RunSpeed Speed_ = DefaultRunSpeed;
    FastestBatchSizer BatchSizer_;
    QLabel* RowLabel_ = nullptr;
    QLabel* ColumnLabel_ = nullptr;

    StatusStrip* Status_ = nullptr;
    CellSizePanel* CellSizePanel_ = nullptr;
    RodPanel* RodPanel_ = nullptr;
    BaseValuePanel* BaseValuePanel_ = nullptr;
    double BaseMultiplication_ = 0;
    bool MeasureBase_ = false; // the panel's measuring switch; nothing reads it yet
    FuelPanel* FuelPanel_ = nullptr;
    LayoutMenus* LayoutMenus_ = nullptr;
    LatticeUndo* Undo_ = nullptr;
};

} // namespace lattisim
