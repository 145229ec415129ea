// The parameter editor, driven headless through its real widgets. Message boxes, file dialogs
// and the print dialog are answered through the dialog's hooks.

#include "desktop/parameters/ParameterEditor.h"
#include "DocumentsFolder.h"
#include "TestFiles.h"
#include "physics/ParameterFile.h"
#include "text/CatalogEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>

// Failed comparisons of folders show their names.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace lattisim {
namespace {

using namespace test;

// One message box as the ShowMessage hook received it. The tests compare all four parts against
// the catalogue texts and the buttons they expect.
struct ShownBox {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
};

// The editor with the shipped English catalogue, whose single texts the expectations read;
// what the model composes of them is spelt out.
struct ParameterEditorTest : ::testing::Test {
    TempFolder Folder{"editor"};
    PhysicsParameters Parameters;
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"};
    // Members are initialised in declaration order, so Dialog is built after the Parameters and
    // Texts it is given. Moving Dialog above either of them would hand it an unconstructed object.
    ParameterEditor Dialog{Parameters, Texts};
    std::vector<ShownBox> Boxes;
    // Each box shown takes the answer at the front of this queue. A test that wants No for one box
    // sets a single entry, and every later box is answered Yes.
    std::deque<QMessageBox::StandardButton> Answers; // then Yes
    QString OpenPath;
    QString SavePath;
    // The start folder passed to either file hook, in call order. This lets the folder test check
    // which folder Load and Save open in.
    std::vector<QString> StartFolders;

