// The main window, driven headless through its real widgets.

#include "desktop/mainwindow/MainWindow.h"
#include "DocumentsFolder.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "desktop/DisplayColours.h"
#include "desktop/dialogs/AboutDialog.h"
#include "desktop/dialogs/CriticalRodDialog.h"
#include "desktop/dialogs/DescriptionDialog.h"
#include "desktop/dialogs/FailureDialog.h"
#include "desktop/latticeview/ColourKey.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/ClickableLabel.h"
#include "desktop/mainwindow/FloatingPanels.h"
#include "desktop/mainwindow/LatticeUndo.h"
#include "desktop/mainwindow/LayoutDialogs.h"
#include "desktop/mainwindow/RunPacer.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "desktop/parameters/ParameterEditor.h"
#include "desktop/plotwindow/PlotWindow.h"
#include "lattice/ColourTable.h"
#include "lattice/LayoutFile.h"
#include "physics/ParameterFile.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// Failed comparisons of folders show their names.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace lattisim {
namespace {

using namespace test;

TEST_F(MainWindowTest, PaintingWithAPressAndADragChangesTheMaterial) {
    Window->SetPaintKind(CellType::Uranium);
    QTest::mousePress(&Lattice(), Qt::LeftButton, {}, Centre(3, 4));
    QTest::mouseMove(&Lattice(), Centre(3, 5));
    QTest::mouseMove(&Lattice(), Centre(3, 6));
    QTest::mouseRelease(&Lattice(), Qt::LeftButton, {}, Centre(3, 6));
    QTest::mouseMove(&Lattice(), Centre(3, 7)); // after the release nothing more is painted
    EXPECT_EQ(Model().CellKind({3, 4}), CellType::Uranium);
    EXPECT_EQ(Model().CellKind({3, 5}), CellType::Uranium);
    EXPECT_EQ(Model().CellKind({3, 6}), CellType::Uranium);
    EXPECT_EQ(Model().CellKind({3, 7}), CellType::Empty);
    // The pointer outlines the cell under it and names it.
    EXPECT_EQ(Sim().SelectedCell(), (CellPos{3, 7}));
    EXPECT_EQ(Model().CoreLattice[3][7].BorderColor, Rgb(255, 0, 0));
    EXPECT_EQ(Window->RowLabel()->text(), Text(catalog::RowCaption) + " 03");
    EXPECT_EQ(Window->ColumnLabel()->text(), Text(catalog::ColumnCaption) + " 07");
}

TEST_F(MainWindowTest, CellsAreFilledByMaterialAndTemperature) {
    EXPECT_EQ(PixelOfCell(2, 2), QColor(0, 50, 0));
    Model().SetCellKind({2, 2}, CellType::Uranium);
    Model().CoreLattice[2][2].Temperature = 1857;
    Model().SetCellKind({2, 4}, CellType::Uranium);
    Model().CoreLattice[2][4].Temperature = 1856;
    Model().SetCellKind({2, 6}, CellType::Uranium);
    EXPECT_EQ(PixelOfCell(2, 2), QColor(245, 0, 0));
    EXPECT_EQ(PixelOfCell(2, 4), QColor(244, 0, 0));
    EXPECT_EQ(PixelOfCell(2, 6), QColor(100, 0, 0));
}

// Each palette swatch shows the colour the lattice draws the material in.
TEST_F(MainWindowTest, PaletteShowsTheLatticesColours) {
    for (int kind = 0; kind <= static_cast<int>(CellType::Detector); ++kind)
        Model().SetCellKind({2, 2 + 2 * kind}, static_cast<CellType>(kind));
    Lattice().update();
    QApplication::processEvents();
    const auto swatches = Window->findChildren<ClickableLabel*>();
    for (int kind = 0; kind <= static_cast<int>(CellType::Detector); ++kind) {
        const QString name = Window->findChildren<QRadioButton*>().at(kind)->text();
        const auto swatch =
            std::find_if(swatches.begin(), swatches.end(),
                         [&](ClickableLabel* label) { return label->text() == name; });
        ASSERT_NE(swatch, swatches.end()) << kind;
        EXPECT_EQ((*swatch)->palette().color(QPalette::Window), PixelOfCell(2, 2 + 2 * kind))
            << name.toStdString();
    }
}

TEST_F(MainWindowTest, StartAndStopSwitchTheRunButtons) {
    EXPECT_TRUE(Window->StartButton()->isVisible());
    EXPECT_TRUE(Window->OneStepButton()->isVisible());
    EXPECT_FALSE(Window->ContinueButton()->isVisible());
    QTest::mouseClick(Window->StartButton(), Qt::LeftButton);
    EXPECT_TRUE(Window->StopButton()->isVisible());
    EXPECT_FALSE(Window->StartButton()->isVisible());
    EXPECT_FALSE(Window->ContinueButton()->isVisible());
    EXPECT_FALSE(Window->OneStepButton()->isVisible());
    EXPECT_TRUE(Window->Pacer().Running);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window->Driver().Run.SimTime > 0; }, 3000));
    QTest::mouseClick(Window->StopButton(), Qt::LeftButton);
    EXPECT_FALSE(Window->StopButton()->isVisible());
    EXPECT_TRUE(Window->StartButton()->isVisible());
    EXPECT_TRUE(Window->ContinueButton()->isVisible());
    EXPECT_TRUE(Window->OneStepButton()->isVisible());
    EXPECT_EQ(Window->StartButton()->text(), Text(catalog::RestartCaption));
}

