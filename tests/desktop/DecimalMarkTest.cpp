// Numbers as each language writes them, in the real window: the Hungarian window shows the
// decimal comma wherever a number has a fraction and takes a comma or a point where one is
// typed; the English window keeps the point, and files keep the point in both.

#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "desktop/dialogs/CriticalRodDialog.h"
#include "desktop/dialogs/FailureDialog.h"
#include "desktop/mainwindow/FloatingPanels.h"
#include "desktop/mainwindow/LatticeUndo.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "desktop/parameters/ParameterEditor.h"
#include "desktop/plotwindow/PlotWindow.h"
#include "lattice/RunState.h"
#include "run/HistoryFile.h"
#include "text/CatalogEntries.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace lattisim {
namespace {

using namespace test;

struct Language {
    const char* Name;
    const char* Catalogue; // in the data folder
    char Mark;             // the decimal mark its numbers are shown with
};

const Language Languages[] = {
    {"English", "Lattisim.ini", '.'},
    {"Hungarian", "lang/hu/Lattisim.ini", ','},
};

struct DecimalMarkTest : ::testing::TestWithParam<Language>, MainWindowHarness {
    DecimalMarkTest() : MainWindowHarness(GetParam().Catalogue) {}
    bool Comma() const { return GetParam().Mark == ','; }
    // A number's text as the language writes it.
    QString Marked(QString pointText) const {
        return pointText.replace('.', QChar(GetParam().Mark));
    }
};

// The clock, the ratio, the power, the run's step in the Edit menu, the failure report and the
// cells' compact numbers.
TEST_P(DecimalMarkTest, DisplaysWriteFractionsWithTheLanguagesMark) {
    Model().SetCellKind({9, 9}, CellType::Source);
    Model().SetCellKind({9, 10}, CellType::Moderator);
    for (int i = 0; i < 6; ++i)
        Window->OneStep();
    const StatusStrip* status = Window->Status();
    EXPECT_EQ(status->TimeDisplay()->text(), Marked("       1.2 ms"));
    const QString mark = QRegularExpression::escape(QString(QChar(GetParam().Mark)));
    EXPECT_TRUE(QRegularExpression("^ *\\d+" + mark + "\\d{7}$")
                    .match(status->RatioDisplay()->text())
                    .hasMatch())
        << status->RatioDisplay()->text().toStdString();
    EXPECT_EQ(status->Display(StatusStrip::ProducedPower)->text(), Marked("0.000 MW"));
    EXPECT_EQ(Window->EditHistory()->UndoAction()->text(),
              Text(catalog::UndoNamedMenu).arg(Text(catalog::RunStepName).arg(Marked("1.2"))));

    RunState failed;
    failed.FailureCode = FailureMelting;
    failed.FailureTime = 130.8;
    Window->FailureBox()->Prepare(failed);
    EXPECT_EQ(Window->FailureBox()->TimeField()->text(), Marked("130.8 ms"));

    Model().SetCellPopulation({2, 2}, true, 12345);
    Lattice().grab(); // painted, the picture is brought up to the model
    ASSERT_GT(Lattice().Picture().RowCount(), 2);
    EXPECT_EQ(Lattice().Picture().CellAt(2, 2).Lines[0].Text(), Marked("12.3k").toStdString());
}

// The base value's field: shown with the language's mark, it takes a point in every language
// and a comma where the language writes one; a comma in English gets the clear message.
TEST_P(DecimalMarkTest, BaseValueTakesTheLanguagesMarkAndThePoint) {
    auto* panel = Window->findChild<BaseValuePanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ValueField()->text(), Marked("1.000"));
    panel->ShowOnTop();
    panel->ValueField()->setText("1.25");
    ClickButton(panel, catalog::ApplyButton);
    EXPECT_EQ(Window->BaseMultiplication(), 1.25);
    EXPECT_TRUE(Messages.empty());

    panel->ShowOnTop();
    panel->ValueField()->setText("2,5");
    ClickButton(panel, catalog::ApplyButton);
    if (Comma()) {
        EXPECT_EQ(Window->BaseMultiplication(), 2.5);
        EXPECT_TRUE(Messages.empty());
    } else {
        EXPECT_EQ(Window->BaseMultiplication(), 1.25);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], Text(catalog::InvalidBaseValue));
        EXPECT_TRUE(panel->isVisible());
    }
}

