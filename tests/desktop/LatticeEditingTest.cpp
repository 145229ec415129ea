// Editing the lattice in the main window: undo and redo, the rectangle fill, Clear lattice and
// the question before unsaved edits are lost, driven headless through the real widgets.

#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "desktop/DisplayColours.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/LatticeUndo.h"
#include "desktop/mainwindow/LayoutMenus.h"
#include "desktop/mainwindow/MainWindow.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "lattice/ColourTable.h"
#include "lattice/LayoutFile.h"
#include "run/RunPoint.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace lattisim {
namespace {

using namespace test;

// A main window whose messages and file dialogs the test answers.
struct EditingWindow : MainWindowHarness {
    // What the next file dialogs are given: a path to accept, or an empty text to cancel.
    std::deque<QString> FileAnswers;
    QTimer FileDialogAnswerer;

    EditingWindow() {
        // The answer to the question before edits are lost; the question before a file is
        // overwritten gets Yes, every other message OK.
        Answer = QMessageBox::Cancel;
        Reply = [this](const QString& text) {
            if (text == Text(catalog::SaveChangesQuestion))
                return Answer;
            return text == Text(catalog::OverwriteQuestion) ? QMessageBox::Yes : QMessageBox::Ok;
        };
        // The examples are beside the programs, these tests too.
        Startup.ProgramDir = QCoreApplication::applicationDirPath().toStdString() + "/";
        Open();
        QObject::connect(&FileDialogAnswerer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || FileAnswers.empty())
                return;
            const QString path = FileAnswers.front();
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                // Typed into the name field, as a user would.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!name)
                    return;
                name->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
            FileAnswers.pop_front();
        });
        FileDialogAnswerer.start(20);
    }
    ~EditingWindow() override {
        // Whatever the test left unsaved is dropped.
        Answer = QMessageBox::Discard;
        Window->close();
        Window.reset();
    }

    LatticeUndo& History() { return *Window->EditHistory(); }
    // Steps done and not undone.
    int Steps() { return History().Stack().index(); }
    void Undo() { History().UndoAction()->trigger(); }
    void Redo() { History().RedoAction()->trigger(); }
    // A click on a cell with a material: one step.
    void PaintWithAClick(int row, int col, CellType kind) {
        Window->SetPaintKind(kind);
        QTest::mouseClick(&Lattice(), Qt::LeftButton, {}, Centre(row, col));
    }
    // The cells in use as the layout file stores them, the red outline apart: it follows the
    // pointer, not the edits.
    std::vector<Cell> Cells() {
        std::vector<Cell> cells;
        for (int r = 0; r < Model().RowCount; ++r)
            for (int c = 0; c < Model().ColCount; ++c) {
                cells.push_back(Model().CoreLattice[r][c]);
                cells.back().BorderColor = 0;
            }
        return cells;
    }
    // A layout file unlike the start-up lattice: larger cells, feedback off, its own physics.
    std::string OtherLayout() {
        Simulation other("");
        LatticeModel& model = other.Model();
        model.ResizeLattice(30);
        model.SetCellKind({2, 3}, CellType::Moderator);
        model.SetCellPopulation({2, 3}, true, 640);
        model.TemperatureFeedback = false;
        model.Parameters.Set.CoolingFactor *= 3;
        const std::string path = Folder.File("other.mnt");
        EXPECT_TRUE(SaveLayoutFile(path, model));
        return path;
    }
};

struct LatticeEditingTest : ::testing::Test, EditingWindow {};

