// The failure dialog, the description viewer and the About box, driven headless.

#include "TestFiles.h"
#include "support/CatalogEntries.h"
#include "support/ui/AboutDialog.h"
#include "support/ui/DescriptionDialog.h"
#include "support/ui/FailureDialog.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace lattisim {
namespace {

using namespace test;

struct Dialogs : ::testing::Test {
    // The catalogue is the shipped one from the data folder, so the expected texts come from the
    // same file the program uses.
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"};

    QString Text(int entry) { return QString::fromStdString(Texts.CatalogText(entry)); }
};

// Runs `action` once a modal exec has shown the dialog, or after two seconds in any case, so
// that a dialog that fails to show cannot hang the test.
void WhenShown(QDialog& dialog, std::function<void()> action) {
    // The timer has the dialog as its parent, so it is destroyed with the dialog even if it never
    // fires.
    auto* poll = new QTimer(&dialog);
    // The poll count lives in the mutable lambda. At 10 ms per poll, 200 polls give the two
    // seconds.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &dialog, action, polls = 0]() mutable {
        if (dialog.isVisible() || ++polls > 200) {
            // The timer stops before the action runs, so a slow action cannot be entered twice.
            // deleteLater is used because the timer is still inside its own timeout slot.
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start(10);
}

TEST_F(Dialogs, FailureDialogShowsTheCauseAndWhereAndWhen) {
    struct Case {
        std::int32_t Code;
        std::vector<int> Lines;
    } cases[] = {
        {FailureBoiledThrough, {catalog::FailureBoilingLine1, catalog::FailureBoilingLine2}},
        {FailureMelting, {catalog::FailureMeltingText}},
        {7, {}}, // a code the dialog does not know adds no text
    };
    // One dialog is reused for every case, so each Prepare must replace the text left by the
    // previous case.
    FailureDialog dialog(Texts);
    for (const Case& c : cases) {
        RunState run;
        run.FailureCode = c.Code;
        run.FailureRow = 3;
        run.FailureCol = 7;
        run.FailureTime = 12.4;
        dialog.Prepare(run);
        QStringList expected;
        for (int entry : c.Lines)
            expected << Text(entry);
        EXPECT_EQ(dialog.FailureText()->toPlainText(), expected.join('\n')) << c.Code;
        // An empty document still has one block, hence the max with 1 for the unknown code.
        EXPECT_EQ(dialog.FailureText()->document()->blockCount(), std::max<int>(1, c.Lines.size()));
        EXPECT_EQ(dialog.RowField()->text(), "3");
        EXPECT_EQ(dialog.ColumnField()->text(), "7");
        // The failure time 12.4 must appear exactly as "12.4".
        EXPECT_EQ(dialog.TimeField()->text(), "12.4");
    }
    EXPECT_EQ(dialog.windowTitle(), Text(catalog::FailureCaption));
    EXPECT_EQ(dialog.LeadLine()->text(), Text(catalog::FailureLeadLine));
    EXPECT_EQ(dialog.OkButton()->text(), Text(catalog::OkButton));
}

TEST_F(Dialogs, FailureDialogWithoutAFailureClosesAtOnce) {
    FailureDialog dialog(Texts);
    RunState run;
    // Should the dialog stay open, this watchdog presses OK and the result shows it.
    QTimer::singleShot(2000, &dialog, [&] { dialog.OkButton()->click(); });
    // A zero failure code means there is nothing to report, so ShowFailure returns Rejected
    // without waiting. The watchdog fires only if the dialog is left open.
    EXPECT_EQ(dialog.ShowFailure(run), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(run.FailureCode, 0);
}

TEST_F(Dialogs, OnlyOkAcknowledgesTheFailure) {
    FailureDialog dialog(Texts);
    RunState run;
    run.FailureCode = FailureBoiledThrough;

    // Escape rejects the dialog and must leave the failure code set, so the failure is not
    // acknowledged.
    WhenShown(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.ShowFailure(run), QDialog::Rejected);
    EXPECT_EQ(run.FailureCode, FailureBoiledThrough);

    WhenShown(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
    // Only OK accepts, and acceptance clears the failure code to 0.
    EXPECT_EQ(dialog.ShowFailure(run), QDialog::Accepted);
    EXPECT_EQ(run.FailureCode, 0);
}

// The runs of the viewer's document with their formats, as "text|bold|italic" per fragment.
QStringList Fragments(const QTextDocument& document) {
    QStringList fragments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            fragments << fragment.text() + (format.fontWeight() >= QFont::Bold ? "|b" : "") +
                             (format.fontItalic() ? "|i" : "");
        }
    return fragments;
}

// This repeats the description viewer's load test within this fixture: the initial text, the RTF
// decoding and formats, and keeping the text once the file is removed.
TEST_F(Dialogs, DescriptionLoadsTheFileAndKeepsItsTextWhileTheFileIsMissing) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    const std::string file = folder.File("Lattisim.rtf");

    EXPECT_FALSE(dialog.Prepare());
    EXPECT_EQ(dialog.Viewer()->toPlainText(), "RichEdit1");
    EXPECT_EQ(dialog.windowTitle(), Text(catalog::DescriptionMenu));
    EXPECT_EQ(dialog.OkButton()->text(), Text(catalog::DescriptionOkButton));

    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250 {\\b Bold} and {\\i F\\'f5} \\u369?\\par "
                            "Second}";
    WriteBytes(file, Bytes(rtf.begin(), rtf.end()));
    EXPECT_TRUE(dialog.Prepare());
    EXPECT_EQ(dialog.Viewer()->toPlainText(), QString::fromUtf8("Bold and F\u0151 \u0171\nSecond"));
    EXPECT_EQ(Fragments(*dialog.Viewer()->document()),
              QStringList({"Bold|b", " and ", QString::fromUtf8("F\u0151|i"),
                           QString::fromUtf8(" \u0171"), "Second"}));

    std::filesystem::remove(file);
    EXPECT_FALSE(dialog.Prepare());
    EXPECT_EQ(dialog.Viewer()->toPlainText(), QString::fromUtf8("Bold and F\u0151 \u0171\nSecond"));
}

TEST_F(Dialogs, DescriptionOkClosesTheViewer) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    WhenShown(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowDescription(), QDialog::Accepted);
}

// Left edge (panel width - text width) / 2 in the line's own font, truncated toward zero.
void ExpectCentred(const AboutDialog& dialog, AboutDialog::LineIndex index) {
    const QLabel* line = dialog.Line(index);
    // The width is measured with the label's own font, so a bold or italic title is measured as it
    // is drawn.
    const int width = QFontMetrics(line->font()).horizontalAdvance(line->text());
    const int panel = dialog.Panel()->width();
    // With a 200-pixel panel and 151-pixel text, the left edge is 49 / 2 = 24. With a 100-pixel
    // panel, -51 / 2 gives -25, because the division truncates toward zero.
    EXPECT_EQ(line->x(), (panel - width) / 2) << index;
    // Equally far from both edges, to the pixel the halving loses.
    EXPECT_LE(std::abs(line->x() - (panel - line->x() - width)), 1) << index;
}

TEST_F(Dialogs, AboutBoxCentresEveryLine) {
    AboutDialog dialog(Texts);
    dialog.Prepare();
    EXPECT_EQ(dialog.windowTitle(), Text(catalog::AboutCaption));
    EXPECT_EQ(dialog.Line(AboutDialog::TitleLine)->text(), Text(catalog::AboutTitle));
    EXPECT_EQ(dialog.Line(AboutDialog::TranslationLine)->text(), Text(catalog::AboutTranslation));
    EXPECT_EQ(dialog.OkButton()->text(), Text(catalog::OkButton));
    const QFont title = dialog.Line(AboutDialog::TitleLine)->font();
    // The title's font must be 19 pixels, bold and italic.
    EXPECT_EQ(title.pixelSize(), 19);
    EXPECT_TRUE(title.bold() && title.italic());
    for (auto line : {AboutDialog::TitleLine, AboutDialog::ModelLine1, AboutDialog::ModelLine2,
                      AboutDialog::ProgrammingLine, AboutDialog::TranslationLine}) {
        ExpectCentred(dialog, line);
        // The shipped texts all fit, so no line starts left of the panel.
        EXPECT_GE(dialog.Line(line)->x(), 0) << line;
    }
}

TEST_F(Dialogs, AboutTitleWiderThanThePanelReachesOutOnBothSides) {
    TempFolder folder("about");
    // This catalogue holds one long entry. The other lines fall back, as the "None" check at the
    // end shows.
    const std::string ini = "[General]\nS0402=Lattisim, the reactor core on a square lattice\n";
    WriteBytes(folder.File("Lattisim.ini"), Bytes(ini.begin(), ini.end()));
    Catalog texts(folder.File("Lattisim.ini"));
    AboutDialog dialog(texts);
    dialog.Prepare();
    ExpectCentred(dialog, AboutDialog::TitleLine);
    // An x below -20 means the title is more than about 40 pixels wider than the panel.
    EXPECT_LT(dialog.Line(AboutDialog::TitleLine)->x(), -20);

    // The blue title is drawn up to both edges of the panel, inside its one-pixel border.
    dialog.show();
    // The panel must be shown before grab, so the image holds the drawn title.
    const QImage panel = dialog.Panel()->grab().toImage();
    int leftmost = panel.width();
    int rightmost = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const QColor c = panel.pixelColor(x, y);
            // Only strongly blue pixels in the top 40 rows count, which picks out the title's ink.
            if (c.blue() > 200 && c.red() < 120 && c.green() < 120) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    // The blue reaches within 3 pixels of the left edge and of the right edge, so the text is
    // clipped at the border and not shifted inward.
    EXPECT_LE(leftmost, 3);
    EXPECT_GE(rightmost, panel.width() - 4);
    EXPECT_EQ(dialog.Line(AboutDialog::TranslationLine)->text(), "None");
}

} // namespace
} // namespace lattisim
