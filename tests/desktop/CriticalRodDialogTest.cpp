// Settings > Find critical rod position, driven headless in the real main window.

#include "desktop/dialogs/CriticalRodDialog.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "desktop/mainwindow/MainWindow.h"
#include "text/CatalogEntries.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lattisim {
namespace {

using namespace test;

// Drives the search through the real main window, in the same way a user would, by choosing the
// menu item.
struct CriticalRodDialogTest : MainWindowTest {
    void Load(const char* example) {
        Window->LoadLayoutFrom(QString(LATTISIM_EXAMPLES_DIR) + "/" + example);
        // Any message raised while loading means the layout failed to load.
        ASSERT_TRUE(Messages.empty()) << Messages.front().toStdString();
    }
    // Chooses the menu item and returns the dialog it opened.
    CriticalRodDialog* OpenSearch() {
        // The item is found by its catalogue text, so the test follows the shown menu.
        for (QAction* action : Window->findChildren<QAction*>())
            if (action->text() == Text(catalog::FindCriticalRodMenu)) {
                action->trigger();
                return Window->findChild<CriticalRodDialog*>();
            }
        // The test is failed, but null is returned so that the caller's ASSERT_NE stops it.
        ADD_FAILURE() << "no menu item";
        return nullptr;
    }
};

TEST_F(CriticalRodDialogTest, ShowsThePositionAndSetsTheRodThereOnRequest) {
    Load("pile.mnt");
    const std::vector<std::uint8_t> before = Sim().SaveLayout();
    // The same search, run directly on the model, gives the result the dialog should show. The
    // example must go critical with the rod inside.
    const std::optional<CriticalRodResult> expected = FindCriticalRodPosition(Model());
    ASSERT_TRUE(expected && expected->Outcome == Criticality::CriticalInside);

    CriticalRodDialog* dialog = OpenSearch();
    ASSERT_NE(dialog, nullptr);
    // The spy is connected before the wait, so it records every step the bar takes.
    QSignalSpy progress(dialog->Progress(), &QProgressBar::valueChanged);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Searching());
    EXPECT_TRUE(dialog->CancelButton()->isVisible());
    EXPECT_FALSE(dialog->SetRodButton()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Searching(); }, 60000));
    // Lets the updates the search has queued reach the dialog before it is checked.
    QCoreApplication::processEvents();

    // The bar moved while the search ran: the window kept handling events.
    const int maximum = dialog->Progress()->maximum();
    const bool sawMiddle = std::any_of(progress.begin(), progress.end(), [&](const auto& args) {
        const int value = args.at(0).toInt();
        return value > 0 && value < maximum;
    });
    EXPECT_TRUE(sawMiddle) << progress.size() << " progress steps";
    EXPECT_EQ(dialog->Progress()->value(), dialog->Progress()->maximum());
    // The position is shown with one decimal, for example 37.46 as 37.5.
    EXPECT_TRUE(dialog->ResultText()->text().contains(QString::number(expected->Position, 'f', 1)))
        << dialog->ResultText()->text().toStdString();
    EXPECT_FALSE(dialog->CancelButton()->isVisible());
    ASSERT_TRUE(dialog->SetRodButton()->isVisible());
    // nearbyint rounds halves to even in the default mode, so 37.5 gives 38 and 36.5 gives 36.
    const int whole = static_cast<int>(std::nearbyint(expected->Position));
    EXPECT_EQ(dialog->SetRodButton()->text(), Text(catalog::SetRodThereButton).arg(whole));
    // Nothing changed in the pile until the user asks.
    EXPECT_EQ(Sim().SaveLayout(), before);

    QTest::mouseClick(dialog->SetRodButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Both the stored setting and the rod's current position take the whole number.
    EXPECT_EQ(Model().Parameters.Set.RodPosition, whole);
    EXPECT_EQ(Model().Parameters.CurrentRodPosition(), whole);
}

TEST_F(CriticalRodDialogTest, CancelStopsTheSearchAndLeavesThePileAlone) {
    Load("pile.mnt");
    const std::vector<std::uint8_t> before = Sim().SaveLayout();
    // The cells are copied as well, so that a change to the lattice that the layout bytes might
    // not reveal is still caught.
    const LatticeArray cells = Model().CoreLattice;

    CriticalRodDialog* dialog = OpenSearch();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Searching());
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Searching(); }, 10000));
    // Nothing the stopped search left queued shows a result or brings the dialog back.
    EXPECT_FALSE(QTest::qWaitFor(
        [&] {
            // qWaitFor returns true as soon as any of these holds within 200 ms. Expecting false
            // means none of them ever happened.
            return dialog->isVisible() ||
                   dialog->ResultText()->text() != Text(catalog::CriticalSearchingText) ||
                   dialog->Progress()->value() >= dialog->Progress()->maximum();
        },
        200));

    // Checked again once the wait is over, so a late event cannot slip by.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ResultText()->text(), Text(catalog::CriticalSearchingText));
    EXPECT_LT(dialog->Progress()->value(), dialog->Progress()->maximum());
    EXPECT_EQ(Sim().SaveLayout(), before);
    EXPECT_EQ(Model().CoreLattice, cells);
}

TEST_F(CriticalRodDialogTest, PileThatCannotGoCriticalOffersNoRod) {
    Load("subcritical.mnt");
    const std::vector<std::uint8_t> before = Sim().SaveLayout();
    CriticalRodDialog* dialog = OpenSearch();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Searching(); }, 60000));
    QCoreApplication::processEvents();

    const QString text = dialog->ResultText()->text();
    // Only the catalogue text before its first full stop must match the start of the shown text.
    EXPECT_TRUE(text.startsWith(Text(catalog::SubcriticalRodOutText).section('.', 0, 0)))
        << text.toStdString();
    // A pile that cannot go critical offers no rod position, only Close.
    EXPECT_FALSE(dialog->SetRodButton()->isVisible());
    ASSERT_TRUE(dialog->CloseButton()->isVisible());
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Sim().SaveLayout(), before);
}

} // namespace
} // namespace lattisim