TEST_F(LatticeEditingTest, EditMenuFollowsFileWithItsShortcuts) {
    QStringList menus;
    for (QAction* action : Window->menuBar()->actions())
        menus << action->text();
    const int file = menus.indexOf(Text(catalog::FileMenu));
    EXPECT_EQ(menus.value(file + 1), Text(catalog::EditMenu));
    EXPECT_EQ(menus.value(file + 2), Text(catalog::RunMenu));
    EXPECT_EQ(menus.value(file + 3), Text(catalog::PlotsMenu));
    EXPECT_EQ(History().UndoAction()->text(), Text(catalog::UndoMenu));
    EXPECT_EQ(History().UndoAction()->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(History().RedoAction()->text(), Text(catalog::RedoMenu));
    EXPECT_EQ(History().RedoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_GE(History().Stack().undoLimit(), 100);
}

// A press, a drag over three cells and the release are one step; undo and redo give back the
// cells exactly, also through the keys.
TEST_F(LatticeEditingTest, AGestureIsOneStepThatUndoAndRedoTakeBackAndForth) {
    PaintWithAClick(8, 8, CellType::Moderator);
    const auto before = Cells();
    Window->SetPaintKind(CellType::Uranium);
    QTest::mousePress(&Lattice(), Qt::LeftButton, {}, Centre(3, 4));
    QTest::mouseMove(&Lattice(), Centre(3, 5));
    QTest::mouseMove(&Lattice(), Centre(4, 5));
    QTest::mouseRelease(&Lattice(), Qt::LeftButton, {}, Centre(4, 5));
    const auto after = Cells();
    ASSERT_EQ(Steps(), 2);
    for (const CellPos pos : {CellPos{3, 4}, CellPos{3, 5}, CellPos{4, 5}})
        EXPECT_EQ(Model().CellKind(pos), CellType::Uranium);

    Undo();
    EXPECT_EQ(Cells(), before);
    Redo();
    EXPECT_EQ(Cells(), after);

    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    const struct {
        Qt::KeyboardModifiers Modifiers;
        Qt::Key Key;
        const std::vector<Cell>& Expected;
    } keys[] = {
        {Qt::ControlModifier, Qt::Key_Z, before},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, after},
        {Qt::ControlModifier, Qt::Key_Z, before},
        {Qt::ControlModifier, Qt::Key_Y, after},
    };
    for (const auto& key : keys) {
        QTest::keyClick(Window.get(), key.Key, key.Modifiers);
        EXPECT_EQ(Cells(), key.Expected)
            << QKeySequence(key.Key | key.Modifiers).toString().toStdString();
    }
}

// Shift and a drag outline the rectangle between the press and the pointer; the release fills
// it, in one step, whichever way the drag went.
TEST_F(LatticeEditingTest, ShiftDragFillsTheRectangleItOutlines) {
    struct Case {
        const char* Name;
        CellPos Press;
        CellPos Release;
    };
    for (const Case& c :
         {Case{"down and right", {2, 3}, {5, 7}}, Case{"up and left", {5, 7}, {2, 3}},
          Case{"down and left", {2, 7}, {5, 3}}}) {
        SCOPED_TRACE(c.Name);
        const auto before = Cells();
        const int steps = Steps();
        Window->SetPaintKind(CellType::Absorber);
        QTest::mousePress(&Lattice(), Qt::LeftButton, Qt::ShiftModifier,
                          Centre(c.Press.Row, c.Press.Col));
        QTest::mouseMove(&Lattice(), Centre(4, 5));
        QTest::mouseMove(&Lattice(), Centre(c.Release.Row, c.Release.Col));
        // The outline of rows 2..5 and columns 3..7 is drawn; nothing is filled yet.
        const QImage dragging = Lattice().grab().toImage();
        const int left = 3 * 20, top = 2 * 20, right = 8 * 20, bottom = 6 * 20;
        for (const QPoint edge : {QPoint(left + 1, top + 30), QPoint(right - 1, top + 30),
                                  QPoint(left + 50, top + 1), QPoint(left + 50, bottom - 1)})
            EXPECT_EQ(dragging.pixelColor(edge), ToQColor(RectangleMarkColour))
                << edge.x() << "," << edge.y();
        EXPECT_NE(dragging.pixelColor(left - 5, top + 30), ToQColor(RectangleMarkColour));
        EXPECT_EQ(Cells(), before);

        QTest::mouseRelease(&Lattice(), Qt::LeftButton, Qt::ShiftModifier,
                            Centre(c.Release.Row, c.Release.Col));
        EXPECT_EQ(Steps(), steps + 1);
        for (int r = 0; r < Model().RowCount; ++r)
            for (int col = 0; col < Model().ColCount; ++col) {
                const bool inside = r >= 2 && r <= 5 && col >= 3 && col <= 7;
                ASSERT_EQ(Model().CellKind({r, col}), inside ? CellType::Absorber : CellType::Empty)
                    << r << "," << col;
            }
        EXPECT_NE(Lattice().grab().toImage().pixelColor(left + 1, top + 30), ToQColor(RectangleMarkColour));
        Undo();
        EXPECT_EQ(Cells(), before);
    }
}

TEST(RectangleMark, NoMaterialIsFilledWithItsColour) {
    const auto model = StartupLattice();
    for (int kind = 0; kind < CellTypeCount; ++kind)
        for (int i = 0; i < ColourRampLength; ++i)
            ASSERT_NE(CellColourTable()[kind][i], RectangleMarkColour)
                << kind << " " << i;
}

TEST_F(LatticeEditingTest, ClearLatticeEmptiesEveryCellInOneStepThatUndoTakesBack) {
    Window->ApplyCellSize("30", false);
    PaintWithAClick(2, 2, CellType::Source);
    Model().SetCellPopulation({3, 3}, true, 99);
    Window->OneStep();
    ASSERT_NE(Window->Status()->Display(StatusStrip::FastNeutrons)->text(), "0");
    const auto before = Sim().SaveLayout();
    const int steps = Steps();
    Menu(catalog::ClearLatticeMenu)->trigger();
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Model().Pitch, 30);
    for (const Cell& cell : Cells()) {
        ASSERT_EQ(cell.Kind, CellType::Empty);
        ASSERT_EQ(cell.Temperature, CoolantTemperature);
        ASSERT_EQ(cell.FastCount + cell.SlowCount, 0);
    }
    EXPECT_EQ(Window->Status()->Display(StatusStrip::FastNeutrons)->text(), "0");
    Undo();
    EXPECT_EQ(Sim().SaveLayout(), before);
}

