// The description viewer, driven headless.

#include "desktop/dialogs/DescriptionDialog.h"
#include "DialogFixture.h"
#include "TestFiles.h"
#include "text/CatalogEntries.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

struct DescriptionDialogTest : DialogTest {};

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

TEST_F(DescriptionDialogTest, LoadsTheFileAndKeepsItsTextWhileTheFileIsMissing) {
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

// A lesson written in a word processor (Writer's own RTF): a numbered heading, a bulleted
// list, a table, a picture and a footnote all reach the viewer as what they are.
TEST_F(DescriptionDialogTest, ShowsADocumentFromAWordProcessorAsItLooks) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    const std::string lesson = ReadText(std::string(LATTISIM_DATA_DIR) +
                                        "/../tests/model/documents/rtf/writer-lesson.rtf");
    ASSERT_FALSE(lesson.empty());
    WriteBytes(folder.File("Lattisim.rtf"), Bytes(lesson.begin(), lesson.end()));
    ASSERT_TRUE(dialog.Prepare());
    QTextDocument& document = *dialog.Viewer()->document();

    EXPECT_EQ(document.begin().text(), "Introduction");
    QStringList bullets;
    QTextTable* materials = nullptr;
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == QString::fromUtf8("\u2022"))
            bullets << block.next().text();
        if (QTextTable* table = QTextCursor(block).currentTable(); table && table->columns() == 3)
            materials = table;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            ++pictures;
            const QVariant loaded =
                document.resource(QTextDocument::ImageResource, QUrl(image.name()));
            EXPECT_FALSE(loaded.value<QImage>().isNull()) << "the picture does not load";
            EXPECT_EQ(image.width(), 37); // 1 cm
        }
    }
    EXPECT_EQ(bullets, QStringList({"Fuel rods", "Moderator", "Control rod"}));
    EXPECT_EQ(pictures, 1);
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->rows(), 3);
    EXPECT_EQ(materials->cellAt(1, 0).firstCursorPosition().block().text(), "Uranium");
    EXPECT_EQ(materials->cellAt(2, 2).firstCursorPosition().block().text(), "30");
    EXPECT_TRUE(materials->cellAt(2, 2).firstCursorPosition().blockFormat().alignment() &
                Qt::AlignRight);
    // The footnote's mark is raised in the text and the note closes the document.
    const QTextCursor note = document.find("Graphite was used in early piles.");
    ASSERT_FALSE(note.isNull());
    EXPECT_GT(note.position(), document.find("project website").position());
    const QTextCursor mark = document.find("graphite.1");
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(mark.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

TEST_F(DescriptionDialogTest, ShowsThePlaceholderOfTheCatalogueForAPictureItCannotDraw) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    const std::string rtf = "{\\rtf1 a{\\pict\\wmetafile8 0102}b}";
    WriteBytes(folder.File("Lattisim.rtf"), Bytes(rtf.begin(), rtf.end()));
    ASSERT_TRUE(dialog.Prepare());
    EXPECT_EQ(dialog.Viewer()->toPlainText(),
              "a" + Text(catalog::DescriptionPicturePlaceholder) + "b");
}

// The pictures of the viewer's document that load, with their widths.
std::vector<double> LoadedPictureWidths(QTextDocument& document) {
    std::vector<double> widths;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            if (image.isValid() &&
                !document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                     .value<QImage>()
                     .isNull())
                widths.push_back(image.width());
        }
    return widths;
}

// A picture anchored in the text or floating, placed as a shape (Writer, AbiWord), shows.
TEST_F(DescriptionDialogTest, ShowsAPicturePlacedAsAShape) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    // A red PNG of 4 x 4 pixels, shown 1 cm wide.
    const std::string png = "89504e470d0a1a0a0000000d494844520000000400000004080200000026930929000"
                            "000104944415478da63f8cfc000470cc47100ae930ff1385e8c110000000049454e44"
                            "ae426082";
    const std::string rtf = "{\\rtf1 Before{\\shp{\\*\\shpinst\\shpleft0\\shptop0{\\sp{\\sn "
                            "shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\picw4\\pich4"
                            "\\picwgoal567\\pichgoal567\\pngblip " +
                            png + "}}}}}after\\par}";
    WriteBytes(folder.File("Lattisim.rtf"), Bytes(rtf.begin(), rtf.end()));
    ASSERT_TRUE(dialog.Prepare());
    EXPECT_EQ(LoadedPictureWidths(*dialog.Viewer()->document()), std::vector<double>{37});
    EXPECT_EQ(dialog.Viewer()->toPlainText(), QString::fromUtf8("Before\uFFFCafter"));
}

// Whether every line of the block begins at the start of a word.
bool BreaksBetweenWordsOnly(const QTextBlock& block) {
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const int start = layout->lineAt(i).textStart();
        if (start > 0 && !text.at(start - 1).isSpace())
            return false;
    }
    return true;
}

