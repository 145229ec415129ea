// File > Examples and File > Recent in the real main window, headless: the examples shipped
// beside the program with their descriptions, and the recent layouts kept in a settings file
// of the test's own.

#include "TestFiles.h"
#include "desktop/mainwindow/MainWindow.h"
#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"
#include "text/CatalogEntries.h"
#include "text/ExampleIndex.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

// Failed comparisons of captions show their text.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace lattisim {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Where the build puts the examples: beside the programs, this test's too.
std::string ProgramDir() {
    return QCoreApplication::applicationDirPath().toStdString() + "/";
}

struct LayoutMenusTest : ::testing::Test {
    TempFolder Folder{"menus"};
    std::unique_ptr<Catalog> Texts;
    StartupState Startup;
    std::unique_ptr<QSettings> Settings;
    std::unique_ptr<MainWindow> Window;
    std::vector<QString> Messages;

    LayoutMenusTest() {
        Startup.ProgramDir = ProgramDir();
        Startup.DataDir = Folder.Path().string();
        Startup.HistoryFileName = Folder.File("Ndata.dta");
        WriteBytes(Startup.HistoryFileName, {});
        Open();
    }
    ~LayoutMenusTest() override { Close(); }
    // A window with the catalogue and the settings file; a second Open starts a new program run.
    void Open(const std::string& catalogue = "Lattisim.ini") {
        Close();
        Texts = std::make_unique<Catalog>(std::string(LATTISIM_DATA_DIR) + "/" + catalogue);
        Settings = std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
        Window = std::make_unique<MainWindow>(Startup, *Texts, Settings.get());
        Window->ShowMessage = [this](QMessageBox::Icon, const QString& text,
                                     QMessageBox::StandardButtons) {
            Messages.push_back(text);
            return QMessageBox::Yes;
        };
        Window->show();
    }
    void Close() {
        if (Window)
            Window->close();
        Window.reset();
        Settings.reset();
    }
    LatticeModel& Model() { return Window->Model(); }
    Simulation& Sim() { return Window->Sim(); }
    QString SettingsFile() const { return QString::fromStdString(Folder.File("settings.ini")); }
    QString Text(int entry) { return QString::fromStdString(Texts->CatalogText(entry)); }
    QString File(const std::string& name) { return QString::fromStdString(Folder.File(name)); }

    // The File menu's submenu with the catalogue entry's title.
    QMenu* SubMenu(int entry) {
        for (QAction* item : Window->menuBar()->actions().front()->menu()->actions())
            if (item->menu() && item->text() == Text(entry))
                return item->menu();
        ADD_FAILURE() << "no submenu " << entry;
        return nullptr;
    }
    static std::vector<QAction*> Items(QMenu* menu) {
        std::vector<QAction*> items;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                items.push_back(item);
        return items;
    }
    static QStringList Captions(QMenu* menu) {
        QStringList captions;
        for (QAction* item : Items(menu))
            captions << item->text();
        return captions;
    }
    QAction* Item(QMenu* menu, const QString& caption) {
        for (QAction* item : Items(menu))
            if (item->text() == caption)
                return item;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return new QAction(menu);
    }
    // Opens the File menu and the submenu with the mouse and clicks the item with the caption,
    // as a user does.
    void ChooseWithMouse(QMenu* submenu, const QString& caption) {
        QMenuBar* bar = Window->menuBar();
        QAction* fileItem = bar->actions().front();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileItem).center());
        QMenu* file = fileItem->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
        QTest::mouseClick(file, Qt::LeftButton, {},
                          file->actionGeometry(submenu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return submenu->isVisible(); }));
        QTest::mouseClick(submenu, Qt::LeftButton, {},
                          submenu->actionGeometry(Item(submenu, caption)).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
    }
    // A layout file of the startup lattice with one cell of a material, written behind the
    // window's back.
    void WriteLayout(const QString& path, CellType kind = CellType::Uranium) {
        const std::unique_ptr<LatticeModel> model = StartupLattice();
        model->SetCellKind({5, 5}, kind);
        ASSERT_TRUE(SaveLayoutFile(path.toStdString(), *model));
    }
};