// Each run button keeps its place while the others come and go, so a second click on the
// same spot never hits another command.
TEST_F(MainWindowTest, RunButtonsKeepTheirPlaces) {
    const auto places = [this] {
        std::vector<QRect> rects;
        for (QPushButton* button : {Window->StartButton(), Window->StopButton(),
                                    Window->ContinueButton(), Window->OneStepButton()})
            rects.push_back(button->geometry());
        return rects;
    };
    const auto before = places();
    Window->OneStep();
    QApplication::processEvents();
    EXPECT_EQ(places(), before);
    Window->Start();
    QApplication::processEvents();
    EXPECT_EQ(places(), before);
    Window->Stop();
    QApplication::processEvents();
    EXPECT_EQ(places(), before);
}

// The cell size can be typed whenever no run goes on, and what is typed stays until it is
// applied, also while generations go by.
TEST_F(MainWindowTest, CellSizeFieldIsUsableAndKeepsWhatIsTyped) {
    QLineEdit* field = Window->CellSizeField();
    Window->Start();
    Window->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Window->Pacer().Running; }, 2000));
    EXPECT_TRUE(field->isEnabled());
    field->selectAll();
    QTest::keyClicks(field, "40");
    Window->OneStep();
    EXPECT_EQ(field->text(), "40");
    Window->ApplyCellSize(field->text(), false);
    EXPECT_EQ(Model().Pitch, 40);
    Window->OneStep();
    EXPECT_EQ(field->text(), "40");
}

// A generation lasts 0.2 ms and its heat is shown as the power of those 0.2 ms, whether it
// was a single step before any run or a step of a run.
TEST_F(MainWindowTest, OneStepIsAGenerationOfARunBeforeAnyRunToo) {
    Model().SetCellKind({5, 5}, CellType::Uranium);
    Model().SetCellPopulation({5, 5}, true, 5000);
    QTest::mouseClick(Window->OneStepButton(), Qt::LeftButton);
    EXPECT_EQ(Window->Driver().Run.SimTime, 0.2);
    ASSERT_GT(Model().FissionHeat, 0);
    // heat / 0.2 ms / 1000 = megawatts
    EXPECT_EQ(Window->Status()->Display(StatusStrip::ProducedPower)->text(),
              QString::number(Model().FissionHeat / 200 / 1000, 'f', 3) + " MW");
    EXPECT_TRUE(Window->ContinueButton()->isVisible());
    Window->Start();
    Window->Stop();
    const double before = Window->Driver().Run.SimTime;
    Window->OneStep();
    EXPECT_DOUBLE_EQ(Window->Driver().Run.SimTime - before, 0.2);
}

