// The cell inspector: its rows and values, and how the lattice opens and hides it.

#include "desktop/inspector/CellInspector.h"
#include "TestFiles.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/MainWindow.h"
#include "text/CatalogEntries.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace lattisim {
namespace {

using namespace test;

// The fixture holds a catalogue read from the data folder, a fresh model and an inspector on that
// catalogue. Texts is declared before Window, so it is built first and is ready when the
// inspector's constructor takes it.
struct CellInspectorTest : ::testing::Test {
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"};
    LatticeModel Model{540, 365};
    CellInspector Window{Texts};
    // Turns a catalogue entry into a QString, so that it can be compared with a label's text.
    QString Text(int entry) { return QString::fromStdString(Texts.CatalogText(entry)); }
};

// The inspector's height depends on the material: absorber 60, empty 80, uranium 100, moderator
// 120. Steam is named as moderator and is just as tall.
TEST_F(CellInspectorTest, RowsAndHeightFollowTheMaterial) {
    struct Case {
        CellType Kind;
        int Text;
        int Height;
    } cases[] = {{CellType::Absorber, catalog::MaterialAbsorber, 60},
                 {CellType::Empty, catalog::MaterialEmpty, 80},
                 {CellType::Uranium, catalog::MaterialUranium, 100},
                 {CellType::Moderator, catalog::MaterialModerator, 120},
                 {CellType::Steam, catalog::MaterialModerator, 120}};
    for (const Case& c : cases) {
        // The same cell is changed and the inspector reopened for every case, so a row left over
        // from the previous material would show up in the height.
        Model.CoreLattice[2][2].Kind = c.Kind;
        Window.Open(Model, {2, 2}, {100, 100});
        // The material's number is streamed so that a failure names its case.
        EXPECT_EQ(Window.height(), c.Height) << static_cast<int>(c.Kind);
        EXPECT_EQ(Window.Value(CellInspector::MaterialRow)->text(), Text(c.Text))
            << static_cast<int>(c.Kind);
    }
}

// Counts are rounded with halves going to the even neighbour, so 2.5 shows as 2 and 3.5 as 4. The
// steam fraction 0.456 shows as 46 %.
TEST_F(CellInspectorTest, ShowsRoundedValuesAndSteamInPercent) {
    Model.SetCellKind({3, 3}, CellType::Moderator);
    Cell& cell = Model.CoreLattice[3][3];
    cell.SteamFraction = 0.456;
    cell.FastCount = 2.5;
    cell.SlowCount = 3.5;
    Window.Open(Model, {3, 3}, {0, 0});
    EXPECT_EQ(Window.Value(CellInspector::SteamRow)->text(), "46 %");
    EXPECT_EQ(Window.Value(CellInspector::FastRow)->text(), "2");
    EXPECT_EQ(Window.Value(CellInspector::SlowRow)->text(), "4");
    cell.FastCount = 77;
    // Refresh re-reads the model for the cell that is already open, with no second Open.
    Window.Refresh(Model);
    EXPECT_EQ(Window.Value(CellInspector::FastRow)->text(), "77");
}

// Every caption and value is drawn whole, each caption with a colon, the values in one column.
TEST_F(CellInspectorTest, TextsFitAndValuesAlign) {
    for (CellType kind : {CellType::Moderator, CellType::Uranium, CellType::Detector}) {
        Model.SetCellKind({2, 2}, kind);
        // A ten-digit population is the widest value the rows have to hold.
        Model.SetCellPopulation({2, 2}, false, 1234567890);
        Window.Open(Model, {2, 2}, {0, 0});
        int valueColumn = -1;
        for (QLabel* label : Window.findChildren<QLabel*>()) {
            // A row that this material does not show is hidden, and it need not fit.
            if (!label->isVisibleTo(&Window))
                continue;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
            // The label's right edge, in window coordinates, must lie within the window.
            EXPECT_LE(label->mapTo(&Window, QPoint(label->width(), 0)).x(), Window.width())
                << label->text().toStdString();
        }
        for (int row = 0; row < CellInspector::RowCount; ++row) {
            QLabel* value = Window.Value(static_cast<CellInspector::Row>(row));
            // The first row's value sets the column that every other value must share.
            if (valueColumn < 0)
                valueColumn = value->x();
            EXPECT_EQ(value->x(), valueColumn) << row;
        }
        const auto captions = Window.findChildren<QLabel*>();
        for (QLabel* label : captions) {
            // Any label left of the value column counts as a caption.
            if (label->x() < valueColumn) {
                EXPECT_TRUE(label->text().endsWith(':')) << label->text().toStdString();
            }
        }
    }
    Window.hide();
}

TEST(CellInspectorOnTheLattice, OpensOnARightPressOnlyWhileNoRunGoesOn) {
    TempFolder folder("inspector");
    Catalog texts(std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini");
    StartupState startup;
    startup.DataDir = folder.Path().string();
    startup.HistoryFileName = folder.File("Ndata.dta");
    MainWindow window(startup, texts);
    window.show();
    LatticeView& grid = *window.Lattice();
    window.Model().SetCellKind({4, 5}, CellType::Uranium);
    // The centre of row 4, column 5 on a 20-pixel pitch: x = 5·20+10 = 110, y = 4·20+10 = 90.
    const QPoint cell(5 * 20 + 10, 4 * 20 + 10);

    QTest::mousePress(&grid, Qt::RightButton, {}, cell);
    EXPECT_TRUE(window.Inspector()->isVisible());
    EXPECT_EQ(window.Inspector()->InspectedCell, (CellPos{4, 5}));
    // The inspector only lives while the button is held, so releasing it hides the inspector.
    QTest::mouseRelease(&grid, Qt::RightButton, {}, cell);
    EXPECT_FALSE(window.Inspector()->isVisible());

    window.Start();
    QTest::mousePress(&grid, Qt::RightButton, {}, cell);
    EXPECT_FALSE(window.Inspector()->isVisible());
    // While a run goes on, a right press neither opens the inspector nor starts a gesture in the
    // simulation.
    EXPECT_FALSE(window.Sim().InGesture());
    QTest::mouseRelease(&grid, Qt::RightButton, {}, cell);
    window.Stop();
    window.close();
}

} // namespace
} // namespace lattisim
