// The colour key beside the lattice, in a real main window.

#include "desktop/latticeview/ColourKey.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "desktop/DisplayColours.h"
#include "desktop/latticeview/LatticeView.h"
#include "desktop/mainwindow/ClickableLabel.h"
#include "desktop/mainwindow/FloatingPanels.h"
#include "desktop/mainwindow/MainWindow.h"
#include "desktop/mainwindow/StatusStrip.h"
#include "lattice/ColourTable.h"
#include "text/CatalogEntries.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace lattisim {
namespace {

using namespace test;

struct ColourKeyTest : MainWindowTest {
    ColourKeyTest() { QApplication::processEvents(); }

    ColourKey& Key() { return *Window->findChild<ColourKey*>(); }

    // The two ways of switching the colouring: the status strip's tabs, and the caption of
    // the base-value panel that flips it.
    void ClickColouringTab(bool temperatures) {
        QTabBar* tabs = Window->Status()->ColouringTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(temperatures ? 1 : 0).center());
        QApplication::processEvents();
    }
    void ClickViewToggle() {
        auto* panel = Window->findChild<BaseValuePanel*>();
        panel->ShowOnTop();
        for (auto* label : panel->findChildren<ClickableLabel*>())
            if (label->text() == Text(catalog::BaseValueLabel))
                QTest::mouseClick(label, Qt::LeftButton);
        panel->hide();
        QApplication::processEvents();
    }
    void ShowTemperatures() {
        ClickColouringTab(true);
        ASSERT_TRUE(Key().isVisible());
    }
    // The pixel of a cell right of its texts, inside its outline.
    QColor PixelOfCell(int row, int col) {
        const QImage image = Lattice().grab().toImage();
        return image.pixelColor(col * Model().Pitch + Model().Pitch - 3, row * Model().Pitch + 9);
    }
};

// The key shows with the temperatures and hides with the neutrons, whichever control switched
// them; the window keeps its size, and the lattice stays where it is, centred in the room the
// key keeps for itself even while hidden.
TEST_F(ColourKeyTest, ComesAndGoesWithTheTemperatureColouring) {
    const struct {
        const char* Name;
        std::function<void(ColourKeyTest&, bool temperatures)> Switch;
    } ways[] = {
        {"colouring tabs", [](ColourKeyTest& t, bool on) { t.ClickColouringTab(on); }},
        {"base-value caption", [](ColourKeyTest& t, bool) { t.ClickViewToggle(); }},
    };
    const QSize size = Window->size();
    const QWidget* host = Lattice().parentWidget();
    const auto centred = [&](int room) {
        const int left = Lattice().x();
        return Lattice().width() <= room && std::abs(left - (room - left - Lattice().width())) <= 1;
    };
    const QPoint place = Lattice().mapTo(Window.get(), QPoint());
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        EXPECT_FALSE(Key().isVisible());
        EXPECT_TRUE(centred(Key().x()));

        way.Switch(*this, true);
        EXPECT_TRUE(Lattice().Options.ShowTemperatures);
        EXPECT_TRUE(Key().isVisible());
        EXPECT_EQ(Window->size(), size);
        EXPECT_EQ(Key().geometry().right(), host->width() - 1);
        EXPECT_EQ(Key().height(), host->height());
        EXPECT_TRUE(centred(Key().x()));
        EXPECT_EQ(Lattice().mapTo(Window.get(), QPoint()), place);

        way.Switch(*this, false);
        EXPECT_FALSE(Lattice().Options.ShowTemperatures);
        EXPECT_FALSE(Key().isVisible());
        EXPECT_EQ(Window->size(), size);
        EXPECT_EQ(Lattice().mapTo(Window.get(), QPoint()), place);
    }
}