// Undoing a load gives back the lattice, its size and the physics from before; the displays
// and the lattice's size on screen follow.
TEST_F(LatticeEditingTest, UndoingALoadRestoresTheLatticeBeforeAndItsParameters) {
    PaintWithAClick(6, 6, CellType::Uranium);
    const auto before = Sim().SaveLayout();
    const double cooling = Model().Parameters.Set.CoolingFactor;
    const QSize size = Lattice().size();
    Window->LoadLayoutFrom(QString::fromStdString(OtherLayout()));
    const auto loaded = Sim().SaveLayout();
    ASSERT_EQ(Model().Pitch, 30);
    EXPECT_FALSE(History().HasUnsavedEdits());

    Undo();
    EXPECT_EQ(Sim().SaveLayout(), before);
    EXPECT_EQ(Model().Parameters.Set.CoolingFactor, cooling);
    EXPECT_EQ(Lattice().size(), size);
    EXPECT_EQ(Window->Status()->FeedbackState()->text(), Text(catalog::FeedbackOn));
    EXPECT_TRUE(History().HasUnsavedEdits());
    Redo();
    EXPECT_EQ(Sim().SaveLayout(), loaded);
    EXPECT_EQ(Window->Status()->FeedbackState()->text(), Text(catalog::FeedbackOff));
    EXPECT_FALSE(History().HasUnsavedEdits());
}

// The stack keeps the latest hundred steps and more: undoing them all leaves the steps before.
TEST_F(LatticeEditingTest, AtLeastAHundredStepsAreKept) {
    const int kept = History().Stack().undoLimit();
    ASSERT_GE(kept, 100);
    const int total = kept + 5;
    for (int i = 0; i < total; ++i)
        PaintWithAClick(i / 20, i % 20, i % 2 ? CellType::Uranium : CellType::Moderator);
    EXPECT_EQ(History().Stack().count(), kept);
    while (History().UndoAction()->isEnabled())
        Undo();
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(Model().CellKind({i / 20, i % 20}) != CellType::Empty, i < 5) << i;
}

