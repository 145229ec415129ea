// The failure dialog, driven headless.

#include "desktop/dialogs/FailureDialog.h"
#include "DialogFixture.h"
#include "text/CatalogEntries.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

struct FailureDialogTest : DialogTest {};

// One dialog serves every case, so each Prepare must replace the previous case's text rather than
// add to it; code 7 checks that an unknown code leaves the text empty.
TEST_F(FailureDialogTest, ShowsTheCauseAndWhereAndWhen) {
    struct Case {
        std::int32_t Code;
        std::vector<int> Lines;
    } cases[] = {
        {FailureBoiledThrough, {catalog::FailureBoilingLine1, catalog::FailureBoilingLine2}},
        {FailureMelting, {catalog::FailureMeltingText}},
        {FailureOutOfRange, {catalog::FailureRangeText}},
        {7, {}}, // a code the dialog does not know adds no text
    };
    FailureDialog dialog(Texts);
    for (const Case& c : cases) {
        RunState run;
        run.FailureCode = c.Code;
        run.FailureRow = 3;
        run.FailureCol = 7;
        run.FailureTime = 130.800000000001; // the sum of 0.2 steps drifts
        dialog.Prepare(run);
        QStringList expected;
        for (int entry : c.Lines)
            expected << Text(entry);
        EXPECT_EQ(dialog.FailureText()->toPlainText(), expected.join('\n')) << c.Code;
        // An empty text document still holds one block, hence the minimum of 1; the two boiling
        // lines give two blocks.
        EXPECT_EQ(dialog.FailureText()->document()->blockCount(), std::max<int>(1, c.Lines.size()));
        EXPECT_EQ(dialog.RowField()->text(), "3");
        EXPECT_EQ(dialog.ColumnField()->text(), "7");
        // The drifted time is shown with one decimal, so 130.800000000001 reads "130.8 ms".
        EXPECT_EQ(dialog.TimeField()->text(), "130.8 ms");
        // The field must fit the widest time the check allows for, five digits and one decimal.
        EXPECT_GE(dialog.TimeField()->width(),
                  dialog.TimeField()->fontMetrics().horizontalAdvance("99999.9 ms"));
    }
    EXPECT_EQ(dialog.windowTitle(), Text(catalog::FailureCaption));
    EXPECT_EQ(dialog.LeadLine()->text(), Text(catalog::FailureLeadLine));
    EXPECT_EQ(dialog.OkButton()->text(), Text(catalog::OkButton));
}

TEST_F(FailureDialogTest, WithoutAFailureClosesAtOnce) {
    FailureDialog dialog(Texts);
    RunState run;
    // Should the dialog stay open, this watchdog presses OK and the result shows it.
    QTimer::singleShot(2000, &dialog, [&] { dialog.OkButton()->click(); });
    // A run with FailureCode 0 must return Rejected without ever showing, and must leave the code
    // at 0.
    EXPECT_EQ(dialog.ShowFailure(run), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(run.FailureCode, 0);
}

TEST_F(FailureDialogTest, OnlyOkAcknowledgesTheFailure) {
    FailureDialog dialog(Texts);
    RunState run;
    run.FailureCode = FailureBoiledThrough;

    // WhenShown is armed before each ShowFailure because the modal exec blocks until the dialog
    // closes; Escape rejects and keeps the failure code.
    WhenShown(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.ShowFailure(run), QDialog::Rejected);
    EXPECT_EQ(run.FailureCode, FailureBoiledThrough);

    // Only the OK click accepts, and that clears the run's failure code to 0.
    WhenShown(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowFailure(run), QDialog::Accepted);
    EXPECT_EQ(run.FailureCode, 0);
}

} // namespace
} // namespace lattisim
