// Started in Hungarian, every window and dialog speaks Hungarian: no visible text is one of the
// English catalogue's, and none is a text Qt shows when it has no translation.

#include "TestFiles.h"
#include "desktop/QtTranslation.h"
#include "desktop/dialogs/FailureDialog.h"
#include "desktop/inspector/CellInspector.h"
#include "desktop/mainwindow/FloatingPanels.h"
#include "desktop/mainwindow/MainWindow.h"
#include "desktop/parameters/ParameterEditor.h"
#include "lattice/RunState.h"
#include "text/CatalogEntries.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lattisim::test {
namespace {

// A text as the user reads it: without the mnemonic's "&", without surrounding blanks.
QString Readable(QString text) {
    text.replace("&&", "\x01").remove('&').replace("\x01", "&");
    return text.trimmed();
}

// The texts shown in a window: its title, its labels, buttons, group titles, lists, tabs,
// menus, empty-field hints and column headers, each whole and line by line; not the folders
// a file dialog lists.
void AddShownTexts(QWidget* top, std::set<QString>& out) {
    std::vector<QString> texts{top->windowTitle()};
    const std::function<void(const QList<QAction*>&)> addActions =
        [&](const QList<QAction*>& actions) {
            for (QAction* action : actions) {
                if (!action->isVisible())
                    continue;
                texts.push_back(action->text());
                if (action->menu())
                    addActions(action->menu()->actions());
            }
        };
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(top))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.push_back(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.push_back(button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts.push_back(group->title());
        if (auto* list = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts.push_back(list->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts.push_back(tabs->tabText(i));
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            texts.push_back(field->placeholderText());
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts.push_back(header->model()->headerData(i, header->orientation()).toString());
        if (auto* bar = qobject_cast<QMenuBar*>(widget))
            addActions(bar->actions());
    }
    for (const QString& text : texts) {
        // A folder's path is no text of either language.
        if (text.startsWith('/'))
            continue;
        out.insert(Readable(text));
        for (const QString& line : text.split('\n'))
            out.insert(Readable(line));
    }
    out.erase(QString());
}

// Every text of a catalogue file, and the parts of its file-type lists.
std::set<QString> CatalogueTexts(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, 1 << 20, bytes));
    const auto entries = ReadIniSection(std::string(bytes.begin(), bytes.end()), "General");
    std::set<QString> texts;
    for (const auto& [key, value] : entries) {
        const QString text = QString::fromStdString(DecodeCatalogLine(value));
        texts.insert(Readable(text));
        for (const QString& part : text.split(QRegularExpression("\\||;;")))
            texts.insert(Readable(part));
    }
    return texts;
}

// Acts on the modal window `open` shows, while it waits, then closes it.
void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    QWidget* before = QApplication::activeModalWidget();
    bool seen = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll, polls = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before) {
            poll->stop();
            seen = true;
            act(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (++polls > 300) {
            poll->stop();
        }
    });
    poll->start(10);
    open();
    delete poll;
    EXPECT_TRUE(seen) << "no modal window came up";
}

// Qt's texts without a translation: the standard buttons, and the file and print dialogs.
std::set<QString> QtEnglishTexts() {
    std::set<QString> texts;
    QMessageBox box(QMessageBox::Question, "", "",
                    QMessageBox::Ok | QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Open |
                        QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No |
                        QMessageBox::NoToAll | QMessageBox::Abort | QMessageBox::Retry |
                        QMessageBox::Ignore | QMessageBox::Close | QMessageBox::Cancel |
                        QMessageBox::Discard | QMessageBox::Help | QMessageBox::Apply |
                        QMessageBox::Reset | QMessageBox::RestoreDefaults);
    box.show();
    AddShownTexts(&box, texts);
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog files;
        files.setAcceptMode(mode);
        files.show();
        AddShownTexts(&files, texts);
    }
    QPrinter printer;
    QPrintDialog print(&printer);
    print.show();
    AddShownTexts(&print, texts);
    return texts;
}

struct HungarianTest : ::testing::Test {
    TempFolder Folder{"hungarian"};
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/lang/hu/Lattisim.ini"};
    StartupState Startup;
    std::set<QString> English;
    std::set<QString> Shown;
    std::unique_ptr<QTranslator> QtHungarian = LoadQtTranslation("hu");

