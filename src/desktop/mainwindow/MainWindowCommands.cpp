// The commands of the main window: running, the displays, the panels, layout files and
// closing.

#include "desktop/mainwindow/MainWindow.h"

#include "desktop/DisplayText.h"
#include "desktop/dialogs/FailureDialog.h"
#include "desktop/inspector/CellInspector.h"
#include "desktop/latticeview/ColourKey.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/FloatingPanels.h"
#include "desktop/mainwindow/LatticeUndo.h"
#include "desktop/mainwindow/LayoutDialogs.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "desktop/parameters/ParameterEditor.h"
#include "desktop/plotwindow/PlotWindow.h"
#include "run/RunPoint.h"
#include "text/CatalogEntries.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <optional>

namespace lattisim {

using namespace catalog;

QMessageBox::StandardButton MainWindow::Message(QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    return ShowMessage(icon, text, buttons);
}

QLineEdit* MainWindow::CellSizeField() const {
    return CellSizePanel_->SizeField();
}

void MainWindow::ShowRunState(bool running) {
    StopButton_->setVisible(running);
    ContinueButton_->setVisible(!running);
    StartButton_->setVisible(!running);
    OneStepButton_->setVisible(!running);
    OneStepAction_->setEnabled(!running);
    ShowRunActionText(running);
    Undo_->SetRunning(running);
}

void MainWindow::StartStopOrContinue() {
    if (Pacer_.Running)
        Stop();
    else if (!ContinueButton_->isHidden())
        Continue();
    else
        Start();
    ShowRunActionText();
}

void MainWindow::ShowRunActionText() {
    ShowRunActionText(Pacer_.Running);
}

void MainWindow::ShowRunActionText(bool running) {
    const int caption = running                        ? catalog::StopButton
                        : !ContinueButton_->isHidden() ? catalog::ContinueButton
                                                       : catalog::StartButton;
    RunAction_->setText(Text(caption));
}

void MainWindow::Start() {
    Pacer_.Running = false;
    Simulation_.StartRun();
    Lattice_->update();
    Plot_->Series.ClearPlotData();
    if (Plot_->isVisible())
        Plot_->DrawPlot();
    ShowDisplays();
    Continue();
}

void MainWindow::Continue() {
    Lattice_->update();
    Simulation_.BeginRun();
    HistoryFile& history = Simulation_.History();
    if (!history.IsOpen())
        if (IoResult opened = history.Open(); !opened) {
            Simulation_.EndRun();
            Message(QMessageBox::Critical, FailureText(Texts_, opened));
            return;
        }
    ShowRunState(true);
    BatchSizer_.Reset();
    Pacer_.OnTick = [this] { RunBatch(); };
    ApplyPace();
    Pacer_.Run();
}

void MainWindow::ApplyPace() {
    const RunPace pace = PaceOf(Speed_);
    Pacer_.Interval = pace.IntervalMs;
    Driver().StepsPerTick =
        Speed_ == RunSpeed::Fastest ? BatchSizer_.NextBatch() : pace.Generations;
}

void MainWindow::Stop() {
    StopRun();
    Simulation_.EndRun();
}

void MainWindow::StopRun() {
    Pacer_.Stop();
    ShowRunState(false);
    StartButton_->setText(Text(RestartCaption));
}

void MainWindow::OneStep() {
    Simulation_.BeginRun();
    Driver().StepsPerTick = 1;
    RunBatch();
    Simulation_.EndRun();
    ContinueButton_->show();
}

void MainWindow::RunBatch() {
    const auto began = std::chrono::steady_clock::now();
    const BatchResult result = Driver().RunGenerations();
    ShowDisplays();
    if (Pacer_.Running && Speed_ == RunSpeed::Fastest) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - began;
        BatchSizer_.Record(result.Generations, took.count());
        Driver().StepsPerTick = BatchSizer_.NextBatch();
    }
    if (!result.History) {
        // Without its history the run cannot go on; stop it properly and say why.
        Stop();
        Message(QMessageBox::Critical, FailureText(Texts_, result.History));
        return;
    }
    if (result.Failed) {
        // The run's step ends once the failure has been acknowledged, so that redoing it does
        // not bring back a failure already answered.
        StopRun();
        ReportFailure();
        Simulation_.EndRun();
    }
}

void MainWindow::ReportFailure() {
    // Its OK acknowledges the failure and lets the run go on; until then every further step
    // is refused and reports it again.
    // The failed cell is marked on the lattice while the report is up.
    Lattice_->update();
    Failure_->ShowFailure(Driver().Run);
    Lattice_->update();
}