// Each shipped layout, by its title, with its description in the catalogue's language: the
// menu's caption shows as much of it as fits, the tooltip all of it.
TEST_F(LayoutMenusTest, ExamplesMenuListsEveryShippedLayoutWithItsDescription) {
    std::set<QString> shipped;
    for (const auto& entry : fs::directory_iterator(LATTISIM_EXAMPLES_DIR))
        if (entry.path().extension() == ".mnt")
            shipped.insert(QString::fromStdString(entry.path().stem().string()));
    for (const char* catalogue : {"Lattisim.ini", "lang/hu/Lattisim.ini"}) {
        SCOPED_TRACE(catalogue);
        Open(catalogue);
        QMenu* examples = SubMenu(catalog::ExamplesMenu);
        ASSERT_TRUE(examples);
        const std::vector<Example> index = ReadExamples(
            std::string(LATTISIM_EXAMPLES_DIR), Texts->CatalogText(catalog::CatalogueLanguage));
        std::set<QString> listed;
        for (QAction* item : Items(examples)) {
            const QString caption = item->text();
            const QString title = caption.section(" — ", 0, 0);
            SCOPED_TRACE(title.toStdString());
            listed.insert(title);
            const auto described = std::find_if(index.begin(), index.end(), [&](const Example& e) {
                return QString::fromStdString(e.Title) == title;
            });
            ASSERT_NE(described, index.end());
            const QString description = QString::fromStdString(described->Description);
            EXPECT_EQ(item->toolTip(), description);
            EXPECT_EQ(item->statusTip(), description);
            QString shown = caption.section(" — ", 1);
            if (shown.endsWith(QChar(0x2026))) // cut short with an ellipsis
                shown.chop(1);
            EXPECT_GT(shown.size(), 20);
            EXPECT_TRUE(description.startsWith(shown)) << caption.toStdString();
        }
        EXPECT_EQ(listed, shipped);
    }
    EXPECT_EQ(SubMenu(catalog::ExamplesMenu)->title(), "Példák");
}

// While an example is highlighted, by the keyboard or by the mouse, its whole description
// stands beside the menus, wrapped, on the screen and clear of them; it goes with the menu.
TEST_F(LayoutMenusTest, HighlightedExampleShowsItsWholeDescription) {
    QMenuBar* bar = Window->menuBar();
    QAction* fileItem = bar->actions().front();
    QMenu* file = fileItem->menu();
    QMenu* examples = SubMenu(catalog::ExamplesMenu);
    ASSERT_TRUE(examples);
    const std::vector<Example> index = ReadExamples(ProgramDir() + "examples", "en");
    ASSERT_EQ(Items(examples).size(), index.size());
    // The window with the whole of a description, if one is shown.
    const auto panelOf = [this](const std::string& description) -> QLabel* {
        for (QLabel* label : Window->findChildren<QLabel*>())
            if (label->isWindow() && label->isVisible() &&
                label->text() == QString::fromStdString(description))
                return label;
        return nullptr;
    };
    const auto checkPanel = [&](const Example& example) {
        SCOPED_TRACE(example.Title);
        const QLabel* panel = panelOf(example.Description);
        ASSERT_TRUE(panel);
        EXPECT_GE(panel->height(), panel->heightForWidth(panel->width())); // nothing cut off
        EXPECT_TRUE(panel->screen()->availableGeometry().contains(panel->geometry()));
        for (const QMenu* menu : {file, examples})
            EXPECT_FALSE(panel->geometry().intersects(menu->geometry()));
    };

    // A menu takes no notice of the pointer until it leaves where it stood at the opening:
    // far from the items.
    QTest::mouseMove(Window.get(), QPoint(Window->width() - 5, Window->height() - 5));
    bar->setActiveAction(fileItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    file->setActiveAction(examples->menuAction());
    QTest::keyClick(file, Qt::Key_Right); // opens the examples on their first item
    ASSERT_TRUE(QTest::qWaitFor([&] { return examples->isVisible(); }));
    for (std::size_t i = 0; i < index.size(); ++i) {
        ASSERT_EQ(examples->activeAction(), Items(examples)[i]);
        checkPanel(index[i]);
        QTest::keyClick(examples, Qt::Key_Down);
    }
    QAction* last = Items(examples).back();
    QTest::mouseMove(examples, examples->actionGeometry(last).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return examples->activeAction() == last; }));
    checkPanel(index.back());

    QTest::keyClick(examples, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !examples->isVisible(); }));
    EXPECT_FALSE(panelOf(index.back().Description));
    file->hide();
}