    void SetUp() override {
        // Texts that are the same in both languages: the button "OK", the enrichments, the
        // ratio's formula, the statistics' abbreviations, the program's name, the speeds.
        const std::set<QString> sameInBoth{
            "OK",   "3% U-235", "100% U-235", "N(i)/N(i-1):", "Neutr.",
            "Mod.", "Det.",     "Lattisim",   "×4",           "×20"};
        std::set<QString> english = QtEnglishTexts();
        english.merge(CatalogueTexts(std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"));
        for (const QString& text : english)
            if (!sameInBoth.count(text))
                English.insert(text);
        ASSERT_TRUE(QtHungarian) << "Qt's Hungarian translation is not installed";
        QCoreApplication::installTranslator(QtHungarian.get());
        Startup.DataDir = Folder.Path().string();
        Startup.HistoryFileName = Folder.File("Ndata.dta");
        WriteBytes(Startup.HistoryFileName, {});
        Startup.RowCaption = Texts.CatalogText(catalog::RowCaption);
        Startup.ColumnCaption = Texts.CatalogText(catalog::ColumnCaption);
        Startup.ProgramDir = std::string(LATTISIM_DATA_DIR) + "/";
        Startup.LanguageDir = std::string(LATTISIM_DATA_DIR) + "/lang/hu/";
    }
    void TearDown() override { QCoreApplication::removeTranslator(QtHungarian.get()); }

    QString Text(int entry) { return QString::fromStdString(Texts.CatalogText(entry)); }
    QAction* Menu(MainWindow& window, int entry) {
        for (QAction* action : window.findChildren<QAction*>())
            if (action->text() == Text(entry))
                return action;
        ADD_FAILURE() << "no menu item " << entry;
        return new QAction(&window);
    }
    void Read(QWidget* window) { AddShownTexts(window, Shown); }
};

TEST_F(HungarianTest, NoWindowOrDialogShowsAnEnglishText) {
    QSettings settings(QString::fromStdString(Folder.File("settings.ini")), QSettings::IniFormat);
    MainWindow window(Startup, Texts, &settings);
    window.show();
    Read(&window);

    // The file dialogs, the About box, the description, and the parameter editor with its print
    // dialog: each read while it waits for the user.
    const auto read = [this](QWidget* shown) { Read(shown); };
    for (int entry : {catalog::SaveLayoutMenu, catalog::LoadLayoutMenu, catalog::AboutMenu,
                      catalog::DescriptionMenu})
        WhileModal([&] { Menu(window, entry)->trigger(); }, read);
    WhileModal([&] { Menu(window, catalog::EditorCaption)->trigger(); },
               [&](QWidget* editor) {
                   Read(editor);
                   for (QPushButton* button : editor->findChildren<QPushButton*>())
                       if (button->text() == Text(catalog::EditorPrintButton))
                           WhileModal([button] { button->click(); }, read);
               });

    // The panels, the plot window, the critical-rod search, the cell inspector and the failure
    // report stand beside the window.
    for (int entry : {catalog::EnrichmentModeratorMenu, catalog::LatticeMenu,
                      catalog::TimeFunctionsMenu, catalog::FindCriticalRodMenu})
        Menu(window, entry)->trigger();
    window.Inspector()->show();
    RunState failed;
    failed.FailureCode = FailureMelting;
    window.FailureBox()->Prepare(failed);
    window.FailureBox()->show();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && window.isAncestorOf(top))
            Read(top);

    // A refused layout and the question before an edit is lost are Qt's message boxes.
    const std::string damaged = Folder.File("damaged.mnt");
    WriteBytes(damaged, std::vector<std::uint8_t>(100, 1));
    QString refusal;
    WhileModal([&] { window.LoadLayoutFrom(QString::fromStdString(damaged)); },
               [&](QWidget* box) {
                   Read(box);
                   refusal = qobject_cast<QMessageBox*>(box)->text();
               });
    window.Sim().ChoosePaintKind(CellType::Uranium);
    window.Sim().PaintCell({3, 3});
    WhileModal([&] { Menu(window, catalog::LoadLayoutMenu)->trigger(); }, read);

    for (const QString& text : Shown)
        EXPECT_FALSE(English.count(text)) << "English: " << text.toStdString();
    // The refusal's detail is Hungarian too, with the file's name in it.
    EXPECT_TRUE(refusal.contains(QString::fromStdString(damaged) + ": a fájl túl rövid"))
        << refusal.toStdString();
    // What was read covers the dialogs: Qt's file dialog and print dialog speak Hungarian.
    EXPECT_TRUE(Shown.count(Text(catalog::EditorPrintButton)));
    EXPECT_TRUE(Shown.count(Text(catalog::AboutModelLine1)));
    EXPECT_TRUE(Shown.count(Text(catalog::PlotAutoBox)));
    EXPECT_TRUE(Shown.count(QCoreApplication::translate("QPlatformTheme", "Cancel")));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    // The painted cell is given up without asking again.
    window.ShowMessage = [](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) {
        return QMessageBox::Discard;
    };
    window.close();
}

// The Hungarian words are longer than the English ones: the panels and the parameter editor
// still show every caption whole, and the editor's grids their row names.
TEST_F(HungarianTest, PanelsAndEditorShowTheirCaptionsWhole) {
    QSettings settings(QString::fromStdString(Folder.File("settings.ini")), QSettings::IniFormat);
    MainWindow window(Startup, Texts, &settings);
    window.show();
    std::vector<QWidget*> shown;
    for (FloatingPanel* panel : window.findChildren<FloatingPanel*>()) {
        panel->show();
        shown.push_back(panel);
    }
    ParameterEditor& editor = *window.Editor();
    editor.show();
    shown.push_back(&editor);
    int captions = 0;
    for (int page = 0; page < editor.Pages()->count(); ++page) {
        editor.Pages()->setCurrentIndex(page);
        QApplication::processEvents();
        for (QWidget* top : shown) {
            for (QLabel* label : top->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
                    continue;
                ++captions;
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << "cut: " << label->text().toStdString();
            }
            for (QCheckBox* box : top->findChildren<QCheckBox*>()) {
                if (box->isVisible()) {
                    EXPECT_GE(box->width(), box->sizeHint().width())
                        << "cut: " << box->text().toStdString();
                }
            }
        }
    }
    EXPECT_GT(captions, 10);
    for (EditorControl grid : {EditorControl::SlowGrid, EditorControl::FastGrid,
                               EditorControl::HeatGrid, EditorControl::ThermalGrid}) {
        const QTableWidget* table = editor.Grid(grid);
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, 0);
            if (!item)
                continue;
            EXPECT_GT(table->columnWidth(0), table->fontMetrics().horizontalAdvance(item->text()))
                << "cut: " << item->text().toStdString();
        }
    }
    editor.hide();
}

} // namespace
} // namespace lattisim::test