void MainWindow::HistoryPoint(const HistoryRecord& record) {
    if (!Plot_->isVisible())
        return;
    if (Plot_->Series.PlotMode == PlotModeKind::TimeFunctions)
        Plot_->AppendHistoryPoint(record);
    else
        Plot_->Rebuild();
}

void MainWindow::OpenPlot(PlotModeKind mode) {
    Plot_->Series.PlotMode = mode;
    Plot_->show();
    Plot_->raise();
    Plot_->activateWindow();
    Plot_->Activate();
}

void MainWindow::OpenParameterEditor() {
    const bool accepted = Editor_->exec() == QDialog::Accepted;
    if (accepted)
        if (ConversionResult taken = Editor_->TakeProbabilityGrids(); !taken.Ok)
            Message(QMessageBox::Critical, QString::fromStdString(taken.Error));
    // The editor may have changed the rod's rows, and a parameter file loaded in it stays
    // loaded whichever way it closed.
    ShowRodPosition();
    ShowPresetNames();
}

void MainWindow::LoadParametersFrom(const QString& path) {
    Editor_->LoadFrom(path);
    ShowRodPosition();
    ShowPresetNames();
}

void MainWindow::ShowHistory() {
    Plot_->Series.ClearPlotData();
    if (Plot_->isVisible())
        Plot_->Rebuild();
}

void MainWindow::RefreshPlotView() {
    if (!Plot_->isVisible())
        return;
    Plot_->Series.SectionView = static_cast<SectionViewKind>(Status_->Colouring());
    Plot_->Rebuild();
}

void MainWindow::LatticeChanged() {
    Lattice_->ScheduleChanges();
}

void MainWindow::ShowDisplays() {
    const ShownState shown = ShownStateOf(Driver());
    Status_->ShowRecord(shown.Record, shown.Ratio);
    ShowPresetNames();
    ShowRodPosition();
    CellSizePanel_->ShowPitch(Model().Pitch);
    if (Inspector_->isVisible())
        Inspector_->Refresh(Model());
}

void MainWindow::ShowRodPosition() {
    const int position = Model().Parameters.CurrentRodPosition();
    Status_->ShowRodPosition(position);
    // The panel follows a rod moved from elsewhere; what is being typed in it stays until the
    // rod really moves.
    if (RodPanel_->ScrollBar()->value() != position)
        RodPanel_->ShowPosition(position);
}

void MainWindow::ShowPresetNames() {
    const ParameterSet& set = Model().Parameters.Set;
    Status_->ShowFuelNames(FuelPanel_->EnrichmentName(set.EnrichmentIndex),
                           FuelPanel_->ModeratorName(set.ModeratorIndex));
}

void MainWindow::SetPaintKind(CellType kind) {
    if (kind > CellType::Detector)
        return;
    Simulation_.ChoosePaintKind(kind);
    ShowPaintKind();
}

void MainWindow::ShowPaintKind() {
    // Steam cannot be chosen in the palette.
    const CellType kind = Simulation_.PaintKind();
    if (kind <= CellType::Detector)
        MaterialButtons_[kind]->setChecked(true);
}

void MainWindow::ToggleFeedback() {
    Model().TemperatureFeedback = !Model().TemperatureFeedback;
    ShowFeedbackState();
}

void MainWindow::ShowFeedbackState() {
    Status_->ShowFeedback(Model().TemperatureFeedback);
}

void MainWindow::CentreLattice() {
    Lattice_->FitToLattice();
    // The lattice is centred in the room the colour key leaves, whether the key is shown or
    // not: switching the colouring must not move the cells under the pointer.
    const int keyRoom = ColourKey_->sizeHint().width();
    Lattice_->move((LatticeHost_->width() - keyRoom - Lattice_->width()) / 2,
                   (LatticeHost_->height() - Lattice_->height()) / 2);
}

void MainWindow::ApplyCellSize(const QString& text, bool clear) {
    CellSizePanel_->hide();
    // A text that is not a whole number changes nothing.
    const std::string digits = text.trimmed().toStdString();
    int pitch = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pitch);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return;
    Simulation_.ResizeLattice(pitch, clear);
    CentreLattice();
    Lattice_->update();
    // Cleared cells, or cells now outside the lattice, change the totals.
    ShowDisplays();
}

void MainWindow::OpenRodPanel() {
    if (RodPanel_->isVisible()) {
        RodPanel_->hide();
        return;
    }
    // Opening only shows where the rod is: the absorber rows stay as they are until the user
    // moves it.
    RodPanel_->ShowPosition(Model().Parameters.CurrentRodPosition());
    RodPanel_->ShowOnTop();
}