// The editor shows its reals with the language's mark and takes what the user types with it or
// with the point; a comma in English is refused by name, and nothing is stored.
TEST_P(DecimalMarkTest, ParameterEditorShowsAndTakesTheLanguagesMark) {
    PhysicsParameters parameters;
    ParameterEditor editor(parameters, Texts);
    std::vector<QString> boxes;
    editor.ShowMessage = [&boxes](QMessageBox::Icon, const QString&, const QString& text,
                                  QMessageBox::StandardButtons) {
        boxes.push_back(text);
        return QMessageBox::Yes;
    };
    editor.show();
    QLineEdit* fission = editor.Field(EditorControl::FissionNeutronField);
    EXPECT_EQ(fission->text(), Marked("2.5"));
    EXPECT_EQ(editor.Grid(EditorControl::ThermalGrid)->item(0, 1)->text(), Marked("0.001"));

    fission->setText("3,75");
    editor.Field(EditorControl::SourceNeutronField)->setText("12.5");
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    if (Comma()) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(parameters.Set.FissionNeutronCount, 3.75);
        EXPECT_EQ(parameters.Set.SourceNeutronCount, 12.5);
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains("3,75")) << boxes[0].toStdString();
        EXPECT_EQ(parameters.Set, PhysicsParameters().Set);
    }
    editor.hide();
}

// The plot window's read-out and tick labels take the mark; the CSV it saves keeps the point.
TEST_P(DecimalMarkTest, PlotWritesTheMarkButItsCsvKeepsThePoint) {
    const std::string history = Folder.File("plot.dta");
    HistoryRecord record;
    record.HeatProduced = 1000;
    record.HeatRemoved = 800;
    ASSERT_TRUE(WriteHistoryFile(history, {record, record}));
    PlotWindow plot(Texts);
    plot.SetSources({&Model(), history, [] { return 1; }, [] { return 0; }});
    plot.Activate();
    plot.ReadoutAt({60, 202 + static_cast<int>(
                                  std::lround((1000 - plot.YAxis.AxisMin) * plot.Picture.YScale))});
    EXPECT_TRUE(plot.VerticalReadout()->text().endsWith(Marked("= 0.005")))
        << plot.VerticalReadout()->text().toStdString();

    // The power axis is labelled in thousandths: its labels differ from the point's exactly
    // where the language writes a comma.
    PlotPicture withPoint;
    withPoint.Paint(plot.Series, plot.XAxis, plot.YAxis);
    EXPECT_NE(TickLabel(plot.YAxis, 1, DecimalMark::Point).find('.'), std::string::npos);
    EXPECT_EQ(plot.Picture.Image() != withPoint.Image(), Comma());

    // The same bytes in every language: its numbers' point is the file's own.
    const QString csvPath = QString::fromStdString(Folder.File("plot.csv"));
    ASSERT_TRUE(plot.SaveCsv(csvPath));
    const std::vector<std::uint8_t> bytes = ReadBytes(csvPath.toStdString());
    const std::string csv(bytes.begin(), bytes.end());
    const std::string rows = "\n0,0.005,0.004\n4,0.005,0.004\n"; // a record each 4 ms
    ASSERT_GE(csv.size(), rows.size());
    EXPECT_EQ(csv.substr(csv.size() - rows.size()), rows) << csv;
    plot.hide();
}

// The critical-rod search writes its growth factors with the mark.
TEST_P(DecimalMarkTest, CriticalRodSearchWritesTheMark) {
    // A little uranium in moderator: subcritical even with the rod out.
    for (int row = 4; row <= 6; ++row)
        for (int col = 4; col <= 6; ++col)
            Model().SetCellKind({row, col},
                                row == 5 && col == 5 ? CellType::Uranium : CellType::Moderator);
    for (QAction* action : Window->findChildren<QAction*>())
        if (action->text() == Text(catalog::FindCriticalRodMenu))
            action->trigger();
    auto* dialog = Window->findChild<CriticalRodDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Searching(); }, 60000));
    QCoreApplication::processEvents();
    const QString text = dialog->ResultText()->text();
    const QString mark = QRegularExpression::escape(QString(QChar(GetParam().Mark)));
    EXPECT_TRUE(QRegularExpression("\\d" + mark + "\\d{4}\\b").match(text).hasMatch())
        << text.toStdString();
    dialog->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, DecimalMarkTest, ::testing::ValuesIn(Languages),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lattisim