// A table squeezed into the viewer breaks its lines between words, never inside a word; one
// too wide for the viewer scrolls sideways instead.
TEST_F(DescriptionDialogTest, TablesBreakBetweenWordsAndScrollWhenTooWide) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    std::string rtf = "{\\rtf1 \\trowd\\cellx600\\cellx1200\\pard\\intbl Absorption "
                      "coefficient\\cell\\pard\\intbl Moderator\\cell\\row\\trowd";
    for (int cell = 1; cell <= 8; ++cell)
        rtf += "\\cellx" + std::to_string(cell * 1170);
    for (int cell = 1; cell <= 8; ++cell)
        rtf += "\\pard\\intbl Absorptioncoefficient\\cell";
    rtf += "\\row\\pard after\\par}";
    WriteBytes(folder.File("Lattisim.rtf"), Bytes(rtf.begin(), rtf.end()));
    WhenShown(dialog, [&] {
        QTextBrowser& viewer = *dialog.Viewer();
        QTextDocument& document = *viewer.document();
        document.documentLayout()->documentSize(); // lays the whole document out
        int cells = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (!QTextCursor(block).currentTable() || block.text().isEmpty())
                continue;
            ++cells;
            EXPECT_TRUE(BreaksBetweenWordsOnly(block)) << block.text().toStdString();
        }
        EXPECT_EQ(cells, 10);
        EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
        dialog.accept();
    });
    dialog.ShowDescription();
}

// A tab that no tab stop of its paragraph takes goes to the next default stop (\deftab).
TEST_F(DescriptionDialogTest, TabsGoToTheDefaultTabStops) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    const std::string rtf = "{\\rtf1\\deftab1440 a\\tab b\\tab c\\par}";
    WriteBytes(folder.File("Lattisim.rtf"), Bytes(rtf.begin(), rtf.end()));
    WhenShown(dialog, [&] {
        const QTextBlock block = dialog.Viewer()->document()->begin();
        EXPECT_EQ(block.text(), "a\tb\tc");
        if (block.layout()->lineCount() > 0) {
            const QTextLine line = block.layout()->lineAt(0);
            // One inch is 96 pixels.
            EXPECT_NEAR(line.cursorToX(2) - line.cursorToX(0), 96, 1);
            EXPECT_NEAR(line.cursorToX(4) - line.cursorToX(0), 192, 1);
        } else {
            ADD_FAILURE() << "the paragraph is not laid out";
        }
        dialog.accept();
    });
    dialog.ShowDescription();
}

// Takes the addresses the program hands to the desktop to open, instead of a browser.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    explicit OpenedLinks(const QStringList& schemes) : Schemes_(schemes) {
        for (const QString& scheme : Schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~OpenedLinks() override {
        for (const QString& scheme : Schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList Links;

public slots:
    void Open(const QUrl& link) { Links << link.toString(); }

private:
    QStringList Schemes_;
};

// Clicks the middle of the first place the viewer shows this text.
void ClickText(QTextBrowser& viewer, const QString& text) {
    const QTextCursor found = viewer.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor middle(viewer.document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    viewer.ensureCursorVisible();
    const QPoint where = viewer.cursorRect(middle).center();
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, where);
}

// A web or mail link opens in the user's own program; a link to a file or another program is
// not followed, whatever the document says: the reader makes no link of it, and the viewer
// would not follow one.
TEST_F(DescriptionDialogTest, WebAndMailLinksOpenAndOtherLinksDoNot) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    const std::string rtf =
        "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.org/lesson\"}"
        "{\\fldrslt website}}\\par "
        "{\\field{\\*\\fldinst HYPERLINK \"mailto:teacher@example.org\"}{\\fldrslt mail}}\\par "
        "{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt secrets}}\\par "
        "{\\field{\\*\\fldinst HYPERLINK \"ftp://example.org/x\"}{\\fldrslt transfer}}\\par}";
    WriteBytes(folder.File("Lattisim.rtf"), Bytes(rtf.begin(), rtf.end()));
    OpenedLinks opened({"https", "mailto", "file", "ftp"});
    WhenShown(dialog, [&] {
        for (const char* text : {"secrets", "website", "transfer", "mail"})
            ClickText(*dialog.Viewer(), text);
        // Should anything else ever show as a link, the viewer still does not follow it.
        for (const char* link : {"file:///etc/passwd", "ftp://example.org/x"})
            emit dialog.Viewer()->anchorClicked(QUrl(link));
        dialog.accept();
    });
    dialog.ShowDescription();
    EXPECT_EQ(opened.Links,
              QStringList({"https://example.org/lesson", "mailto:teacher@example.org"}));
}

TEST_F(DescriptionDialogTest, OkClosesTheViewer) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    WhenShown(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowDescription(), QDialog::Accepted);
}

} // namespace
} // namespace lattisim

#include "DescriptionDialogTest.moc"