TEST_F(MainWindowTest, DisplaysUseTheirFormats) {
    Model().SetCellKind({9, 9}, CellType::Source);
    Model().SetCellKind({9, 10}, CellType::Moderator);
    for (int i = 0; i < 2; ++i)
        Window->OneStep();
    // The displays show the lattice after the second step: 1000 neutrons; the ratio is not
    // measured yet.
    EXPECT_EQ(Window->Status()->TimeDisplay()->text(), "       0.4 ms");
    EXPECT_EQ(Window->Status()->RatioDisplay()->text(), "");
    EXPECT_EQ(Window->Status()->Display(StatusStrip::FastNeutrons)->text(),
              "999"); // 599.8 + 4 * 99.8
    EXPECT_EQ(Window->Status()->Display(StatusStrip::ProducedPower)->text(), "0.000 MW");
    EXPECT_EQ(Window->Status()->Display(StatusStrip::MaxSteam)->text(), "0 %");
    EXPECT_EQ(Window->Status()->Display(StatusStrip::MinUranium)->text(), "3001");
    for (int i = 0; i < 4; ++i)
        Window->OneStep();
    EXPECT_EQ(Window->Status()->RatioDisplay()->text().size(), 10);
}

// The displays follow an edit at once, and the clock stays where the lattice stands: right
// after a step, and after a load (whose extremes are those of the cells until a generation
// runs, so a cold cell painted into a hot layout shows).
TEST_F(MainWindowTest, DisplaysFollowAnEditAndTheClockStays) {
    Model().SetCellKind({9, 9}, CellType::Source);
    Window->OneStep();
    Window->OneStep();
    Window->SetPaintKind(CellType::Moderator);
    QTest::mouseClick(Window->Lattice(), Qt::LeftButton, {}, Centre(9, 10));
    EXPECT_EQ(Window->Status()->TimeDisplay()->text(), "       0.4 ms");

    Simulation other("");
    other.Model().SetCellKind({3, 3}, CellType::Uranium);
    other.Model().SetCellTemperature({3, 3}, 500);
    const std::string path = Folder.File("hot.mnt");
    ASSERT_TRUE(SaveLayoutFile(path, other.Model()));
    Window->LoadLayoutFrom(QString::fromStdString(path));
    ASSERT_EQ(Window->Status()->Display(StatusStrip::MinUranium)->text(), "500");
    Window->SetPaintKind(CellType::Uranium);
    QTest::mouseClick(Window->Lattice(), Qt::LeftButton, {}, Centre(1, 1));
    EXPECT_EQ(Window->Status()->Display(StatusStrip::MinUranium)->text(), "20");
    EXPECT_EQ(Window->Status()->Display(StatusStrip::MaxUranium)->text(), "500");
    EXPECT_EQ(Window->Status()->TimeDisplay()->text(), "       0.0 ms");
}

TEST_F(MainWindowTest, SavedAndReloadedLayoutGivesTheSameLattice) {
    Model().SetCellKind({4, 4}, CellType::Moderator);
    Model().SetCellKind({5, 5}, CellType::Detector);
    Model().SetCellPopulation({5, 5}, true, 42.5);
    Window->ToggleFeedback();
    const auto saved = Sim().SaveLayout();
    const QString path = QString::fromStdString(Folder.File("lesson.mnt"));
    Window->SaveLayoutTo(path);
    Window->ApplyCellSize("30", true);
    ASSERT_NE(Sim().SaveLayout(), saved);
    Window->ToggleFeedback();
    Window->LoadLayoutFrom(path);
    EXPECT_EQ(Sim().SaveLayout(), saved);
    EXPECT_EQ(Window->Status()->FeedbackState()->text(), Text(catalog::FeedbackOff));
    EXPECT_TRUE(Window->ContinueButton()->isVisible());
    EXPECT_TRUE(Messages.empty());

    // Saving onto the file again asks first; No writes nothing.
    Model().SetCellKind({1, 1}, CellType::Uranium);
    Answer = QMessageBox::No;
    Window->SaveLayoutTo(path);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], Text(catalog::OverwriteQuestion));
    EXPECT_EQ(ReadBytes(path.toStdString()), saved);
}

TEST_F(MainWindowTest, RefusedLayoutLeavesTheLatticeAndSaysWhy) {
    Model().SetCellKind({4, 4}, CellType::Moderator);
    const auto before = Sim().SaveLayout();
    const std::string path = Folder.File("broken.mnt");
    WriteBytes(path, Bytes(1000, 7));
    Window->LoadLayoutFrom(QString::fromStdString(path));
    EXPECT_EQ(Sim().SaveLayout(), before);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith(Text(catalog::LoadLayoutFailed)));
    EXPECT_TRUE(Messages[0].contains("broken.mnt"));
    EXPECT_TRUE(Window->ContinueButton()->isVisible());
}

