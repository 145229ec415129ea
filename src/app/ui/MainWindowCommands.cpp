// The commands of the main window: running, the displays, the panels, layout files and
// closing.

#include "app/ui/MainWindow.h"

#include "core/ui/LatticeView.h"
#include "params/ui/ParameterEditor.h"
#include "plots/NumberText.h"
#include "plots/ui/CellInspector.h"
#include "plots/ui/PlotWindow.h"
#include "support/CatalogEntries.h"
#include "support/ui/FailureDialog.h"
#include "support/ui/RunPacer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace lattisim {

using namespace catalog;

namespace {

// Right-aligned in a field of the given width, as the displays show their numbers.
QString Padded(const std::string& text, int width) {
    // rightJustified pads but never cuts, so text longer than the width comes through whole;
    // "12.5" in a width of 10 gets six leading spaces.
    return QString::fromStdString(text).rightJustified(width, ' ');
}

// Turns the heat of one generation into megawatts over the driver's interval in milliseconds, then
// formats it and adds the unit for the power displays.
QString Power(double heat, int intervalMs) {
    return QString::fromStdString(FixedPrecisionText(SimulationDriver::Megawatts(heat, intervalMs), 7, 3)) + " MW";
}

// A Windows file filter "name|*.mnt|name|*.*" in the form of the file dialogs.
QString DialogFilter(const QString& filter) {
    // Names and patterns alternate, so they are taken in pairs; "Layouts|*.mnt|All|*.*" becomes
    // "Layouts (*.mnt);;All (*)". A trailing name without a pattern is dropped, because the loop
    // needs both halves of a pair.
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QString("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace("*.*", "*"));
    return filters.join(";;");
}

} // namespace

// Every message box in these commands goes through the ShowMessage hook, so a test can answer it
// without a real dialog.
QMessageBox::StandardButton MainWindow::Message(QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    return ShowMessage(icon, text, buttons);
}

// While running, only Stop is visible; when idle, Start, Continue and One step are visible
// instead.
void MainWindow::ShowRunState(bool running) {
    Stop_->setVisible(running);
    Continue_->setVisible(!running);
    Start_->setVisible(!running);
    OneStep_->setVisible(!running);
}

// Start resets the driver and the plot data, then closes the history, so that Continue's IsOpen
// check opens it again before the run goes on.
void MainWindow::Start() {
    Pacer_->Running = false;
    Edit1_->setEnabled(true);
    Driver_->ResetForStart();
    Grid_->update();
    PlotDlg_->Series.ClearPlotData();
    if (PlotDlg_->isVisible())
        PlotDlg_->DrawPlot();
    History_->Close();
    Continue();
}

// If the history cannot be opened, the run is refused before any button or timer changes, so the
// window stays idle.
void MainWindow::Continue() {
    Grid_->update();
    if (!History_->IsOpen())
        if (IoResult opened = History_->Open(); !opened) {
            Message(QMessageBox::Critical, QString::fromStdString(opened.Error));
            return;
        }
    // Each timer tick runs 20 generations; OneStep sets this to 1, and it stays 1 until the next
    // Continue.
    Driver_->StepsPerTick = 20;
    ShowRunState(true);
    Pacer_->SetTick(SimulationDriver::RunningIntervalMs, [this] { RunBatch(); });
    // The driver takes the pacer's interval after SetTick, so the power displays convert heat over
    // the interval the ticks actually use.
    Driver_->IntervalMs = Pacer_->Interval;
    // The callback given to Run locks the cell size field; Stop and Start unlock it.
    Pacer_->Run([this] { Edit1_->setEnabled(false); });
}

void MainWindow::Stop() {
    Pacer_->Stop();
    Edit1_->setEnabled(true);
    ShowRunState(false);
    // After the first stop, the Start button offers a restart.
    Start_->setText(Text(RestartCaption));
}

// Runs one batch directly, without the pacer, and leaves Continue visible so the run can resume
// from here.
void MainWindow::OneStep() {
    Driver_->StepsPerTick = 1;
    RunBatch();
    Continue_->show();
}

// A history failure is checked before a step failure. Both stop the pacer before any box is shown,
// so no further tick runs while the message waits.
void MainWindow::RunBatch() {
    const BatchResult result = Driver_->RunGenerations();
    if (!result.History) {
        // Without its history the run cannot go on; stop it properly and say why.
        Stop();
        Message(QMessageBox::Critical, QString::fromStdString(result.History.Error));
        return;
    }
    if (result.Failed) {
        Stop();
        ReportFailure();
    }
}

void MainWindow::ReportFailure() {
    // Its OK acknowledges the failure and lets the run go on; until then every further step
    // is refused and reports it again.
    ErrorDlg_->ShowFailure(Driver_->Run);
}

// The cell inspector is refreshed only while it is open, so a hidden inspector costs nothing per
// generation.
void MainWindow::GenerationShown(const HistoryRecord& record, double ratio) {
    if (ShowData_->isVisible())
        ShowData_->Refresh(Grid_->Model());
    UpdateDisplays(record, ratio);
}

// The time-function plot grows by one point per record; the section plots are rebuilt in full.
void MainWindow::HistoryPoint(const HistoryRecord& record) {
    if (!PlotDlg_->isVisible())
        return;
    if (PlotDlg_->Series.PlotMode == pmTimeFunctions)
        PlotDlg_->AppendHistoryPoint(record);
    else
        PlotDlg_->Rebuild();
}

void MainWindow::OpenPlot(int mode) {
    // The mode is set before the window is shown, so Activate builds the chosen plot.
    PlotDlg_->Series.PlotMode = mode;
    PlotDlg_->show();
    PlotDlg_->raise();
    PlotDlg_->activateWindow();
    PlotDlg_->Activate();
}

void MainWindow::OpenParameterEditor() {
    // Nothing happens when there is no editor or the user cancels; only an accepted dialog has its
    // grids taken.
    if (!Editor_ || Editor_->exec() != QDialog::Accepted)
        return;
    if (ConversionResult taken = Editor_->TakeProbabilityGrids(); !taken.Ok)
        Message(QMessageBox::Critical, QString::fromStdString(taken.Error));
}

void MainWindow::RefreshPlotView() {
    if (!PlotDlg_->isVisible())
        return;
    // The section view follows the second tab bar before the plot is rebuilt.
    PlotDlg_->Series.SectionView = TabSet2_->currentIndex();
    PlotDlg_->Rebuild();
}

void MainWindow::LatticeChanged() {
    Grid_->update();
}

void MainWindow::UpdateDisplays(const HistoryRecord& record, double ratio) {
    // The interval is read from the driver, the same value Continue copied from the pacer.
    const int interval = Driver_->IntervalMs;
    TimeLabel_->setText(Padded(FixedText(record.Time, 1), 10) + " ms");
    Displays_[FastNeutrons]->setText(QString::fromStdString(IntegerText(record.FastTotal)));
    Displays_[SlowNeutrons]->setText(QString::fromStdString(IntegerText(record.SlowTotal)));
    Displays_[RemovedPower]->setText(Power(record.HeatRemoved, interval));
    Displays_[ProducedPower]->setText(Power(record.HeatProduced, interval));
    Displays_[MaxUranium]->setText(QString::fromStdString(IntegerText(record.MaxUraniumTemp)));
    Displays_[MinUranium]->setText(QString::fromStdString(IntegerText(record.MinUraniumTemp)));
    Displays_[MaxModerator]->setText(QString::fromStdString(IntegerText(record.MaxModeratorTemp)));
    Displays_[MaxSteam]->setText(QString::fromStdString(IntegerText(record.MaxSteamPercent)) +
                                 " %");
    Displays_[DetectedFast]->setText(QString::fromStdString(IntegerText(record.FastDetected)));
    Displays_[DetectedSlow]->setText(QString::fromStdString(IntegerText(record.SlowDetected)));
    ShowPresetNames();
    STLabel_->setText(Padded(FixedText(ratio, 7), 10));
    // The cell size field is refreshed from the model on every update, so it always shows the
    // pitch in use.
    Edit1_->setText(QString::number(Grid_->Model().Pitch));
}

void MainWindow::ShowIdleDisplays() {
    // Builds a record from the current lattice and run state, so the idle displays match what a
    // running generation would show.
    UpdateDisplays(BuildHistoryRecord(Grid_->Model(), Driver_->Run), Driver_->LastRatio);
}

void MainWindow::ShowPresetNames() {
    const ParameterSet& set = Grid_->Model().Parameters.Set;
    // An index with no entry shows an empty name.
    auto name = [](QComboBox* list, int index) {
        // Covers both a negative index and one past the end of the list.
        return index >= 0 && index < list->count() ? list->itemText(index) : QString();
    };
    Label41_->setText(name(ComboBox1_, set.EnrichmentIndex));
    Label42_->setText(name(ComboBox2_, set.ModeratorIndex));
}

void MainWindow::SetPaintKind(int kind) {
    // Kinds past ctDetector, such as steam, are ignored, so the index into the palette stays in
    // range.
    if (kind < 0 || kind > ctDetector)
        return;
    Materials_[kind]->setChecked(true);
    // Before start-up has built the lattice, only the radio button changes.
    if (Grid_)
        Grid_->Model().PaintKind = static_cast<CellType>(kind);
}

void MainWindow::ToggleFeedback() {
    LatticeModel& model = Grid_->Model();
    model.TemperatureFeedback = !model.TemperatureFeedback;
    ShowFeedbackState();
}

void MainWindow::ShowFeedbackState() {
    Label14_->setText(Text(Grid_->Model().TemperatureFeedback ? FeedbackOn : FeedbackOff));
}

void MainWindow::CentreLattice() {
    // The division is integer; with a host 800 wide and a lattice 600 wide, the x offset is 100. A
    // lattice larger than its host gets negative offsets and overflows both sides equally.
    Grid_->FitToLattice();
    Grid_->move((LatticeHost_->width() - Grid_->width()) / 2,
                (LatticeHost_->height() - Grid_->height()) / 2);
}

void MainWindow::ApplyCellSize(const QString& text, bool clear) {
    // The panel closes first, so even a refused text closes it.
    Panel3_->hide();
    // A text that is not a whole number changes nothing.
    const std::string digits = text.trimmed().toStdString();
    int pitch = 0;
    // from_chars accepts no sign "+", no trailing characters and no value outside int: " 12 "
    // gives 12, but "12a" and "+12" are refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pitch);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return;
    LatticeModel& model = Grid_->Model();
    // The lattice is resized before it is cleared, so the clear covers the new size; the field
    // then shows the pitch the model kept.
    model.ResizeLattice(pitch);
    if (clear)
        model.ClearLattice();
    CentreLattice();
    Grid_->update();
    Edit1_->setText(QString::number(model.Pitch));
}

void MainWindow::OpenRodPanel() {
    if (Panel4_->isVisible()) {
        Panel4_->hide();
        return;
    }
    const int position = Grid_->Model().Parameters.CurrentRodPosition();
    Edit2_->setText(QString::number(position));
    // The blocker keeps setting the scroll bar from emitting valueChanged until the function ends;
    // SetRodFromPanel is then called once explicitly.
    const QSignalBlocker quiet(ScrollBar1_);
    ScrollBar1_->setValue(position);
    SetRodFromPanel(position);
    Panel4_->show();
    Panel4_->raise();
}

void MainWindow::SetRodFromPanel(int position) {
    Edit2_->setText(QString::number(position));
    // Takes effect with the next generation.
    Grid_->Model().Parameters.SetRodPosition(position);
}

void MainWindow::OpenEnrichmentPanel() {
    ParameterSet& set = Grid_->Model().Parameters.Set;
    // An index past the end of the list becomes -1. Any index that leaves no current item falls
    // back to the first entry, which is also written back into the set.
    ComboBox1_->setCurrentIndex(set.EnrichmentIndex < ComboBox1_->count() ? set.EnrichmentIndex
                                                                          : -1);
    if (ComboBox1_->currentIndex() < 0) {
        ComboBox1_->setCurrentIndex(0);
        set.EnrichmentIndex = 0;
    }
    ComboBox2_->setCurrentIndex(set.ModeratorIndex < ComboBox2_->count() ? set.ModeratorIndex : -1);
    if (ComboBox2_->currentIndex() < 0) {
        ComboBox2_->setCurrentIndex(0);
        set.ModeratorIndex = 0;
    }
    Panel11_->show();
    Panel11_->raise();
}

void MainWindow::ApplyEnrichmentAndModerator(int enrichment, int moderator) {
    Panel11_->hide();
    PhysicsParameters& parameters = Grid_->Model().Parameters;
    // Each preset is applied only for an index inside its list; otherwise that part of the
    // parameters stays as it was.
    if (enrichment >= 0 && enrichment < ComboBox1_->count())
        parameters.ApplyEnrichmentPreset(enrichment);
    if (moderator >= 0 && moderator < ComboBox2_->count())
        parameters.ApplyModeratorPreset(moderator);
    ShowPresetNames();
}

void MainWindow::ApplyBaseValue() {
    const std::string text = Edit3_->text().toStdString();
    double value = 0;
    // from_chars always takes '.' as the decimal point and accepts exponents such as "1.5e2".
    // Leading spaces are refused, and "inf" or "nan" pass parsing but fail the isfinite check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        // On an invalid value the panel stays open, with focus back in the field for a correction.
        Message(QMessageBox::Critical, Text(InvalidBaseValue));
        Edit3_->setFocus();
        return;
    }
    Grid_->Model().BaseMultiplication = value;
    Panel9_->hide();
}