// Every example, chosen with the mouse, puts its layout into the lattice; none of them goes
// into the recent list, which is for the user's own layouts.
TEST_F(LayoutMenusTest, ChoosingAnExampleLoadsItsLayout) {
    QMenu* examples = SubMenu(catalog::ExamplesMenu);
    ASSERT_TRUE(examples);
    const std::vector<Example> index = ReadExamples(ProgramDir() + "examples", "en");
    ASSERT_EQ(Items(examples).size(), index.size());
    for (std::size_t i = 0; i < index.size(); ++i) {
        SCOPED_TRACE(index[i].Title);
        const Bytes layout = ReadBytes(index[i].Path);
        ASSERT_NE(Sim().SaveLayout(), layout);
        ChooseWithMouse(examples, Items(examples)[i]->text());
        EXPECT_EQ(Sim().SaveLayout(), layout);
        Model().SetCellKind({1, 1}, CellType::Detector); // so that the next one is a change again
    }
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Captions(SubMenu(catalog::RecentMenu)),
              (QStringList{Text(catalog::NoRecentItem), Text(catalog::ClearRecentItem)}));
}

// Without a readable index the menu says that there are no examples, and offers nothing.
TEST_F(LayoutMenusTest, ExamplesMenuSaysWhenThereAreNone) {
    const struct {
        const char* Label;
        const char* Index; // nullptr: no examples folder at all
    } cases[] = {
        {"no examples folder", nullptr},
        {"no index", ""},
        {"damaged index", "[pile.mnt]\nen=A pile\nnot a line of an index\n"},
    };
    const std::string programDir = Folder.File("program") + "/";
    Startup.ProgramDir = programDir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        fs::remove_all(programDir);
        if (c.Index) {
            fs::create_directories(programDir + "examples");
            WriteLayout(QString::fromStdString(programDir + "examples/pile.mnt"));
            if (*c.Index)
                WriteBytes(programDir + "examples/" + ExampleIndexName,
                           Bytes(c.Index, c.Index + std::strlen(c.Index)));
        }
        Open();
        QMenu* examples = SubMenu(catalog::ExamplesMenu);
        ASSERT_TRUE(examples);
        ASSERT_EQ(Items(examples).size(), 1u);
        EXPECT_EQ(Items(examples)[0]->text(), Text(catalog::NoExamplesItem));
        EXPECT_FALSE(Items(examples)[0]->isEnabled());
    }
}

// A step of a recent-list case: "save NAME" and "load NAME" through the window's layout
// commands ("load" of a file written beforehand), "damaged NAME" loads a file that is no
// layout, "example NAME" loads a shipped example. A NAME may have a folder, which is made
// where it can be.
struct RecentCase {
    const char* Label;
    std::vector<std::string> Steps;
    QStringList Shown;     // the recent items, most recent first
    std::size_t Boxes = 0; // message boxes: the overwrite question, refusals
};

void PrintTo(const RecentCase& c, std::ostream* os) {
    *os << c.Label;
}

struct RecentOrderTest : LayoutMenusTest, ::testing::WithParamInterface<RecentCase> {
    void Run(const std::string& step) {
        const std::string verb = step.substr(0, step.find(' '));
        const std::string name = step.substr(step.find(' ') + 1);
        if (verb == "example") {
            Window->LoadLayoutFrom(QString::fromStdString(ProgramDir() + "examples/" + name));
            return;
        }
        const QString path = File(name);
        std::error_code notAFolder; // where a file stands in the way, saving is refused
        fs::create_directories(fs::path(path.toStdString()).parent_path(), notAFolder);
        if (verb == "save") {
            Window->SaveLayoutTo(path);
        } else if (verb == "load") {
            WriteLayout(path);
            Window->LoadLayoutFrom(path);
        } else if (verb == "damaged") {
            WriteBytes(path.toStdString(), Bytes(100, 7));
            Window->LoadLayoutFrom(path);
        } else {
            FAIL() << "unknown step " << step;
        }
    }
};

TEST_P(RecentOrderTest, RecentMenuListsTheLastLayoutsUsed) {
    const RecentCase& c = GetParam();
    for (const std::string& step : c.Steps)
        Run(step);
    EXPECT_EQ(Captions(SubMenu(catalog::RecentMenu)),
              c.Shown + QStringList{Text(catalog::ClearRecentItem)});
    EXPECT_EQ(Messages.size(), c.Boxes);
}