TEST_F(MainWindowTest, CellSizeThatIsNotANumberChangesNothing) {
    Model().SetCellKind({4, 4}, CellType::Moderator);
    const auto before = Sim().SaveLayout();
    for (const char* text : {"abc", "", "20x"})
        Window->ApplyCellSize(text, true);
    EXPECT_EQ(Sim().SaveLayout(), before);
    Window->ApplyCellSize("100", false);
    EXPECT_EQ(Model().Pitch, 60);
    EXPECT_EQ(Window->CellSizeField()->text(), "60");
    EXPECT_EQ(Lattice().width(), 540);
}

TEST_F(MainWindowTest, HistoryWriteErrorStopsTheRunAndSaysSo) {
    Window.reset();
    Startup.HistoryFileName = "/dev/full";
    Open();
    Window->Start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Messages.empty(); }, 3000));
    EXPECT_TRUE(Messages[0].contains("/dev/full"));
    EXPECT_FALSE(Window->Pacer().Running);
    EXPECT_FALSE(Window->StopButton()->isVisible());
    EXPECT_TRUE(Window->ContinueButton()->isVisible());
    // Closing erases only a plain history file.
    Window->close();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(MainWindowTest, FailureStopsTheRunAndIsReported) {
    Model().Parameters.Set.CoolingFactor = 0;
    Model().SetCellKind({6, 8}, CellType::Moderator);
    Model().CoreLattice[6][8].Energy = Model().NextLattice[6][8].Energy = 1300000;
    FailureDialog& dialog = *Window->FailureBox();
    QString shown;
    QColor markWhileShown;
    // The edge of the failed cell, inside its outline.
    const auto edgeOfFailedCell = [this] {
        return Lattice().grab().toImage().pixelColor(8 * 20 + 10, 6 * 20 + 2);
    };
    // Read the report once it is up, then acknowledge it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dialog.isVisible())
            return;
        poll.stop();
        shown = dialog.FailureText()->toPlainText() + "|" + dialog.RowField()->text() + "|" +
                dialog.ColumnField()->text();
        markWhileShown = edgeOfFailedCell();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    poll.start(10);
    Window->OneStep();
    EXPECT_EQ(shown, Text(catalog::FailureBoilingLine1) + "\n" +
                         Text(catalog::FailureBoilingLine2) + "|6|8");
    EXPECT_TRUE(Window->StartButton()->isVisible());
    EXPECT_EQ(Window->Driver().Run.FailureCode, 0); // acknowledged
    // The failed cell was marked while the report was up, and is no longer.
    EXPECT_EQ(markWhileShown, ToQColor(FailureMarkColour));
    EXPECT_NE(edgeOfFailedCell(), ToQColor(FailureMarkColour));
}

TEST(FailureMark, NoMaterialIsFilledWithItsColour) {
    const auto model = StartupLattice();
    for (int kind = 0; kind < CellTypeCount; ++kind)
        for (int i = 0; i < ColourRampLength; ++i)
            ASSERT_NE(CellColourTable()[kind][i], FailureMarkColour) << kind << " " << i;
}

TEST_F(MainWindowTest, ControlShiftPOpensTheParameterEditor) {
    Window->activateWindow();
    // A window shortcut reaches only the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    // The editor may hold the key press in its own event loop: it is closed from there once
    // it is up.
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Window->Editor()->isVisible())
            return;
        poll.stop();
        opened = true;
        Window->Editor()->reject();
    });
    poll.start(10);
    QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 2000));
}

TEST_F(MainWindowTest, TheStatisticsTabChoosesWhatTheTimeFunctionsShow) {
    Window->OpenPlot(PlotModeKind::TimeFunctions);
    ASSERT_TRUE(Window->Plots()->isVisible());
    auto* tabs = Window->findChildren<QTabBar*>().at(0);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(Window->Plots()->Series.Quantity, PlotQuantityKind::Uranium);
    EXPECT_TRUE(Window->Plots()->windowTitle().startsWith(Text(catalog::PlotUraniumAxis)));
}