    ParameterEditorTest() {
        // Every box is recorded before it is answered, so Boxes counts queued answers and default
        // Yes answers alike.
        Dialog.ShowMessage = [this](QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
            Boxes.push_back({icon, caption, text, buttons});
            if (Answers.empty())
                return QMessageBox::Yes;
            const QMessageBox::StandardButton answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        Dialog.ChooseOpenPath = [this](const QString& start) {
            StartFolders.push_back(start);
            return OpenPath;
        };
        // An empty SavePath is returned as is; the folder test uses that as a cancelled save
        // dialog.
        Dialog.ChooseSavePath = [this](const QString& start) {
            StartFolders.push_back(start);
            return SavePath;
        };
        // Any print dialog fails the test; only the print test replaces this hook.
        Dialog.ChoosePrinter = [](QPrinter&) {
            ADD_FAILURE() << "unexpected print dialog";
            return false;
        };
    }
    // Hiding here leaves no dialog open when the next test starts.
    ~ParameterEditorTest() override { Dialog.hide(); }

    // Opens the dialog without blocking, as the window that is used.
    void Open() {
        Dialog.show();
        Dialog.activateWindow();
        // An ASSERT inside a void helper returns from Open only, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    }
    // For a control that is a line edit this returns null; Shown and the bad-text test rely on
    // that.
    QTableWidget* Grid(EditorControl c) const { return Dialog.Grid(c); }
    // The helper takes column before row, while QTableWidget::item takes row before column. For
    // example, Cell(Slow, 7, 0) reads row 0, column 7.
    QString Cell(EditorControl grid, int col, int row) const {
        return Grid(grid)->item(row, col)->text();
    }
    void Type(EditorControl grid, int col, int row, const QString& text) {
        Grid(grid)->item(row, col)->setText(text);
    }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The value controls that are not hidden.
    std::vector<EditorControl> Shown() const {
        std::vector<EditorControl> shown;
        for (EditorControl c :
             {EditorControl::SlowGrid, EditorControl::FastGrid, EditorControl::FissionNeutronField,
              EditorControl::SourceNeutronField, EditorControl::HeatGrid,
              EditorControl::ThermalGrid}) {
            // A control is either a grid or a field, so the grid is used when there is one, else
            // the line edit.
            QWidget* w = Dialog.Grid(c) ? static_cast<QWidget*>(Dialog.Grid(c)) : Dialog.Field(c);
            // isHidden reports only an explicit hide. Controls on the page not showing are not
            // counted as hidden, as isVisible would count them.
            if (!w->isHidden())
                shown.push_back(c);
        }
        return shown;
    }
    // Six is the number of controls in the list above.
    bool AllShown() const { return Shown().size() == 6; }
    // OK and Cancel hide the dialog, so a dialog that is not visible has been closed.
    bool Closed() const { return !Dialog.isVisible(); }
    QString Text(int entry) { return QString::fromStdString(Texts.CatalogText(entry)); }
};

// Short names for the four grids, used as the first argument of Cell and Type.
constexpr auto Slow = EditorControl::SlowGrid;
constexpr auto Fast = EditorControl::FastGrid;
constexpr auto Heat = EditorControl::HeatGrid;
constexpr auto Thermal = EditorControl::ThermalGrid;

TEST_F(ParameterEditorTest, OpensWithTheDefaultsAndOkKeepsThem) {
    Open();
    // The caption and all fixed texts are read from the shipped catalogue, not hard-coded.
    EXPECT_EQ(Dialog.windowTitle(), Text(catalog::EditorCaption));
    EXPECT_EQ(Dialog.Field(EditorControl::FissionNeutronField)->text(), "2.5");
    EXPECT_EQ(Dialog.Field(EditorControl::SourceNeutronField)->text(), "500");
    EXPECT_EQ(Cell(Slow, 2, 2), "1205");
    EXPECT_EQ(Cell(Fast, 3, 4), "4500");
    EXPECT_EQ(Cell(Heat, 7, 7), "0.8");
    EXPECT_EQ(Cell(Thermal, 1, 0), "0.001");
    EXPECT_EQ(Cell(Thermal, 3, 2), "300");
    // Headers: the fixed cells.
    EXPECT_EQ(Cell(Slow, 7, 0), Text(catalog::EditorSteam));
    EXPECT_EQ(Cell(Fast, 0, 3), Text(catalog::OutcomeAbsorbName));
    EXPECT_EQ(Cell(Heat, 0, 3), Text(catalog::EditorModerator));
    EXPECT_EQ(Cell(Thermal, 0, 4), Text(catalog::CoolingFactorRow));
    // Row 0 holds headers and cannot be edited; from row 1 down, cells hold values the user may
    // type.
    EXPECT_FALSE(Grid(Slow)->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Grid(Slow)->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(Dialog.Pages()->tabPosition(), QTabWidget::South);
    // Both preset lists open with no selection (index -1), showing only their placeholder text.
    EXPECT_EQ(Dialog.EnrichmentList()->currentIndex(), -1);
    EXPECT_EQ(Dialog.EnrichmentList()->placeholderText(), Text(catalog::PresetEnrichmentInitial));
    EXPECT_EQ(Dialog.ModeratorList()->currentIndex(), -1);
    EXPECT_EQ(Dialog.ModeratorList()->placeholderText(), Text(catalog::PresetLightWater));
    EXPECT_TRUE(AllShown());

    // With nothing typed, OK must raise no box and must leave the set equal to this copy.
    const ParameterSet before = Parameters.Set;
    Click(Dialog.OkButton());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Parameters.Set, before);
    // The main window's second take of the probability grids changes nothing more.
    EXPECT_TRUE(Dialog.TakeProbabilityGrids());
    EXPECT_EQ(Parameters.Set, before);
}

// The editor speaks its catalogue's language: the English of the shipped catalogue, or the
// Hungarian one's, whose texts are the editor's of old.
TEST(ParameterEditorLanguage, TextsComeFromTheCatalogue) {
    struct Case {
        const char* File;
        const char* Title;
        const char* NeutronPage;
        const char* ThermalPage;
        const char* FirstOutcome; // row title of the probability grids
        const char* FirstThermalRow;
        const char* FissionLabel;
        const char* Cancel;
        const char* CapacityMessage; // OK with a moderator capacity of 0
        const char* SumMessage;      // OK with a slow detector column of 9999
    };
    const Case cases[] = {
        {"Lattisim.ini", "Customise", "Neutron physics parameters", "Thermal parameters",
         "Passes through", "Heat capacity", "Fission neutron yield:", "Cancel",
         "Invalid data:0\nThe heat capacity of Moderator must be greater than 0.",
         "Sum of probs<>10000 !   Continue?\nDetector, slow neutrons: 9999"},
        {"lang/hu/Lattisim.ini", "Testreszabás", "Neutronfizikai paraméterek", "Hőtani paraméterek",
         "Továbblépés", "Hőkapacitás", "Neutronok hasadásonként:", "Mégse",
         "Érvénytelen adat:0\nModerátor hőkapacitása: nagyobbnak kell lennie 0-nál.",
         "A valószínűségek összege nem 10 000! Folytatja?\nDetektor, lassú neutronok: 9999"},
    };
    // Each case opens a fresh editor on its own catalogue file. Both message texts and widget
    // texts must come from that file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        PhysicsParameters parameters;
        Catalog texts(std::string(LATTISIM_DATA_DIR) + "/" + c.File);
        ParameterEditor dialog(parameters, texts);
        std::vector<QString> messages;
        // Every box is answered No and only its text is kept, so a dialog that stays open can be
        // driven again.
        dialog.ShowMessage = [&](QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
            messages.push_back(text);
            return QMessageBox::No;
        };
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.Title));
        EXPECT_EQ(dialog.Pages()->tabText(0), QString::fromUtf8(c.NeutronPage));
        EXPECT_EQ(dialog.Pages()->tabText(1), QString::fromUtf8(c.ThermalPage));
        EXPECT_EQ(dialog.Grid(EditorControl::SlowGrid)->item(1, 0)->text(),
                  QString::fromUtf8(c.FirstOutcome));
        EXPECT_EQ(dialog.Grid(EditorControl::ThermalGrid)->item(0, 0)->text(),
                  QString::fromUtf8(c.FirstThermalRow));
        EXPECT_EQ(dialog.CancelButton()->text(), QString::fromUtf8(c.Cancel));
        const auto labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == QString::fromUtf8(c.FissionLabel);
        }));

        // A moderator capacity of 0 in thermal row 0, column 3 makes the first OK fail with the
        // capacity message.
        dialog.Grid(EditorControl::ThermalGrid)->item(0, 3)->setText("0");
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        // The capacity is made valid again and slow detector column 6 is set to 9899. The column
        // sums to 9899 + 0 + 100 + 0 = 9999, so the second OK asks the sum question instead.
        dialog.Grid(EditorControl::ThermalGrid)->item(0, 3)->setText("1");
        dialog.Grid(EditorControl::SlowGrid)->item(1, 6)->setText("9899");
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(messages, (std::vector<QString>{QString::fromUtf8(c.CapacityMessage),
                                                  QString::fromUtf8(c.SumMessage)}));
        // Hiding closes this case's dialog before the next catalogue's dialog is built.
        dialog.hide();
    }
}

