// The keyboard shortcuts of the main window: each does its command and is shown in a menu.

#include "MainWindowFixture.h"
#include "desktop/dialogs/DescriptionDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace lattisim {
namespace {

using namespace test;

struct ShortcutsTest : MainWindowTest {
    ShortcutsTest() {
        Window->activateWindow();
        // A window shortcut reaches only the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    // The menu item, in any menu of the menu bar, that answers the keys.
    QAction* MenuItemFor(const QKeySequence& keys) {
        for (QMenu* menu : Window->menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->shortcuts().contains(keys))
                    return action;
        return nullptr;
    }
    // Presses the keys and reports the modal window they opened, closing it.
    QString ModalOpenedBy(const QKeySequence& keys) {
        // The window is active again after the last modal window closed.
        Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QString opened;
        // Looks for the modal window until one opens, however long it takes to build.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->metaObject()->className();
                poll.stop();
                modal->close();
            }
        });
        poll.start(20);
        QTest::keySequence(Window.get(), keys);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 3000))
            << keys.toString().toStdString();
        return opened;
    }
};

// Every shortcut is shown beside its item in a menu, and the menu item is the command.
TEST_F(ShortcutsTest, EachShortcutIsShownInAMenu) {
    struct Case {
        QKeySequence Keys;
        int Caption; // the item's catalogue text
    };
    const Case cases[] = {
        {QKeySequence(Qt::Key_Space), catalog::StartButton},
        {QKeySequence(Qt::Key_Right), catalog::OneStepButton},
        {QKeySequence(Qt::Key_Period), catalog::OneStepButton},
        {QKeySequence("Ctrl+S"), catalog::SaveLayoutMenu},
        {QKeySequence("Ctrl+O"), catalog::LoadLayoutMenu},
        {QKeySequence("F1"), catalog::DescriptionMenu},
        {QKeySequence("Ctrl+Z"), catalog::UndoMenu},
        {QKeySequence("Ctrl+Shift+Z"), catalog::RedoMenu},
        {QKeySequence("Ctrl+Y"), catalog::RedoMenu},
        {QKeySequence("1"), catalog::MaterialEmpty},
        {QKeySequence("2"), catalog::MaterialUranium},
        {QKeySequence("3"), catalog::MaterialModerator},
        {QKeySequence("4"), catalog::MaterialAbsorber},
        {QKeySequence("5"), catalog::MaterialSource},
        {QKeySequence("6"), catalog::MaterialDetector},
    };
    for (const Case& c : cases) {
        QAction* item = MenuItemFor(c.Keys);
        ASSERT_NE(item, nullptr) << c.Keys.toString().toStdString();
        EXPECT_EQ(item->text(), Text(c.Caption)) << c.Keys.toString().toStdString();
    }
}

// The space bar starts a run, stops it, and continues it where it stopped.
TEST_F(ShortcutsTest, SpaceStartsStopsAndContinues) {
    QTest::keyClick(Window.get(), Qt::Key_Space);
    EXPECT_TRUE(Window->Pacer().Running);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Driver().Run.SimTime > 0; }, 3000));
    QTest::keyClick(Window.get(), Qt::Key_Space);
    EXPECT_FALSE(Window->Pacer().Running);
    const double stoppedAt = Window->Driver().Run.SimTime;
    EXPECT_TRUE(Window->ContinueButton()->isVisible());
    EXPECT_EQ(MenuItemFor(QKeySequence(Qt::Key_Space))->text(), Text(catalog::ContinueButton));
    QTest::keyClick(Window.get(), Qt::Key_Space);
    EXPECT_TRUE(Window->Pacer().Running);
    // Continued, not started again from 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->Driver().Run.SimTime > stoppedAt; }, 3000));
    QTest::keyClick(Window.get(), Qt::Key_Space);
    EXPECT_FALSE(Window->Pacer().Running);
}

// The right arrow and the full stop run one generation each, and nothing while a run goes on.
TEST_F(ShortcutsTest, RightArrowAndFullStopRunOneStep) {
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Period}) {
        const double before = Window->Driver().Run.SimTime;
        QTest::keyClick(Window.get(), key);
        EXPECT_NEAR(Window->Driver().Run.SimTime - before, 0.2, 1e-9) << key;
    }
    Window->Start();
    Window->Pacer().Interval = 1'000'000; // no tick of its own during the test
    const double running = Window->Driver().Run.SimTime;
    QTest::keyClick(Window.get(), Qt::Key_Right);
    EXPECT_EQ(Window->Driver().Run.SimTime, running);
    Window->Stop();
}

// The keys 1 to 6 choose the materials in the palette's order, and the palette shows it.
TEST_F(ShortcutsTest, DigitsChooseTheMaterial) {
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};
    // From the last to the first, so that each key changes the choice.
    for (int kind = static_cast<int>(CellType::Detector); kind >= 0; --kind) {
        QTest::keyClick(Window.get(), digits[kind]);
        EXPECT_EQ(Sim().PaintKind(), static_cast<CellType>(kind));
        const auto buttons = Window->findChildren<QRadioButton*>();
        const auto checked = std::find_if(buttons.begin(), buttons.end(),
                                          [](QRadioButton* button) { return button->isChecked(); });
        ASSERT_NE(checked, buttons.end());
        EXPECT_EQ((*checked)->text(), Text(catalog::PaletteMaterialNames[kind]));
    }
}

// Keys that open a window of the program.
TEST_F(ShortcutsTest, KeysOpenTheirWindows) {
    struct Case {
        QKeySequence Keys;
        const char* Opened;
    };
    const Case cases[] = {
        {QKeySequence("Ctrl+S"), "QFileDialog"},
        {QKeySequence("Ctrl+O"), "QFileDialog"},
        {QKeySequence("F1"), "lattisim::DescriptionDialog"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModalOpenedBy(c.Keys), c.Opened) << c.Keys.toString().toStdString();
}

} // namespace
} // namespace lattisim