void MainWindow::SetRodFromPanel(int position) {
    // Takes effect with the next generation.
    Model().Parameters.SetRodPosition(position);
    ShowRodPosition();
}

void MainWindow::OpenFuelPanel() {
    ParameterSet& set = Model().Parameters.Set;
    // An index the lists do not have becomes their first entry, in the set too.
    const auto [enrichment, moderator] =
        FuelPanel_->Select(set.EnrichmentIndex, set.ModeratorIndex);
    set.EnrichmentIndex = enrichment;
    set.ModeratorIndex = moderator;
    FuelPanel_->ShowOnTop();
}

void MainWindow::ApplyEnrichmentAndModerator(int enrichment, int moderator) {
    FuelPanel_->hide();
    PhysicsParameters& parameters = Model().Parameters;
    if (enrichment >= 0 && enrichment < FuelPanel_->EnrichmentList()->count())
        parameters.ApplyEnrichmentPreset(enrichment);
    if (moderator >= 0 && moderator < FuelPanel_->ModeratorList()->count())
        parameters.ApplyModeratorPreset(moderator);
    ShowPresetNames();
}

void MainWindow::ApplyBaseValue() {
    const std::optional<double> value = BaseValuePanel_->Value();
    if (!value) {
        Message(QMessageBox::Critical, Text(InvalidBaseValue));
        BaseValuePanel_->ValueField()->setFocus();
        return;
    }
    BaseMultiplication_ = *value;
    BaseValuePanel_->hide();
}

void MainWindow::ToggleView() {
    LatticeViewOptions& options = Lattice_->Options;
    options.ShowTemperatures = !options.ShowTemperatures;
    ColourKey_->setVisible(options.ShowTemperatures);
    CentreLattice();
    Lattice_->update();
}

void MainWindow::SelectStatisticsPage(int page) {
    // The time functions follow the chosen statistics.
    PlotSeries& series = Plot_->Series;
    const auto quantity = static_cast<PlotQuantityKind>(page);
    if (Plot_->isVisible() && series.PlotMode == PlotModeKind::TimeFunctions &&
        series.Quantity != quantity) {
        series.Quantity = quantity;
        Plot_->Rebuild();
    }
}

void MainWindow::SelectColouring(int colouring) {
    Lattice_->Options.ShowTemperatures = colouring == 1;
    ColourKey_->setVisible(Lattice_->Options.ShowTemperatures);
    CentreLattice();
    Lattice_->update();
    PlotRefreshTimer_->start();
}

void MainWindow::SaveLayoutTo(const QString& path) {
    if (QFileInfo::exists(path) &&
        Message(QMessageBox::Warning, Text(OverwriteQuestion),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    if (IoResult saved = Simulation_.SaveLayoutFile(path.toStdString()); !saved)
        Message(QMessageBox::Critical, Text(SaveLayoutFailed) + "\n" + FailureText(Texts_, saved));
    else {
        Undo_->MarkSaved();
        emit LayoutFileUsed(path);
    }
}

void MainWindow::LoadLayoutFrom(const QString& path) {
    // A loaded layout starts its own run from 0.0 ms: the run before it ends here, as its own
    // undo step, as the page does.
    if (Pacer_.Running)
        Stop();
    if (IoResult loaded = Simulation_.LoadLayout(path.toStdString()); !loaded) {
        // A refused file leaves the lattice as it was.
        Message(QMessageBox::Critical, Text(LoadLayoutFailed) + "\n" + FailureText(Texts_, loaded));
    } else {
        Undo_->MarkSaved();
        CentreLattice();
        Lattice_->repaint();
        ShowPaintKind();
        ShowFeedbackState();
        ShowDisplays();
        ShowHistory();
        emit LayoutFileUsed(path);
    }
    ContinueButton_->show();
}

void MainWindow::SaveLayoutCommand() {
    QFileDialog dialog(this, Text(SaveLayoutTitle), LayoutFolder_.StartFolder(),
                       DialogFilter(Text(LayoutFileFilter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("mnt");
    // The overwrite question is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveLayoutTo(dialog.selectedFiles().first());
}

void MainWindow::LoadLayoutCommand() {
    if (!ConfirmDiscardEdits())
        return;
    QFileDialog dialog(this, Text(OpenLayoutTitle), LayoutFolder_.StartFolder(),
                       DialogFilter(Text(LayoutFileFilter)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("mnt");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadLayoutFrom(dialog.selectedFiles().first());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!ConfirmDiscardEdits()) {
        event->ignore();
        return;
    }
    Pacer_.Stop();
    // The history lives for one program run.
    Simulation_.History().Erase();
    event->accept();
}

} // namespace lattisim