TEST_F(ParameterEditorTest, ExecShowsTheSetAtEveryOpeningAndEscapeCancels) {
    Open();
    // Text typed before reject must not survive into the next opening.
    Type(Slow, 1, 1, "1"); // typed, then cancelled
    Dialog.reject();
    // The set is changed while the dialog is closed. The next exec must show 750, so the widgets
    // are filled from the set at each opening.
    Parameters.Set.SourceNeutronCount = 750;
    QString field;
    QString cell;
    // A zero timer fires once exec's event loop runs, so the widgets are read while the dialog is
    // modal. Escape then ends exec with Rejected.
    QTimer::singleShot(0, &Dialog, [&] {
        field = Dialog.Field(EditorControl::SourceNeutronField)->text();
        cell = Cell(Slow, 1, 1);
        QTest::keyClick(&Dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(Dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(field, "750");
    // The cell shows the set's 9990 again, not the typed "1", and the set keeps 9990 too.
    EXPECT_EQ(cell, "9990");
    EXPECT_EQ(Parameters.Set.SlowProb[CellType::Empty][Outcome::Pass], 9990);
}

TEST_F(ParameterEditorTest, SlowColumnOf9999StaysOpenAfterNoAndPassesAfterYes) {
    Open();
    // Column 6 is the detector column. Row 1 becomes 9899, so the column sums to 9999 instead of
    // 10000 and OK asks whether to continue.
    Type(Slow, 6, 1, "9899"); // detector: 9899 + 0 + 100 + 0
    const ParameterSet before = Parameters.Set;
    // Only the first box gets No; any later box is answered Yes.
    Answers = {QMessageBox::No};
    Click(Dialog.OkButton());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, Text(catalog::EditorWarningCaption));
    EXPECT_EQ(Boxes[0].Text, Text(catalog::SumQuestion) + "\nDetector, slow neutrons: 9999");
    EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(Closed());
    // After No, only the offending grid stays shown and the neutron page (index 0) is current, so
    // the user sees the column in question.
    EXPECT_EQ(Shown(), std::vector<EditorControl>{Slow});
    EXPECT_EQ(Dialog.Pages()->currentIndex(), 0);
    EXPECT_EQ(Parameters.Set, before);

    // OK again starts over; Yes lets it through, and everything is shown again.
    Click(Dialog.OkButton());
    // The second OK raises a second question, which the empty queue answers Yes. The typed value
    // is then stored.
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Parameters.Set.SlowProb[CellType::Detector][Outcome::Pass], 9899);
    EXPECT_TRUE(AllShown());
}

TEST_F(ParameterEditorTest, ColumnOf100001FailsInTheSlowGridEvenAfterYesButNotInTheFastGrid) {
    Open();
    const ParameterSet before = Parameters.Set;
    // 65535 + 34466 + 0 + 0 = 100001, which is not 10000, so OK asks the sum question, and the
    // empty queue answers Yes. The slow grid still keeps the dialog open with only itself shown.
    // The fast grid, given the same column, stores it.
    const char* column[] = {"65535", "34466", "0", "0"};
    for (int row = 1; row <= 4; ++row)
        Type(Slow, 5, row, column[row - 1]);
    Click(Dialog.OkButton());
    EXPECT_EQ(Boxes.size(), 1u); // answered Yes, and nothing more is shown
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Shown(), std::vector<EditorControl>{Slow});
    EXPECT_EQ(Parameters.Set, before);

    // Cancelling re-shows every control that the refused OK had hidden.
    Dialog.reject();
    EXPECT_TRUE(AllShown());
    Open();
    for (int row = 1; row <= 4; ++row)
        Type(Fast, 5, row, column[row - 1]);
    // The slow grid's box is cleared so the count below is the fast grid's alone.
    Boxes.clear();
    Click(Dialog.OkButton());
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Closed());
    // Column 5 is stored as the Source row of the fast probabilities, value by value as typed.
    EXPECT_EQ(Parameters.Set.FastProb[CellType::Source], (ProbRow{65535, 34466, 0, 0}));
}

