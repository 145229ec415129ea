// The description viewer, driven headless.

#include "support/ui/DescriptionDialog.h"
#include "DialogFixture.h"
#include "TestFiles.h"
#include "support/CatalogEntries.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <filesystem>

namespace lattisim {
namespace {

using namespace test;

// The fixture adds nothing to DialogTest, which supplies Texts, Text and WhenShown.
struct DescriptionDialogTest : DialogTest {};

// The runs of the viewer's document with their formats, as "text|bold|italic" per fragment.
QStringList Fragments(const QTextDocument& document) {
    QStringList fragments;
    // Each block is a paragraph. Within it, a new fragment begins wherever the character format
    // changes.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Any weight from Bold upward counts as bold, so heavier weights pass too.
            fragments << fragment.text() + (format.fontWeight() >= QFont::Bold ? "|b" : "") +
                             (format.fontItalic() ? "|i" : "");
        }
    return fragments;
}

TEST_F(DescriptionDialogTest, LoadsTheFileAndKeepsItsTextWhileTheFileIsMissing) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    const std::string file = folder.File("Lattisim.rtf");

    // The file is not there yet, so Prepare fails and the viewer keeps its initial text.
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
    // Once the file is gone, Prepare reports failure but leaves the text of the last successful
    // load in place.
    EXPECT_FALSE(dialog.Prepare());
    EXPECT_EQ(dialog.Viewer()->toPlainText(), QString::fromUtf8("Bold and F\u0151 \u0171\nSecond"));
}

TEST_F(DescriptionDialogTest, OkClosesTheViewer) {
    TempFolder folder("description");
    DescriptionDialog dialog(Texts, folder.Path().string() + "/");
    // WhenShown clicks OK only once the modal loop has shown the dialog.
    WhenShown(dialog, [&] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowDescription(), QDialog::Accepted);
}

} // namespace
} // namespace lattisim
