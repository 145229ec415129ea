// The About box, driven headless.

#include "desktop/dialogs/AboutDialog.h"
#include "DialogFixture.h"
#include "TestFiles.h"
#include "text/CatalogEntries.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace lattisim {
namespace {

using namespace test;

// Tests the About dialog headless. Each test builds the dialog from a catalog and calls Prepare
// before reading any line, font or position. The first test uses the fixture's Texts and checks
// every line's text and that it is centred in the panel. The second writes a temporary ini whose
// long text makes the title wider than the panel, then shows the dialog and scans a grab of the
// panel to see the title drawn out to both edges.
struct AboutDialogTest : DialogTest {};

// Left edge (panel width - text width) / 2 in the line's own font, truncated toward zero.
void ExpectCentred(const AboutDialog& dialog, AboutDialog::LineIndex index) {
    const QLabel* line = dialog.Line(index);
    const int width = QFontMetrics(line->font()).horizontalAdvance(line->text());
    const int panel = dialog.Panel()->width();
    // For example, a panel of 300 and a text of 101 give x = 99, leaving 100 on the right, a
    // difference of 1.
    EXPECT_EQ(line->x(), (panel - width) / 2) << index;
    // Equally far from both edges, to the pixel the halving loses.
    EXPECT_LE(std::abs(line->x() - (panel - line->x() - width)), 1) << index;
}

TEST_F(AboutDialogTest, CentresEveryLine) {
    AboutDialog dialog(Texts);
    dialog.Prepare();
    EXPECT_EQ(dialog.windowTitle(), Text(catalog::AboutCaption));
    EXPECT_EQ(dialog.Line(AboutDialog::TitleLine)->text(), Text(catalog::AboutTitle));
    EXPECT_EQ(dialog.Line(AboutDialog::TranslationLine)->text(), Text(catalog::AboutTranslation));
    EXPECT_EQ(dialog.Line(AboutDialog::VersionLine)->text(),
              QString("Version ") + LATTISIM_PROJECT_VERSION);
    EXPECT_EQ(dialog.OkButton()->text(), Text(catalog::OkButton));
    const QFont title = dialog.Line(AboutDialog::TitleLine)->font();
    EXPECT_EQ(title.pixelSize(), 19);
    EXPECT_TRUE(title.bold() && title.italic());
    for (auto line :
         {AboutDialog::TitleLine, AboutDialog::ModelLine1, AboutDialog::ModelLine2,
          AboutDialog::ProgrammingLine, AboutDialog::TranslationLine, AboutDialog::VersionLine}) {
        ExpectCentred(dialog, line);
        // In this test every line fits, so none may start left of the panel.
        EXPECT_GE(dialog.Line(line)->x(), 0) << line;
    }
}

TEST_F(AboutDialogTest, TitleWiderThanThePanelReachesOutOnBothSides) {
    TempFolder folder("about");
    const std::string ini = "[General]\nS0402=Lattisim, the reactor core on a square lattice\n";
    WriteBytes(folder.File("Lattisim.ini"), Bytes(ini.begin(), ini.end()));
    Catalog texts(folder.File("Lattisim.ini"));
    AboutDialog dialog(texts);
    dialog.Prepare();
    ExpectCentred(dialog, AboutDialog::TitleLine);
    // A left edge below -20 means the title is more than 40 pixels wider than the panel.
    EXPECT_LT(dialog.Line(AboutDialog::TitleLine)->x(), -20);

    // The blue title is drawn up to both edges of the panel, inside its one-pixel border.
    dialog.show();
    // The dialog is shown before the grab so the panel is rendered at its laid-out size.
    const QImage panel = dialog.Panel()->grab().toImage();
    int leftmost = panel.width();
    int rightmost = -1;
    // Only the top 40 rows are scanned, where the title sits.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const QColor c = panel.pixelColor(x, y);
            // Strong blue with weak red and green picks out the title's pixels.
            if (c.blue() > 200 && c.red() < 120 && c.green() < 120) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    // The bounds allow for the one-pixel border and a pixel or two of glyph edge.
    EXPECT_LE(leftmost, 3);
    EXPECT_GE(rightmost, panel.width() - 4);
    // The written ini has only the one entry, and the translation line is expected to read "None".
    EXPECT_EQ(dialog.Line(AboutDialog::TranslationLine)->text(), "None");
}

} // namespace
} // namespace lattisim