TEST_F(ParameterEditorTest, BadTextIsNamedAndItsCellOrFieldGetsTheFocus) {
    struct Case {
        const char* Name;
        EditorControl Control;
        int Col, Row;
        const char* Text;
        QString Message;
        int Page;
    };
    const QString invalid = Text(catalog::InvalidDataPrefix);
    // Page is the tab holding the bad control: 0 for neutron physics, 1 for thermal. Col and Row
    // matter only for grids.
    const Case cases[] = {
        {"letters", Fast, 3, 2, "12a", invalid + "12a", 0},
        {"too large", Slow, 4, 3, "70000",
         invalid + "70000\nA probability is a whole number from 0 to 65535.", 0},
        {"not a number", EditorControl::SourceNeutronField, 0, 0, "nan", invalid + "nan", 0},
        {"infinite heat transfer", Heat, 6, 2, "inf", invalid + "inf", 1},
        {"moderator capacity 0", Thermal, 3, 0, "0",
         invalid + "0\nThe heat capacity of Moderator must be greater than 0.", 1},
        {"fission yield over 1000", EditorControl::FissionNeutronField, 0, 0, "1000.5",
         invalid + "1000.5\nThe fission neutron yield must be at most 1000.", 0},
        {"source yield 1e308", EditorControl::SourceNeutronField, 0, 0, "1e308",
         invalid + "1e308\nThe source neutron yield must be at most 1000.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        Open();
        // The other page is made current first, so the test proves that the refused OK switches to
        // the bad control's page.
        Dialog.Pages()->setCurrentIndex(1 - c.Page);
        // Field is null for a grid control, so grids are typed through their cells.
        if (QLineEdit* field = Dialog.Field(c.Control))
            field->setText(c.Text);
        else
            Type(c.Control, c.Col, c.Row, c.Text);
        const ParameterSet before = Parameters.Set;
        Click(Dialog.OkButton());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
        EXPECT_EQ(Boxes[0].Caption, Text(catalog::EditorErrorCaption));
        EXPECT_EQ(Boxes[0].Text, c.Message);
        EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_FALSE(Closed());
        EXPECT_EQ(Parameters.Set, before);
        EXPECT_EQ(Shown(), std::vector<EditorControl>{c.Control});
        EXPECT_EQ(Dialog.Pages()->currentIndex(), c.Page);
        // A grid must take the focus with the offending cell current; a field must take the focus
        // itself.
        if (QTableWidget* grid = Grid(c.Control)) {
            EXPECT_TRUE(grid->hasFocus());
            EXPECT_EQ(grid->currentColumn(), c.Col);
            EXPECT_EQ(grid->currentRow(), c.Row);
        } else {
            EXPECT_TRUE(Dialog.Field(c.Control)->hasFocus());
        }
        // Cancelling restores all controls before the next case opens the dialog again.
        Dialog.reject();
        EXPECT_TRUE(AllShown());
    }
}

TEST_F(ParameterEditorTest, AsymmetricHeatCellAsksOnce) {
    Open();
    // Only this one cell changes, so the heat grid stops being symmetric and OK asks the symmetry
    // question.
    Type(Heat, 2, 3, "0.7");
    // No keeps the dialog open with only the heat grid shown. The thermal page (index 1) is
    // current, with the changed cell at column 2, row 3.
    Answers = {QMessageBox::No};
    Click(Dialog.OkButton());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Text(catalog::SymmetryQuestion));
    EXPECT_EQ(Shown(), std::vector<EditorControl>{Heat});
    EXPECT_EQ(Dialog.Pages()->currentIndex(), 1);
    EXPECT_EQ(Grid(Heat)->currentColumn(), 2);
    EXPECT_EQ(Grid(Heat)->currentRow(), 3);

    Boxes.clear();
    // OK is clicked from page 0 this time. The question comes once more, the default Yes accepts,
    // and after closing, page 0 is current again.
    Dialog.Pages()->setCurrentIndex(0);
    Click(Dialog.OkButton());
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Dialog.Pages()->currentIndex(), 0); // the page of the OK comes back
    // The typed 0.7 lands in HeatTransfer[1][2] while its mirror [2][1] keeps 1.0, so accepting
    // stores the grid unsymmetric.
    EXPECT_EQ(Parameters.Set.HeatTransfer[1][2], 0.7);
    EXPECT_EQ(Parameters.Set.HeatTransfer[2][1], 1.0);
}