// While a run goes on, and in the middle of a gesture, nothing is undone.
TEST_F(LatticeEditingTest, UndoWaitsForTheEndOfARunAndOfAGesture) {
    PaintWithAClick(3, 3, CellType::Uranium);
    Window->Start();
    EXPECT_FALSE(History().UndoAction()->isEnabled());
    Undo();
    EXPECT_EQ(Model().CellKind({3, 3}), CellType::Uranium);
    Window->Stop();
    ASSERT_TRUE(History().UndoAction()->isEnabled());

    QTest::mousePress(&Lattice(), Qt::LeftButton, {}, Centre(5, 5));
    Undo();
    EXPECT_EQ(Model().CellKind({3, 3}), CellType::Uranium);
    QTest::mouseRelease(&Lattice(), Qt::LeftButton, {}, Centre(5, 5));
    Undo(); // the gesture
    Undo(); // the run
    EXPECT_EQ(Model().CellKind({3, 3}), CellType::Uranium);
    Undo(); // the paint
    EXPECT_EQ(Model().CellKind({3, 3}), CellType::Empty);
    EXPECT_EQ(Model().CellKind({5, 5}), CellType::Empty);
}

// Everything a step may change: both arrays (the red outline apart: it follows the pointer),
// the size, where the run stands (clock, failure, statistics, ratio estimator) and the history.
struct WholeState {
    std::unique_ptr<LatticeArray> Core;
    std::unique_ptr<LatticeArray> Next;
    LatticeGeometry Geometry;
    RunPoint Point;
    std::vector<HistoryRecord> History;
};

WholeState StateOf(Simulation& sim) {
    WholeState state{std::make_unique<LatticeArray>(sim.Model().CoreLattice),
                     std::make_unique<LatticeArray>(sim.Model().NextLattice),
                     LatticeGeometry::Of(sim.Model()),
                     RunPoint::Of(sim.Driver(), &sim.History()),
                     {}};
    for (LatticeArray* lattice : {state.Core.get(), state.Next.get()})
        for (auto& row : *lattice)
            for (Cell& cell : row)
                cell.BorderColor = 0;
    // No file yet counts as no record.
    (void)sim.History().ReadAll(state.History);
    return state;
}

::testing::AssertionResult SameState(const WholeState& a, const WholeState& b) {
    if (*a.Core != *b.Core || *a.Next != *b.Next)
        return ::testing::AssertionFailure() << "the cells differ";
    if (!(a.Geometry == b.Geometry))
        return ::testing::AssertionFailure() << "the size differs";
    if (!(a.Point.Run == b.Point.Run))
        return ::testing::AssertionFailure()
               << "the clock differs: " << a.Point.Run.SimTime << " " << b.Point.Run.SimTime;
    if (!(a.Point == b.Point))
        return ::testing::AssertionFailure() << "the statistics or the ratio differ";
    if (a.History != b.History)
        return ::testing::AssertionFailure()
               << "the history differs: " << a.History.size() << " " << b.History.size();
    return ::testing::AssertionSuccess();
}

// Every step (edits, a new size, runs from Start, Continue and One step, a load) is undone back
// to the start-up lattice and redone forward again, each time to exactly the state it was seen
// in. A run is one step named after the time it reached.
TEST_F(LatticeEditingTest, UndoAndRedoWalkEveryStepRunsIncludedThroughExactStates) {
    const auto runFor = [this](bool fromStart) {
        const double from = fromStart ? 0 : Window->Driver().Run.SimTime;
        fromStart ? Window->Start() : QTest::mouseClick(Window->ContinueButton(), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Window->Driver().Run.SimTime >= from + 4; }, 5000));
        Window->Stop();
        EXPECT_EQ(History().UndoAction()->text(),
                  Text(catalog::UndoNamedMenu)
                      .arg(Text(catalog::RunStepName)
                               .arg(QString::number(Window->Driver().Run.SimTime, 'f', 1))));
    };
    std::vector<WholeState> seen;
    seen.push_back(StateOf(Sim()));
    const std::function<void()> steps[] = {
        [&] { PaintWithAClick(2, 2, CellType::Source); },
        [&] { PaintWithAClick(3, 3, CellType::Uranium); },
        [&] { PaintWithAClick(3, 4, CellType::Moderator); },
        [&] { runFor(true); },
        [&] { Window->ApplyCellSize("30", false); },
        [&] { PaintWithAClick(4, 4, CellType::Uranium); },
        [&] { Window->OneStep(); },
        [&] { Window->OneStep(); },
        [&] { runFor(false); },
        [&] { Window->LoadLayoutFrom(QString::fromStdString(OtherLayout())); },
        [&] { runFor(true); },
    };
    for (const auto& step : steps) {
        const int before = Steps();
        step();
        ASSERT_EQ(Steps(), before + 1) << seen.size();
        seen.push_back(StateOf(Sim()));
    }
    for (std::size_t i = seen.size() - 1; i-- > 0;) {
        Undo();
        ASSERT_TRUE(SameState(StateOf(Sim()), seen[i])) << "undone back to " << i;
    }
    EXPECT_FALSE(History().UndoAction()->isEnabled());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        Redo();
        ASSERT_TRUE(SameState(StateOf(Sim()), seen[i])) << "redone to " << i;
    }
    // The displays follow: the clock shows where the last run stopped.
    EXPECT_EQ(Window->Status()->TimeDisplay()->text().trimmed(),
              QString::number(Window->Driver().Run.SimTime, 'f', 1) + " ms");
}

