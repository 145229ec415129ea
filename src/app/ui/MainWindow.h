#pragma once

// The main window: the lattice, the material palette, the run buttons, the status strip and
// the small floating panels. It translates the user's actions into commands on the model and
// the driver, and shows what they report.

#include "app/HistoryFile.h"
#include "app/SimulationDriver.h"
#include "core/Random.h"
#include "support/Catalog.h"
#include "support/Startup.h"

#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTabBar;
class QTimer;
class QWidget;

namespace lattisim {

class RunPacer;
class LatticeView;
class PlotWindow;
class AboutDialog;
class DescriptionDialog;
class FailureDialog;
class CellInspector;
class ParameterEditor;

class MainWindow : public QMainWindow, private DriverObserver {
    Q_OBJECT
public:
    MainWindow(StartupState& startup, Catalog& texts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // True once the deferred start-up has built the lattice and the pacing.
    bool Ready() const { return Grid_ != nullptr; }
    LatticeView* Grid() { return Grid_; }
    SimulationDriver* Driver() { return Driver_.get(); }
    RunPacer* Pacer() { return Pacer_.get(); }
    PlotWindow* Plots() { return PlotDlg_; }
    CellInspector* Inspector() { return ShowData_; }
    // Opens the plot window in a mode (time functions, x-section, y-section).
    void OpenPlot(int mode);
    // Opens the parameter editor; after OK its probability grids are taken once more.
    void OpenParameterEditor();
    ParameterEditor* Editor() { return Editor_; }
    FailureDialog* FailureBox() { return ErrorDlg_; }

    // Message boxes go through here, so that tests can answer them.
    using MessageHook = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons)>;
    MessageHook ShowMessage;

    // The run commands.
    void Start();
    void Continue();
    void Stop();
    void OneStep();

    // The layout commands, without their file dialogs.
    void SaveLayoutTo(const QString& path);
    void LoadLayoutFrom(const QString& path);

    // Chooses the material that painting puts into cells.
    void SetPaintKind(int kind);
    void ToggleFeedback();
    void ApplyCellSize(const QString& text, bool clear);
    void SetRodFromPanel(int position);
    void ApplyEnrichmentAndModerator(int enrichment, int moderator);
    void SelectStatisticsPage(int page);
    void SelectColouring(int tab);

    // Elements the tests read.
    QPushButton* StartButton() const { return Start_; }
    QPushButton* StopButton() const { return Stop_; }
    QPushButton* ContinueButton() const { return Continue_; }
    QPushButton* OneStepButton() const { return OneStep_; }
    QLabel* TimeDisplay() const { return TimeLabel_; }
    QLabel* RatioDisplay() const { return STLabel_; }
    QLabel* Display(int index) const { return Displays_[index]; }
    QLineEdit* CellSizeField() const { return Edit1_; }
    QLabel* FeedbackLabel() const { return Label14_; }
    QLabel* RowLabel() const { return Label43_; }
    QLabel* ColumnLabel() const { return Label44_; }

    // The displays of the status pages, in this order.
    enum DisplayIndex {
        FastNeutrons,
        SlowNeutrons,
        ProducedPower,
        RemovedPower,
        MaxUranium,
        MinUranium,
        MaxModerator,
        MaxSteam,
        DetectedFast,
        DetectedSlow,
        DisplayCount
    };

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window.
    void BuildMenus();
    QWidget* BuildPalette();
    QWidget* BuildStatusStrip();
    void BuildFloatingPanels();
    QFrame* FloatingPanel(const QPoint& at, const QSize& size);
    QString Text(int entry) const;

    void FinishStartup();
    void RunBatch();
    void ReportFailure();
    void ShowRunState(bool running);
    void ShowIdleDisplays();
    void UpdateDisplays(const HistoryRecord& record, double ratio);
    void ShowPresetNames();
    void ShowFeedbackState();
    // Fits the lattice widget to the lattice and centres it in its host.
    void CentreLattice();

    void SaveLayoutCommand();
    void LoadLayoutCommand();
    void OpenRodPanel();
    void OpenEnrichmentPanel();
    void ApplyBaseValue();

    QMessageBox::StandardButton Message(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // How a run shows itself.
    void GenerationShown(const HistoryRecord& record, double ratio) override;
    void HistoryPoint(const HistoryRecord& record) override;
    void LatticeChanged() override;
    void RefreshPlotView();

    StartupState& Startup_;
    Catalog& Texts_;
    RandomGenerator Random_;
    std::unique_ptr<HistoryFile> History_;
    std::unique_ptr<SimulationDriver> Driver_;
    std::unique_ptr<RunPacer> Pacer_;
    LatticeView* Grid_ = nullptr;
    CellInspector* ShowData_ = nullptr;
    PlotWindow* PlotDlg_ = nullptr;
    ParameterEditor* Editor_ = nullptr;
    FailureDialog* ErrorDlg_ = nullptr;
    AboutDialog* AboutDlg_ = nullptr;
    DescriptionDialog* DescriptionDlg_ = nullptr;

    QWidget* LatticeHost_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* Timer2_ = nullptr;

    // Palette and run buttons.
    std::array<QRadioButton*, 6> Materials_{};
    QPushButton* Start_ = nullptr;
    QPushButton* Stop_ = nullptr;
    QPushButton* Continue_ = nullptr;
    QPushButton* OneStep_ = nullptr;
    QPushButton* RodButton_ = nullptr;
    QLabel* Label43_ = nullptr;
    QLabel* Label44_ = nullptr;

    // Status strip.
    QStackedWidget* Pages_ = nullptr;
    QTabBar* TabSet1_ = nullptr;
    QTabBar* TabSet2_ = nullptr;
    QLabel* TimeLabel_ = nullptr;
    QLabel* STLabel_ = nullptr;
    QGroupBox* GroupBox2_ = nullptr; // the feedback switch
    QLabel* Label14_ = nullptr;
    QLabel* Label41_ = nullptr;
    QLabel* Label42_ = nullptr;
    std::array<QLabel*, DisplayCount> Displays_{};

    // Floating panels.
    QFrame* Panel3_ = nullptr; // cell size
    QLineEdit* Edit1_ = nullptr;
    QCheckBox* CheckBox1_ = nullptr;
    QFrame* Panel4_ = nullptr; // control rod
    QScrollBar* ScrollBar1_ = nullptr;
    QLineEdit* Edit2_ = nullptr;
    QFrame* Panel9_ = nullptr; // base value
    QLineEdit* Edit3_ = nullptr;
    QCheckBox* CheckBox2_ = nullptr;
    QFrame* Panel11_ = nullptr; // enrichment and moderator
    QComboBox* ComboBox1_ = nullptr;
    QComboBox* ComboBox2_ = nullptr;
};

} // namespace lattisim