TEST_F(ParameterEditorTest, SaveThenCancelKeepsTheTypedValues) {
    Open();
    Type(Slow, 2, 1, "8000");
    Dialog.Field(EditorControl::FissionNeutronField)->setText("2.75");
    // The save dialog hook returns a path inside the test's own folder.
    SavePath = QString::fromStdString(Folder.File("typed.prb"));
    Click(Dialog.SaveButton());
    EXPECT_TRUE(Boxes.empty());
    // Cancel after Save still leaves the typed values in the set, so Save has taken them into
    // Parameters.Set.
    Click(Dialog.CancelButton());
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Parameters.Set.SlowProb[CellType::Uranium][Outcome::Pass], 8000);
    EXPECT_EQ(Parameters.Set.FissionNeutronCount, 2.75);

    ParameterSet saved;
    // The written file reads back to the very set that Save took over.
    ASSERT_TRUE(LoadParameterFile(SavePath.toStdString(), saved));
    EXPECT_EQ(saved, Parameters.Set);
}

TEST_F(ParameterEditorTest, SaveRefusesTextsThatDoNotConvertAndWritesNothing) {
    // Save has no check of OK, but it writes no file that Load would refuse.
    const std::pair<EditorControl, const char*> refusals[] = {
        {Thermal, "'0' is not a valid heat capacity of Steam: it must be greater than 0"},
        {EditorControl::SourceNeutronField,
         "'5000' is not a valid source neutron yield: it must be at most 1000"},
    };
    for (const auto& [control, message] : refusals) {
        SCOPED_TRACE(message);
        Boxes.clear();
        Open();
        // A change that Save would otherwise take over. The set must stay unchanged when Save is
        // refused.
        Type(Slow, 1, 1, "1");
        if (control == Thermal)
            Type(Thermal, 7, 0, "0"); // steam capacity
        else
            Dialog.Field(control)->setText("5000");
        SavePath = QString::fromStdString(Folder.File("refused.prb"));
        const ParameterSet before = Parameters.Set;
        Click(Dialog.SaveButton());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, QString::fromUtf8(message));
        EXPECT_EQ(Parameters.Set, before);
        // The refused Save leaves the test folder empty: no file is created at all.
        EXPECT_TRUE(Folder.Names().empty());
        Dialog.reject();
    }
}