// Painting while a run goes on is part of the run's step: undoing the run takes it back too,
// and the lattice returns exactly to the state before the run.
TEST_F(LatticeEditingTest, EditsDuringARunBelongToItsStep) {
    PaintWithAClick(2, 2, CellType::Source);
    const WholeState before = StateOf(Sim());
    const int steps = Steps();
    Window->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->Driver().Run.SimTime >= 2; }, 5000));
    PaintWithAClick(6, 6, CellType::Uranium);
    Window->Stop();
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    EXPECT_TRUE(SameState(StateOf(Sim()), before));
    EXPECT_EQ(Model().CellKind({6, 6}), CellType::Empty);
}

// A run alone changes the populations, not the layout the user drew: it leaves nothing unsaved,
// however many runs pass the undo limit; painting while it goes on does, at once; and what was
// saved is known by the layout itself, not by where it stands in the undo history.
TEST_F(LatticeEditingTest, UnsavedEditsFollowTheLayoutNotTheRuns) {
    Window->LoadLayoutFrom(QString::fromStdString(OtherLayout()));
    ASSERT_FALSE(History().HasUnsavedEdits());
    for (int i = 0; i < History().Stack().undoLimit() + 2; ++i)
        Window->OneStep();
    EXPECT_FALSE(History().HasUnsavedEdits());
    Undo();
    Window->OneStep(); // the step undone is dropped from the history
    EXPECT_FALSE(History().HasUnsavedEdits());

    Window->Start();
    PaintWithAClick(1, 1, CellType::Uranium);
    EXPECT_TRUE(History().HasUnsavedEdits()); // closing now would ask
    Window->SaveLayoutTo(QString::fromStdString(Folder.File("saved.mnt")));
    Window->Stop();
    EXPECT_FALSE(History().HasUnsavedEdits());
    Undo(); // the run, with its paint: the lattice is no longer the saved one
    EXPECT_TRUE(History().HasUnsavedEdits());
    Redo();
    EXPECT_FALSE(History().HasUnsavedEdits());
}

// A load during a run ends the run as its own step and starts the loaded layout's run afresh
// with its history open and empty; a new cell size shows in the displays at once.
TEST_F(LatticeEditingTest, LoadDuringARunEndsItAndANewSizeShowsAtOnce) {
    PaintWithAClick(2, 2, CellType::Source);
    Window->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->Driver().Run.SimTime >= 4; }, 5000));
    const int steps = Steps();
    Window->LoadLayoutFrom(QString::fromStdString(OtherLayout()));
    EXPECT_FALSE(Window->Pacer().Running);
    EXPECT_EQ(Steps(), steps + 2); // the run, then the load
    EXPECT_EQ(Window->Driver().Run.SimTime, 0);
    EXPECT_EQ(Sim().History().RecordCount(), 0u);
    Window->OneStep();
    Window->ApplyCellSize("40", true);
    EXPECT_EQ(Window->Status()->Display(StatusStrip::FastNeutrons)->text(), "0");
}