RecentCase KeepsTheLastEight() {
    RecentCase c{"KeepsTheLastEight", {}, {}};
    for (int i = 1; i <= 10; ++i)
        c.Steps.push_back("save l" + std::to_string(i) + ".mnt");
    for (int i = 10; i >= 3; --i)
        c.Shown << QString("&%1 l%2.mnt").arg(11 - i).arg(i);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    LayoutMenus, RecentOrderTest,
    ::testing::Values(
        RecentCase{"MostRecentFirst",
                   {"save a.mnt", "save b.mnt", "load c.mnt"},
                   {"&1 c.mnt", "&2 b.mnt", "&3 a.mnt"}},
        RecentCase{"UsedAgainMovesToTheTop",
                   {"save a.mnt", "save b.mnt", "save c.mnt", "load a.mnt", "save c.mnt"},
                   {"&1 c.mnt", "&2 a.mnt", "&3 b.mnt"},
                   1},
        KeepsTheLastEight(),
        // A refused load or save is not a layout used, nor is an example.
        RecentCase{"RefusedFilesAndExamplesAreNotListed",
                   {"save a.mnt", "damaged bad.mnt", "save a.mnt/x.mnt", "example pile.mnt"},
                   {"&1 a.mnt"},
                   2},
        RecentCase{"SameNameInTwoFoldersShowsTheFolders",
                   {"save one/pile.mnt", "save two/pile.mnt", "save b&w.mnt"},
                   {"&1 b&&w.mnt", "&2 two/pile.mnt", "&3 one/pile.mnt"}}),
    [](const ::testing::TestParamInfo<RecentCase>& info) { return info.param.Label; });

// A recent item loads its layout; one whose file has gone is dropped from the list, and the
// user is told why nothing was loaded.
TEST_F(LayoutMenusTest, RecentItemLoadsItsLayoutOrSaysItHasGone) {
    const QString kept = File("kept.mnt");
    const QString gone = File("gone.mnt");
    WriteLayout(kept, CellType::Uranium);
    WriteLayout(gone, CellType::Moderator);
    Window->LoadLayoutFrom(kept);
    Window->LoadLayoutFrom(gone);
    const Bytes keptLayout = ReadBytes(kept.toStdString());
    fs::remove(gone.toStdString());
    QMenu* recent = SubMenu(catalog::RecentMenu);
    ASSERT_EQ(Captions(recent),
              (QStringList{"&1 gone.mnt", "&2 kept.mnt", Text(catalog::ClearRecentItem)}));
    const Bytes before = Sim().SaveLayout();

    ChooseWithMouse(recent, "&1 gone.mnt");
    EXPECT_EQ(Sim().SaveLayout(), before);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], Text(catalog::RecentFileMissing).arg(gone));
    EXPECT_EQ(Captions(recent), (QStringList{"&1 kept.mnt", Text(catalog::ClearRecentItem)}));

    ChooseWithMouse(recent, "&1 kept.mnt");
    EXPECT_EQ(Sim().SaveLayout(), keptLayout);
    EXPECT_EQ(Messages.size(), 1u);
}

// The list outlives the window in its settings file, commas and all; two windows on the same
// settings, like two running programs, add to one list; and Clear empties it for both.
TEST_F(LayoutMenusTest, RecentListIsKeptInTheSettings) {
    Window->SaveLayoutTo(File("a.mnt"));
    Window->SaveLayoutTo(File("lesson, week 1.mnt"));
    Open();
    const QStringList kept{"&1 lesson, week 1.mnt", "&2 a.mnt", Text(catalog::ClearRecentItem)};
    EXPECT_EQ(Captions(SubMenu(catalog::RecentMenu)), kept);
    EXPECT_TRUE(ReadText(SettingsFile().toStdString()).find("week 1.mnt") != std::string::npos);

    QSettings otherSettings(SettingsFile(), QSettings::IniFormat);
    MainWindow other(Startup, *Texts, &otherSettings);
    other.show();
    other.SaveLayoutTo(File("b.mnt"));
    Window->SaveLayoutTo(File("c.mnt"));
    QMenu* recent = SubMenu(catalog::RecentMenu);
    EXPECT_EQ(Captions(recent), (QStringList{"&1 c.mnt", "&2 b.mnt", "&3 lesson, week 1.mnt",
                                             "&4 a.mnt", Text(catalog::ClearRecentItem)}));

    Item(recent, Text(catalog::ClearRecentItem))->trigger();
    EXPECT_EQ(Captions(recent),
              (QStringList{Text(catalog::NoRecentItem), Text(catalog::ClearRecentItem)}));
    EXPECT_FALSE(Items(recent)[0]->isEnabled());
    EXPECT_FALSE(Items(recent)[1]->isEnabled());
    other.close();
    Open();
    EXPECT_EQ(Captions(SubMenu(catalog::RecentMenu)),
              (QStringList{Text(catalog::NoRecentItem), Text(catalog::ClearRecentItem)}));
}

} // namespace
} // namespace lattisim