TEST_F(ParameterEditorTest, LoadReplacesTheSetAndCancelDoesNotUndoIt) {
    ParameterSet other = Parameters.Set;
    // The absorber row still sums to 1 + 2 + 3 + 9994 = 10000.
    other.FastProb[CellType::Absorber] = {1, 2, 3, 9994};
    other.HeatCapacity[CellType::Empty] = 0.125;
    other.HeatScale = 0.002;
    const std::string path = Folder.File("other.prb");
    ASSERT_TRUE(SaveParameterFile(path, other));
    Open();
    OpenPath = QString::fromStdString(path);
    // Load puts the file's set into Parameters.Set and into the grids at once, without waiting for
    // OK.
    Click(Dialog.LoadButton());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Parameters.Set, other);
    EXPECT_EQ(Cell(Fast, 4, 4), "9994");
    EXPECT_EQ(Cell(Thermal, 1, 0), "0.125");
    Click(Dialog.CancelButton());
    // Cancel does not restore the set that was there before the Load.
    EXPECT_EQ(Parameters.Set, other);
}

// Load and Save start in the folder of the parameter file last loaded or saved, in the next
// program run too, and else in the documents folder; a refused file is not remembered.
TEST_F(ParameterEditorTest, FileDialogsStartInTheFolderLastUsedElseTheDocuments) {
    // The expected start folder when nothing is remembered, or when the remembered folder no
    // longer exists.
    const DocumentsFolder documents;
    TempFolder settingsFolder("settings");
    TempFolder other("other");
    const QString here = QString::fromStdString(Folder.Path().string());
    const QString saved = QString::fromStdString(Folder.File("saved.prb"));
    // An INI file in a temporary folder. A new QSettings on the same file plays the part of the
    // next program run.
    auto settings = std::make_unique<QSettings>(
        QString::fromStdString(settingsFolder.File("settings.ini")), QSettings::IniFormat);
    // The hooks are copied from the fixture's dialog, so Boxes, StartFolders and the two paths
    // serve this editor too.
    const auto run = [&] { // one program run's editor, on the settings file
        auto editor = std::make_unique<ParameterEditor>(Parameters, Texts, settings.get());
        editor->ShowMessage = Dialog.ShowMessage;
        editor->ChooseOpenPath = Dialog.ChooseOpenPath;
        editor->ChooseSavePath = Dialog.ChooseSavePath;
        editor->ShowParameters();
        return editor;
    };
    auto editor = run();
    SavePath = saved;
    // Nothing is remembered yet, so this Save starts in the documents folder. After it, the folder
    // of saved.prb is remembered.
    editor->SaveCommand();
    OpenPath = QString::fromStdString(other.File("damaged.prb"));
    // Ten zero bytes are refused on Load. The folder of the refused file is not remembered, so the
    // next Load still starts in `here`.
    WriteBytes(OpenPath.toStdString(), Bytes(10, 0));
    editor->LoadCommand();
    EXPECT_EQ(Boxes.size(), 1u); // the damaged file's message
    OpenPath = saved;
    editor->LoadCommand();
    EXPECT_EQ(StartFolders, (std::vector<QString>{documents.Path(), here, here}));

    // The editor holds settings.get(), which the next statement deletes, so the editor is
    // destroyed first.
    editor.reset();
    settings = std::make_unique<QSettings>(
        QString::fromStdString(settingsFolder.File("settings.ini")), QSettings::IniFormat);
    editor = run(); // the next program run
    StartFolders.clear();
    // Even a cancelled Save starts in the folder remembered from the first run.
    SavePath.clear(); // cancelled
    editor->SaveCommand();
    // Once the remembered folder is gone, Save falls back to the documents folder.
    std::filesystem::remove_all(Folder.Path());
    editor->SaveCommand();
    EXPECT_EQ(StartFolders, (std::vector<QString>{here, documents.Path()}));
}