TEST_F(MainWindowTest, AClickOnTheFeedbackSwitchTogglesIt) {
    auto* group = Window->Status()->FeedbackState()->parentWidget();
    // Only the left button switches.
    QTest::mouseClick(group, Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(Window->Status()->FeedbackState(), Qt::RightButton);
    EXPECT_TRUE(Model().TemperatureFeedback);
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(Model().TemperatureFeedback);
    EXPECT_EQ(Window->Status()->FeedbackState()->text(), Text(catalog::FeedbackOff));
    QTest::mouseClick(Window->Status()->FeedbackState(), Qt::LeftButton);
    EXPECT_TRUE(Model().TemperatureFeedback);
}

TEST_F(MainWindowTest, FuelPanelShowsAValidChoiceAndAppliesThePresets) {
    auto* panel = Window->findChild<FuelPanel*>();
    ASSERT_NE(panel, nullptr);
    // An index the lists do not have becomes their first entry, even if the panel is then
    // cancelled.
    Model().Parameters.Set.EnrichmentIndex = 7;
    Model().Parameters.Set.ModeratorIndex = -1;
    Menu(catalog::EnrichmentModeratorMenu)->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Model().Parameters.Set.EnrichmentIndex, 0);
    EXPECT_EQ(Model().Parameters.Set.ModeratorIndex, 0);
    panel->EnrichmentList()->setCurrentIndex(2);
    panel->ModeratorList()->setCurrentIndex(1);
    ClickButton(panel, catalog::ApplyButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Model().Parameters.Set.EnrichmentIndex, 2);
    EXPECT_EQ(Model().Parameters.Set.ModeratorIndex, 1);
    const auto names = Window->Status()->findChildren<QLabel*>();
    const auto shows = [&](int entry) {
        return std::any_of(names.begin(), names.end(),
                           [&](QLabel* label) { return label->text() == Text(entry); });
    };
    EXPECT_TRUE(shows(catalog::Enrichment100Percent));
    EXPECT_TRUE(shows(catalog::ModeratorHeavyWater));
}

TEST_F(MainWindowTest, RodPanelSetsTheRodAsTheScrollBarMoves) {
    auto* panel = Window->findChild<RodPanel*>();
    ASSERT_NE(panel, nullptr);
    const auto buttons = Window->findChildren<QPushButton*>();
    const auto rod = std::find_if(buttons.begin(), buttons.end(), [&](QPushButton* button) {
        return button->text() == Text(catalog::ControlRodButton);
    });
    ASSERT_NE(rod, buttons.end());
    // Opening the panel only shows the rod: a teacher's own absorber rows stay.
    Model().Parameters.Set.FastProb[CellType::Absorber] = {1111, 2222, 3333, 3334};
    (*rod)->click();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(Model().Parameters.Set.FastProb[CellType::Absorber][0], 1111);
    panel->ScrollBar()->setValue(40);
    EXPECT_EQ(Model().Parameters.CurrentRodPosition(), 40);
    // A typed position sets the rod too.
    panel->PositionField()->setFocus();
    panel->PositionField()->selectAll();
    QTest::keyClicks(panel->PositionField(), "75");
    QTest::keyClick(panel->PositionField(), Qt::Key_Return);
    EXPECT_EQ(Model().Parameters.CurrentRodPosition(), 75);
    EXPECT_EQ(panel->ScrollBar()->value(), 75);
    (*rod)->click(); // the button opens and closes the panel
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MainWindowTest, BaseValueTakesOnlyAWholeFiniteNumber) {
    auto* panel = Window->findChild<BaseValuePanel*>();
    ASSERT_NE(panel, nullptr);
    panel->ShowOnTop();
    for (const char* text : {"abc", "", "1.5x", "inf", "nan"}) {
        panel->ValueField()->setText(text);
        ClickButton(panel, catalog::ApplyButton);
        EXPECT_TRUE(panel->isVisible()) << text;
        EXPECT_EQ(Window->BaseMultiplication(), 0) << text;
    }
    EXPECT_EQ(Messages.size(), 5u);
    panel->ValueField()->setText("1.25");
    ClickButton(panel, catalog::ApplyButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Window->BaseMultiplication(), 1.25);
}