void MainWindow::SelectStatisticsPage(int page) {
    Pages_->setCurrentIndex(page);
    // The time functions follow the chosen statistics.
    PlotSeries& series = PlotDlg_->Series;
    // The plot is rebuilt only when the quantity really changes.
    if (PlotDlg_->isVisible() && series.PlotMode == pmTimeFunctions && series.Quantity != page) {
        series.Quantity = page;
        PlotDlg_->Rebuild();
    }
}

void MainWindow::SelectColouring(int tab) {
    if (!Grid_)
        return;
    // Tab 1 colours the cells by temperature; every other tab colours them by material.
    Grid_->Model().ShowTemperatures = tab == 1;
    Grid_->update();
    Timer1_->start();
}

void MainWindow::SaveLayoutTo(const QString& path) {
    // The directory is remembered even when the save is then declined or fails.
    Startup_.LastSaveDir = QFileInfo(path).absolutePath().toStdString() + "/";
    // Only Yes overwrites; No and Cancel both abandon the save.
    if (QFileInfo::exists(path) &&
        Message(QMessageBox::Warning, Text(OverwriteQuestion),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    if (IoResult saved = Grid_->Model().SaveLayoutFile(path.toStdString()); !saved)
        Message(QMessageBox::Critical,
                Text(SaveLayoutFailed) + "\n" + QString::fromStdString(saved.Error));
}

void MainWindow::LoadLayoutFrom(const QString& path) {
    Startup_.LastLoadDir = QFileInfo(path).absolutePath().toStdString() + "/";
    LatticeModel& model = Grid_->Model();
    if (IoResult loaded = model.LoadLayoutFile(path.toStdString()); !loaded) {
        // A refused file leaves the lattice as it was.
        Message(QMessageBox::Critical,
                Text(LoadLayoutFailed) + "\n" + QString::fromStdString(loaded.Error));
    } else {
        CentreLattice();
        // repaint draws at once rather than waiting for the event loop, as update does.
        Grid_->repaint();
        // The palette shows the loaded material; steam cannot be chosen there.
        if (model.PaintKind <= ctDetector)
            Materials_[model.PaintKind]->setChecked(true);
        ShowPresetNames();
        ShowFeedbackState();
        Edit1_->setText(QString::number(model.Pitch));
    }
    // Continue is offered whether or not the load succeeded.
    Continue_->show();
}

void MainWindow::SaveLayoutCommand() {
    // Without a remembered save directory, the dialog opens in the data directory.
    const std::string start =
        Startup_.LastSaveDir.empty() ? Startup_.DataDir : Startup_.LastSaveDir;
    QFileDialog dialog(this, Text(SaveLayoutTitle), QString::fromStdString(start),
                       DialogFilter(Text(LayoutFileFilter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("mnt");
    // The overwrite question is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveLayoutTo(dialog.selectedFiles().first());
}

void MainWindow::LoadLayoutCommand() {
    // Without a remembered load directory, the dialog opens in the data directory.
    const std::string start =
        Startup_.LastLoadDir.empty() ? Startup_.DataDir : Startup_.LastLoadDir;
    QFileDialog dialog(this, Text(OpenLayoutTitle), QString::fromStdString(start),
                       DialogFilter(Text(LayoutFileFilter)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("mnt");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadLayoutFrom(dialog.selectedFiles().first());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The pacer may not exist yet if the window closes before start-up finishes. Stopping it first
    // means no batch writes to the history after it is erased.
    if (Pacer_)
        Pacer_->Stop();
    // The history lives for one program run.
    History_->Erase();
    event->accept();
}

} // namespace lattisim