TEST_F(ParameterEditorTest, RefusedFileIsNamedAndChangesNothing) {
    struct Case {
        const char* Name;
        Bytes Image;
        const char* Reason;
    };
    // Each image is the encoded defaults with exactly one value made invalid, so the refusal names
    // that value.
    Bytes zeroHeatScale(paramrecord::Size);
    PhysicsParameters defaults;
    ParameterSet set = defaults.Set;
    set.HeatScale = 0;
    paramrecord::Encode(set, zeroHeatScale.data());
    Bytes zeroCapacity(paramrecord::Size);
    set = defaults.Set;
    set.HeatCapacity[CellType::Moderator] = 0;
    paramrecord::Encode(set, zeroCapacity.data());
    Bytes hugeYield(paramrecord::Size);
    set = defaults.Set;
    set.FissionNeutronCount = 2000;
    paramrecord::Encode(set, hugeYield.data());
    // One image is too short, one is a single byte longer than a record, and three have the right
    // size but carry a bad value.
    const Case cases[] = {
        {"ten bytes", Bytes(10, 1), "10 bytes"},
        {"one byte too many", Bytes(paramrecord::Size + 1, 0), "more than 648 bytes"},
        {"HeatScale 0", zeroHeatScale, "HeatScale"},
        {"moderator capacity 0", zeroCapacity,
         "the heat capacity of Moderator is 0; it must be greater than 0"},
        {"fission yield 2000", hugeYield,
         "the fission neutron yield is 2000; it must be at most 1000"},
    };
    Open();
    // A typed cell that must keep its text, showing a refused Load touches neither the set nor the
    // grids.
    Type(Slow, 1, 1, "123"); // typed text stays too
    const ParameterSet before = Parameters.Set;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        const std::string path = Folder.File(std::string(c.Name) + ".prb");
        WriteBytes(path, c.Image);
        OpenPath = QString::fromStdString(path);
        Click(Dialog.LoadButton());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
        // The message must name both the refused file's path and the reason.
        EXPECT_TRUE(Boxes[0].Text.contains(QString::fromStdString(path)));
        EXPECT_TRUE(Boxes[0].Text.contains(QString::fromUtf8(c.Reason)));
        EXPECT_EQ(Parameters.Set, before);
        EXPECT_EQ(Cell(Slow, 1, 1), "123");
    }
}

TEST_F(ParameterEditorTest, SetWithoutAUsableHeatScaleIsRefusedAtOkAndPointsAtLoad) {
    // As a layout file could have left it: no grid shows HeatScale.
    Parameters.Set.HeatScale = 0;
    const ParameterSet before = Parameters.Set;
    Open();
    Click(Dialog.OkButton());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, Text(catalog::EditorErrorCaption));
    EXPECT_TRUE(Boxes[0].Text.startsWith(Text(catalog::InvalidDataPrefix) + "0\n"));
    EXPECT_TRUE(Boxes[0].Text.contains(Text(catalog::HeatScaleName)));
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(AllShown());
    EXPECT_TRUE(Dialog.LoadButton()->hasFocus());
    EXPECT_EQ(Parameters.Set, before);
}