// A modal window holds the run until it closes; then the run goes on.
TEST_F(MainWindowTest, ARunWaitsWhileAModalWindowIsOpen) {
    Window->Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Driver().Run.SimTime > 0; }, 3000));
    double atOpening = -1;
    double beforeClosing = -1;
    QTimer::singleShot(0, [&] {
        atOpening = Window->Driver().Run.SimTime;
        QTimer::singleShot(700, [&] {
            beforeClosing = Window->Driver().Run.SimTime;
            QApplication::activeModalWidget()->close();
        });
        Window->findChild<AboutDialog*>()->ShowAbout();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return beforeClosing >= 0; }, 3000));
    EXPECT_EQ(beforeClosing, atOpening);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Window->Driver().Run.SimTime > beforeClosing; }, 3000));
    Window->Stop();
}

// After a layout is loaded every display shows that lattice, not the last run's: the clock at
// 0, no ratio until one is measured, no power or detections before a generation, the
// temperature extremes of its cells; the plot is emptied.
TEST_F(MainWindowTest, LoadedLayoutIsShownInEveryDisplay) {
    Simulation other("");
    LatticeModel& layout = other.Model();
    layout.SetCellKind({3, 3}, CellType::Uranium);
    layout.SetCellTemperature({3, 3}, 500);
    layout.SetCellPopulation({3, 3}, true, 1234);
    layout.SetCellKind({3, 4}, CellType::Moderator);
    layout.SetCellTemperature({3, 4}, 60);
    const std::string path = Folder.File("hot.mnt");
    ASSERT_TRUE(SaveLayoutFile(path, layout));

    Model().SetCellKind({5, 5}, CellType::Source);
    Model().SetCellKind({5, 6}, CellType::Detector);
    Window->OpenPlot(PlotModeKind::TimeFunctions);
    Window->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->Driver().Run.SimTime >= 12; }, 5000));
    Window->Stop();
    ASSERT_FALSE(Window->Plots()->Series.PlotData.empty());
    ASSERT_NE(Window->Status()->Display(StatusStrip::DetectedFast)->text(), "0");

    Window->LoadLayoutFrom(QString::fromStdString(path));
    StatusStrip& strip = *Window->Status();
    EXPECT_EQ(strip.TimeDisplay()->text(), "       0.0 ms");
    EXPECT_EQ(strip.RatioDisplay()->text(), "");
    const std::pair<int, const char*> shown[] = {
        {StatusStrip::FastNeutrons, "1234"},      {StatusStrip::SlowNeutrons, "0"},
        {StatusStrip::ProducedPower, "0.000 MW"}, {StatusStrip::RemovedPower, "0.000 MW"},
        {StatusStrip::MaxUranium, "500"},         {StatusStrip::MinUranium, "500"},
        {StatusStrip::MaxModerator, "60"},        {StatusStrip::MaxSteam, "0 %"},
        {StatusStrip::DetectedFast, "0"},         {StatusStrip::DetectedSlow, "0"},
    };
    for (const auto& [display, text] : shown)
        EXPECT_EQ(strip.Display(display)->text(), text) << display;
    EXPECT_TRUE(Window->Plots()->Series.PlotData.empty());
    // Continuing runs the loaded lattice from its own time 0.
    Window->OneStep();
    EXPECT_EQ(strip.TimeDisplay()->text(), "       0.2 ms");
}

// An open rod panel shows the rod wherever it was moved from: the critical-rod search, a
// loaded layout, an undo, a parameter file loaded in the editor (even if the editor is then
// cancelled, which keeps the file's values, as the strip's fuel names show).
TEST_F(MainWindowTest, RodPanelFollowsEveryChangeOfTheRod) {
    auto* panel = Window->findChild<RodPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->ShowOnTop();
    const auto shows = [&](int position) {
        return panel->ScrollBar()->value() == position &&
               panel->PositionField()->text() == QString::number(position) &&
               Window->Status()->RodState()->text().contains(QString::number(position));
    };
    emit Window->findChild<CriticalRodDialog*>()->RodPositionChosen(37);
    EXPECT_TRUE(shows(37));

    Simulation other("");
    other.Model().Parameters.SetRodPosition(55);
    const std::string layoutPath = Folder.File("rod55.mnt");
    ASSERT_TRUE(SaveLayoutFile(layoutPath, other.Model()));
    Window->LoadLayoutFrom(QString::fromStdString(layoutPath));
    EXPECT_TRUE(shows(55));
    Window->EditHistory()->UndoAction()->trigger();
    EXPECT_TRUE(shows(37));

    PhysicsParameters parameters = Model().Parameters;
    parameters.SetRodPosition(20);
    parameters.Set.EnrichmentIndex = 2;
    const std::string parameterPath = Folder.File("rod20.prb");
    ASSERT_TRUE(SaveParameterFile(parameterPath, parameters.Set));
    QTimer::singleShot(0, [&] {
        Window->Editor()->LoadFrom(QString::fromStdString(parameterPath));
        Window->Editor()->reject();
    });
    Window->OpenParameterEditor();
    EXPECT_TRUE(shows(20));
    const auto names = Window->Status()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](QLabel* label) {
        return label->text() == Text(catalog::Enrichment100Percent);
    }));
}