// Each bar runs from the first entry of its material's ramp at its foot to the last at its
// head, through the ramp in order; its ends have the colours of lattice cells at 20 degrees
// and at the ramp's top.
TEST_F(ColourKeyTest, BarsShowTheRampsAsTheLatticeDoes) {
    ShowTemperatures();
    const std::vector<ColourKey::RampBar> bars = Key().Bars();
    ASSERT_EQ(bars.size(), 3u);
    const QImage image = Key().grab().toImage();
    int col = 1;
    for (const ColourKey::RampBar& bar : bars) {
        const CellType kind = bar.Ramp.Material;
        SCOPED_TRACE(static_cast<int>(kind));
        const auto& row = CellColourTable()[kind];
        const int x = bar.Bar.center().x();
        const QColor foot = image.pixelColor(x, bar.Bar.bottom());
        const QColor head = image.pixelColor(x, bar.Bar.top());
        EXPECT_EQ(foot, ToQColor(row[0]));
        EXPECT_EQ(head, ToQColor(row[ColourRampLength - 1]));

        Model().SetCellKind({2, col}, kind);
        Model().CoreLattice[2][col].Temperature = 20;
        Model().SetCellKind({4, col}, kind);
        Model().CoreLattice[4][col].Temperature = bar.Ramp.TopTemperature;
        EXPECT_EQ(PixelOfCell(2, col), foot);
        EXPECT_EQ(PixelOfCell(4, col), head);
        col += 2;

        // From the foot up, every row is an entry of the ramp, never a lower one than below.
        int previous = 0;
        for (int y = bar.Bar.bottom(); y >= bar.Bar.top(); --y) {
            const QColor pixel = image.pixelColor(x, y);
            const auto entry = std::find_if(row.begin(), row.end(),
                                            [&](Colour c) { return ToQColor(c) == pixel; });
            ASSERT_NE(entry, row.end()) << "row " << y;
            const int index = static_cast<int>(entry - row.begin());
            EXPECT_GE(index, previous) << "row " << y;
            previous = index;
        }
    }
}

// The names and the temperatures at the foot, the middle and the head of each bar; each
// temperature stands at the bar's row of that temperature and is painted there.
TEST_F(ColourKeyTest, LabelsNameTheMaterialsAndTheirTemperatures) {
    ShowTemperatures();
    const struct {
        int Name;
        const char* Marks[3];
    } expected[] = {
        {catalog::MaterialEmpty, {"20 °C", "51 °C", "81 °C"}},
        {catalog::MaterialUranium, {"20 °C", "939 °C", "1857 °C"}},
        {catalog::MaterialModerator, {"20 °C", "204 °C", "387 °C"}},
    };
    const std::vector<ColourKey::RampBar> bars = Key().Bars();
    ASSERT_EQ(bars.size(), std::size(expected));
    const QImage image = Key().grab().toImage();
    const QColor background = Key().palette().color(QPalette::Window);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ColourKey::RampBar& bar = bars[i];
        SCOPED_TRACE(bar.Name.toStdString());
        EXPECT_EQ(bar.Name, Text(expected[i].Name));
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(bar.Marks[m].Text, QString::fromUtf8(expected[i].Marks[m])) << m;
        EXPECT_EQ(bar.Marks[0].Y, bar.Bar.bottom());
        EXPECT_EQ(bar.Marks[2].Y, bar.Bar.top());
        const double step = (bar.Ramp.TopTemperature - bar.Ramp.LowTemperature) /
                            (bar.Bar.bottom() - bar.Bar.top());
        EXPECT_NEAR(ColourKey::TemperatureAt(bar, bar.Marks[1].Y), bar.Marks[1].Temperature,
                    step / 2);
        // Some pixel of text right of the bar, on each mark's row.
        for (const ColourKey::TemperatureLabel& mark : bar.Marks) {
            bool painted = false;
            for (int x = bar.Bar.right() + 2; x < image.width(); ++x)
                for (int y = mark.Y - 3; y <= mark.Y + 3; ++y)
                    painted = painted || image.pixelColor(x, y) != background;
            EXPECT_TRUE(painted) << mark.Text.toStdString();
        }
    }
}

} // namespace
} // namespace lattisim