TEST_F(ParameterEditorTest, PresetButtonsMoveOneColumnBetweenGridsAndSlots) {
    Open();
    const ParameterSet before = Parameters.Set;
    // With nothing selected the buttons do nothing.
    Type(Fast, 2, 1, "1");
    // The lists are still at index -1, so neither button changes the grid or the presets.
    Click(Dialog.EnrichmentLoadButton());
    Click(Dialog.EnrichmentSaveButton());
    EXPECT_EQ(Cell(Fast, 2, 1), "1");
    EXPECT_EQ(Parameters.EnrichmentPresets, PhysicsParameters().EnrichmentPresets);

    // Graphite+water has no rows before something is saved into it.
    Dialog.ModeratorList()->setCurrentIndex(2);
    Click(Dialog.ModeratorLoadButton());
    for (EditorControl grid : {Slow, Fast})
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(Cell(grid, 3, row), "0");
    EXPECT_EQ(Cell(Slow, 2, 1), "8295"); // the uranium column is not touched

    Dialog.EnrichmentList()->setCurrentIndex(1);
    // Saving into enrichment slot 1 copies column 2 of both grids, including the fast cell typed
    // as 1 above.
    Click(Dialog.EnrichmentSaveButton());
    EXPECT_EQ(Parameters.EnrichmentPresets[1].Fast, (ProbRow{1, 10, 500, 30}));
    EXPECT_EQ(Parameters.EnrichmentPresets[1].Slow, (ProbRow{8295, 1205, 500, 0}));
    Dialog.EnrichmentList()->setCurrentIndex(2);
    // Loading slot 2 overwrites column 2 of both grids with that slot's values.
    Click(Dialog.EnrichmentLoadButton());
    EXPECT_EQ(Cell(Fast, 2, 2), "500");
    EXPECT_EQ(Cell(Slow, 2, 2), "1700");
    // The set changes only at OK.
    EXPECT_EQ(Parameters.Set, before);

    // A negative value cannot be a probability, so saving into the slot raises one box and leaves
    // slot 2 unchanged.
    Type(Slow, 2, 3, "-5");
    Click(Dialog.EnrichmentSaveButton());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "'-5' is not a valid probability (0 to 65535)");
    EXPECT_EQ(Parameters.EnrichmentPresets[2], PhysicsParameters().EnrichmentPresets[2]);
}

TEST_F(ParameterEditorTest, PrintButtonPrintsOntoTheChosenPrinter) {
    Open();
    const QString pdf = QString::fromStdString(Folder.File("set.pdf"));
    int asked = 0;
    // The print dialog hook is replaced by one that sends the output to a PDF file and accepts.
    // Printing then writes more than 1000 bytes starting with %PDF-.
    Dialog.ChoosePrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    Click(Dialog.PrintButton());
    EXPECT_EQ(asked, 1);
    const Bytes written = ReadBytes(pdf.toStdString());
    ASSERT_GT(written.size(), 1000u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 5), "%PDF-");
}

TEST_F(ParameterEditorTest, TextStillInTheCellEditorCountsAtOk) {
    Open();
    QTableWidget* grid = Grid(Fast);
    grid->setFocus();
    // setCurrentCell takes row 2, column 3, in the opposite order to the Cell helper.
    grid->setCurrentCell(2, 3);
    // The first key opens the cell's editor holding "1". The following "2a" makes the editor's
    // text "12a" without committing it.
    QTest::keyClick(grid, Qt::Key_1); // typing opens the cell's editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, "2a");
    // OK must read the text still open in the cell editor, so the message names "12a".
    Click(Dialog.OkButton());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Text(catalog::InvalidDataPrefix) + "12a");
}

} // namespace
} // namespace lattisim