// The cell under the pointer has all four sides red, whatever its neighbours drew.
TEST_F(MainWindowTest, HoveredCellHasAFullRedOutline) {
    QTest::mouseMove(&Lattice(), Centre(5, 6));
    const QImage image = Lattice().grab().toImage();
    const int left = 6 * 20, top = 5 * 20, right = left + 20, bottom = top + 20;
    const QColor red(255, 0, 0);
    EXPECT_EQ(image.pixelColor(left + 10, top), red);
    EXPECT_EQ(image.pixelColor(left, top + 10), red);
    EXPECT_EQ(image.pixelColor(right, top + 10), red);
    EXPECT_EQ(image.pixelColor(left + 10, bottom), red);
}

// The window does not change size by itself; enlarged, the lattice takes the room; it cannot
// be made smaller than what it shows.
TEST_F(MainWindowTest, WindowKeepsItsSizeAndItsPartsTheirPlaces) {
    QApplication::processEvents();
    const QSize size = Window->size();
    const auto place = [this](QWidget* widget) { return widget->mapTo(Window.get(), QPoint()); };
    Window->OneStep();
    QApplication::processEvents();
    EXPECT_EQ(Window->size(), size);
    const QPoint time = place(Window->Status()->TimeDisplay());
    for (int page : {1, 2, 3, 4, 0}) {
        Window->Status()->StatisticsTabs()->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_EQ(place(Window->Status()->TimeDisplay()), time) << "page " << page;
        EXPECT_EQ(Window->size(), size) << "page " << page;
    }

    const int stripHeight = Window->Status()->height();
    Window->resize(size + QSize(200, 150));
    QApplication::processEvents();
    EXPECT_EQ(Window->Status()->height(), stripHeight);
    const QWidget* host = Lattice().parentWidget();
    EXPECT_GE(host->width(), size.width() - 300);
    // Centred in the room the colour key leaves at the right, shown or not.
    const int room = Window->findChild<ColourKey*>()->x();
    EXPECT_NEAR(Lattice().x(), room - Lattice().x() - Lattice().width(), 1);
    EXPECT_NEAR(Lattice().y(), host->height() - Lattice().y() - Lattice().height(), 1);
    EXPECT_GE(host->height(), 370 + 150 - 5);

    Window->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(Window->width(), size.width());
    EXPECT_GE(Window->height(), size.height());
    // Nothing overlaps the strip: the lattice area ends above it.
    EXPECT_LE(place(&Lattice()).y() + Lattice().height(), place(Window->Status()).y());
}

TEST(LayoutDialogs, FiltersShowEachPatternOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"Layouts (*.mnt)|*.mnt|All files (*.*)|*.*", "Layouts (*.mnt);;All files (*)"},
        {"Elrendezés|*.mnt|Minden fájl|*.*", "Elrendezés (*.mnt);;Minden fájl (*)"},
        {"Layouts|*.mnt", "Layouts (*.mnt)"},
    };
    for (const auto& [catalogue, expected] : cases)
        EXPECT_EQ(DialogFilter(QString::fromUtf8(catalogue)), QString::fromUtf8(expected))
            << catalogue;
}