// Closing the window and loading a layout ask first when the lattice was edited since it was
// last saved or loaded; Save goes through the save dialog, and a save that does not happen
// loses nothing.
TEST(LatticeEditing, UnsavedEditsAreNotLostSilently) {
    enum Action { Close, Load };
    enum Edits { Clean, Edited, UndoneBack };
    // The save dialog's answer: a file in the test's folder, a read-only one the save refuses,
    // or no file (Cancel).
    enum SaveTarget { NoFile, NewFile, ReadOnlyFile };
    struct Case {
        const char* Name;
        Action Command;
        Edits State;
        QMessageBox::StandardButton Reply;
        SaveTarget SaveAs;
        bool Asked;
        bool Saved;
        bool GoesOn; // the window closed, or the other layout loaded
    };
    const Case cases[] = {
        {"close, clean", Close, Clean, QMessageBox::Cancel, NoFile, false, false, true},
        {"close, undone back", Close, UndoneBack, QMessageBox::Cancel, NoFile, false, false, true},
        {"close, Cancel", Close, Edited, QMessageBox::Cancel, NoFile, true, false, false},
        {"close, Discard", Close, Edited, QMessageBox::Discard, NoFile, true, false, true},
        {"close, Save", Close, Edited, QMessageBox::Save, NewFile, true, true, true},
        {"close, Save cancelled", Close, Edited, QMessageBox::Save, NoFile, true, false, false},
        {"close, Save failed", Close, Edited, QMessageBox::Save, ReadOnlyFile, true, false, false},
        {"load, clean", Load, Clean, QMessageBox::Cancel, NoFile, false, false, true},
        {"load, Cancel", Load, Edited, QMessageBox::Cancel, NoFile, true, false, false},
        {"load, Discard", Load, Edited, QMessageBox::Discard, NoFile, true, false, true},
        {"load, Save", Load, Edited, QMessageBox::Save, NewFile, true, true, true},
        {"load, Save cancelled", Load, Edited, QMessageBox::Save, NoFile, true, false, false},
        {"load, Save failed", Load, Edited, QMessageBox::Save, ReadOnlyFile, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditingWindow f;
        const std::string other = f.OtherLayout();
        if (c.State != Clean)
            f.PaintWithAClick(4, 4, CellType::Detector);
        if (c.State == UndoneBack)
            f.Undo();
        const auto edited = f.Sim().SaveLayout();
        f.Answer = c.Reply;
        const std::string saveAs = f.Folder.File("saved.mnt");
        if (c.SaveAs == ReadOnlyFile) {
            WriteBytes(saveAs, {1, 2, 3});
            std::filesystem::permissions(saveAs, std::filesystem::perms::owner_read);
        }
        if (c.Reply == QMessageBox::Save)
            f.FileAnswers.push_back(c.SaveAs == NoFile ? "" : QString::fromStdString(saveAs));
        if (c.Command == Close) {
            f.Window->close();
            EXPECT_EQ(!f.Window->isVisible(), c.GoesOn);
        } else {
            if (c.GoesOn)
                f.FileAnswers.push_back(QString::fromStdString(other));
            f.Menu(catalog::LoadLayoutMenu)->trigger();
            EXPECT_EQ(f.Model().Pitch == 30, c.GoesOn);
            if (!c.GoesOn) {
                EXPECT_EQ(f.Sim().SaveLayout(), edited);
            }
        }
        EXPECT_TRUE(f.FileAnswers.empty());
        EXPECT_EQ(f.Messages.size() > 0 && f.Messages[0] == f.Text(catalog::SaveChangesQuestion),
                  c.Asked);
        EXPECT_EQ(std::filesystem::exists(saveAs) && ReadBytes(saveAs) == edited, c.Saved);
    }
}

// File > Examples replaces the lattice as File > Load does, so it asks first too.
TEST(LatticeEditing, AnExampleAsksBeforeEditsAreLost) {
    for (const auto reply : {QMessageBox::Cancel, QMessageBox::Discard}) {
        EditingWindow f;
        f.PaintWithAClick(4, 4, CellType::Detector);
        const auto edited = f.Sim().SaveLayout();
        f.Answer = reply;
        const QList<QAction*> examples =
            f.Window->findChild<LayoutMenus*>()->ExamplesMenu()->actions();
        ASSERT_FALSE(examples.isEmpty());
        examples.first()->trigger();
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0], f.Text(catalog::SaveChangesQuestion));
        EXPECT_EQ(f.Sim().SaveLayout() == edited, reply == QMessageBox::Cancel) << reply;
    }
}

} // namespace
} // namespace lattisim