// The layout dialogs start in the folder of the layout last saved or loaded, in the next
// program run too; never among the examples, which an installed copy cannot write; else in the
// documents folder.
TEST_F(MainWindowTest, LayoutDialogsStartInTheFolderLastUsedElseTheDocuments) {
    const DocumentsFolder documents;
    // With the examples beside the program, as the build and an installed copy have them.
    Startup.ProgramDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    Open();
    TempFolder lessons("lessons");
    TempFolder other("other");
    const QString lessonsPath = QString::fromStdString(lessons.Path().string());
    const QString otherPath = QString::fromStdString(other.Path().string());
    const QString saved = QString::fromStdString(lessons.File("a.mnt"));
    const QString loaded = QString::fromStdString(other.File("b.mnt"));
    // Runs File > Save or File > Load, answers its dialog with a path (an empty one cancels)
    // and gives the folder the dialog started in.
    const auto startOf = [this](int menuItem, const QString& answer) {
        QString started;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!name || !started.isNull())
                return;
            started = dialog->directory().absolutePath();
            if (answer.isEmpty())
                return dialog->reject();
            name->setText(answer);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        answerer.start(20);
        Menu(menuItem)->trigger();
        return started;
    };

    EXPECT_EQ(startOf(catalog::SaveLayoutMenu, saved), documents.Path());
    ASSERT_TRUE(QFileInfo::exists(saved));
    Window->LoadLayoutFrom(QString::fromStdString(Startup.ProgramDir + "examples/pile.mnt"));
    EXPECT_EQ(startOf(catalog::SaveLayoutMenu, ""), lessonsPath);
    std::filesystem::copy_file(saved.toStdString(), loaded.toStdString());
    EXPECT_EQ(startOf(catalog::LoadLayoutMenu, loaded), lessonsPath);
    EXPECT_EQ(Sim().SaveLayout(), ReadBytes(loaded.toStdString()));

    Open(); // the next program run
    EXPECT_EQ(startOf(catalog::SaveLayoutMenu, ""), otherPath);
    std::filesystem::remove_all(other.Path());
    EXPECT_EQ(startOf(catalog::LoadLayoutMenu, ""), documents.Path());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(MainWindowTest, ClosingErasesTheHistory) {
    Window->Start();
    Window->Stop();
    EXPECT_TRUE(std::filesystem::exists(Startup.HistoryFileName));
    Window->close();
    EXPECT_FALSE(std::filesystem::exists(Startup.HistoryFileName));
}

// The description is read in the catalogue's language: lang/hu/ beside the Hungarian catalogue.
TEST_F(MainWindowTest, TheDescriptionIsInTheCataloguesLanguage) {
    Startup.ProgramDir = std::string(LATTISIM_DATA_DIR) + "/";
    Open();
    EXPECT_EQ(Window->findChild<DescriptionDialog*>()->FilePath(),
              Startup.ProgramDir + DescriptionFileName);
    Startup.LanguageDir = Startup.ProgramDir + "lang/hu/";
    Open();
    EXPECT_EQ(Window->findChild<DescriptionDialog*>()->FilePath(),
              Startup.LanguageDir + DescriptionFileName);
}

// A parameter file named on the command line is loaded as the editor's Load loads it: the set
// and what the window shows of it change, and a damaged file leaves the set and says why.
TEST_F(MainWindowTest, LoadsAParameterFileWithoutTheEditor) {
    std::vector<QString> editorMessages;
    Window->Editor()->ShowMessage = [&](QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
        editorMessages.push_back(text);
        return QMessageBox::Ok;
    };
    PhysicsParameters other = Model().Parameters;
    other.SetRodPosition(40);
    ASSERT_EQ(other.CurrentRodPosition(), 40);
    const std::string path = Folder.File("rod in.prb");
    ASSERT_TRUE(SaveParameterFile(path, other.Set));
    Window->LoadParametersFrom(QString::fromStdString(path));
    EXPECT_TRUE(editorMessages.empty());
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Model().Parameters.Set, other.Set);
    EXPECT_TRUE(Window->Status()->RodState()->text().contains("40"))
        << Window->Status()->RodState()->text().toStdString();
    EXPECT_FALSE(Window->Editor()->isVisible());

    const std::string damaged = Folder.File("damaged.prb");
    WriteBytes(damaged, Bytes(10, 0));
    Window->LoadParametersFrom(QString::fromStdString(damaged));
    ASSERT_EQ(editorMessages.size(), 1u);
    EXPECT_TRUE(editorMessages[0].contains("damaged.prb")) << editorMessages[0].toStdString();
    EXPECT_EQ(Model().Parameters.Set, other.Set);
}

} // namespace
} // namespace lattisim
