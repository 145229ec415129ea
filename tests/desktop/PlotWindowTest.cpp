// The plot window and the cell inspector, on the real widgets; the picture is checked pixel
// by pixel where the drawing is the behaviour.

#include "desktop/plotwindow/PlotWindow.h"
#include "TestFiles.h"
#include "run/HistoryFile.h"
#include "text/CatalogEntries.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace lattisim {
namespace {

using namespace test;

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Green(0, 255, 0);

struct PlotWindowTest : ::testing::Test {
    TempFolder Folder{"plot"};
    Catalog Texts{std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini"};
    std::unique_ptr<LatticeModel> Model = std::make_unique<LatticeModel>(540, 365);
    int QuantityTab = 0;
    int ViewTab = 0;
    PlotWindow Dialog{Texts};

    PlotWindowTest() {
        Dialog.SetSources({Model.get(), Folder.File("Ndata.dta"), [this] { return QuantityTab; },
                           [this] { return ViewTab; }});
        WriteHistory({});
    }
    void WriteHistory(const std::vector<HistoryRecord>& records) {
        ASSERT_TRUE(WriteHistoryFile(Folder.File("Ndata.dta"), records));
    }
    static HistoryRecord Neutron(double fast, double slow) {
        HistoryRecord record;
        record.FastTotal = fast;
        record.SlowTotal = slow;
        return record;
    }
    QColor At(int x, int y) { return Dialog.Picture.Image().pixelColor(x, y); }
    int Count(const QColor& colour, int fromX = 0) {
        int n = 0;
        for (int y = 0; y < Dialog.Picture.Image().height(); ++y)
            for (int x = fromX; x < Dialog.Picture.Image().width(); ++x)
                n += At(x, y) == colour;
        return n;
    }
    QToolButton* Arrow(Qt::ArrowType type, int controlLeft) {
        for (QToolButton* button : Dialog.findChildren<QToolButton*>())
            if (button->arrowType() == type && button->parentWidget()->x() == controlLeft)
                return button;
        return nullptr;
    }
};

TEST_F(PlotWindowTest, EmptyHistoryShowsTheFrameAlone) {
    Dialog.Activate();
    EXPECT_EQ(Dialog.Picture.FrameLeft, 50);
    EXPECT_EQ(Dialog.Picture.FrameRight, 381);
    EXPECT_EQ(Dialog.Picture.FrameBottom, 202);
    EXPECT_EQ(Dialog.Picture.FrameTop, 20);
    // Two white axis lines and nothing else.
    EXPECT_EQ(Count(White), (202 - 20 + 1) + (381 - 50 + 1) - 1);
    EXPECT_EQ(At(50, 20), White);
    EXPECT_EQ(At(381, 202), White);
    EXPECT_EQ(Count(Green), 0);
}

// A history cut short by a full disk still plots its whole records; the window says once
// that the last record was cut, in the catalogue's words, until the history is whole again.
TEST_F(PlotWindowTest, CutHistoryIsPlottedAndSaidOnce) {
    QStringList said;
    Dialog.ShowError = [&](const QString& text) { said << text; };
    WriteHistory({Neutron(100, 50), Neutron(200, 80)});
    Bytes image = ReadBytes(Folder.File("Ndata.dta"));
    image.resize(image.size() + 30, 0);
    WriteBytes(Folder.File("Ndata.dta"), image);
    Dialog.Activate();
    EXPECT_EQ(Dialog.Series.PlotData.size(), 2u);
    EXPECT_GT(Count(Green), 0);
    Dialog.Activate();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QString::fromStdString(Texts.CatalogText(catalog::HistoryRecordCutText)));
    EXPECT_TRUE(said[0].startsWith("The history file ends in a record that was cut short"));

    WriteHistory({Neutron(100, 50)});
    Dialog.Activate();
    image = ReadBytes(Folder.File("Ndata.dta"));
    image.resize(image.size() + 30, 0);
    WriteBytes(Folder.File("Ndata.dta"), image);
    Dialog.Activate();
    EXPECT_EQ(said.size(), 2);
}

TEST_F(PlotWindowTest, TenPointsSpreadFromTheAxisToTheRightEnd) {
    std::vector<HistoryRecord> records;
    for (int i = 0; i < 10; ++i)
        records.push_back(Neutron(i == 9 ? 10 : 0, 0));
    WriteHistory(records);
    Dialog.Activate();
    EXPECT_EQ(Dialog.XAxis.AxisMin, 0);
    EXPECT_EQ(Dialog.XAxis.AxisMax, 10);
    EXPECT_EQ(Dialog.XAxis.TickStep, 1.25); // labels 0, 5, .. 35; the tick of 40 falls outside
    EXPECT_EQ(Dialog.XAxis.LabelFactor, 4.0);
    // Point 9 lies on the right end of the axis, at the top of a 0..10 axis.
    EXPECT_EQ(At(381, 20), Green);
    EXPECT_EQ(Count(Green, 382), 0);
    // Ticks at 50 + round(i * 36.78 * 1.25): i = 7 at 372 is drawn.
    EXPECT_EQ(At(372, 206), White);
    EXPECT_EQ(Dialog.windowTitle(), QString::fromStdString(Texts.CatalogText(112)) + " " +
                                        QString::fromStdString(Texts.CatalogText(115)) + " " +
                                        QString::fromStdString(Texts.CatalogText(109)));
}

TEST_F(PlotWindowTest, ValueFourOnATenAxisLiesOnItsTick) {
    WriteHistory({Neutron(4, 0), Neutron(4, 10)});
    Dialog.Activate();
    EXPECT_EQ(Dialog.YAxis.AxisMax, 10);
    EXPECT_EQ(Dialog.YAxis.TickCount, 5);
    // The green curve from point 0 to point 1 (at x = 50 + round(331 / 9)) runs along y = 129.
    EXPECT_EQ(At(60, 129), Green);
    EXPECT_EQ(At(86, 129), Green);
    EXPECT_EQ(At(87, 20), White); // the white curve rises to 10, the top tick
}

TEST_F(PlotWindowTest, SectionLeavesOutTheOuterRow) {
    Model = std::make_unique<LatticeModel>(540, 200); // 11 rows: ten drawn and the outer one
    Dialog.SetSources({Model.get(), Folder.File("Ndata.dta"), [] { return 0; }, [] { return 0; }});
    for (int r = 0; r < 11; ++r)
        Model->SetCellPopulation({r, 3}, true, r == 10 ? 1000 : 10);
    Dialog.Series.PlotMode = PlotModeKind::XSection;
    Dialog.Activate();
    Dialog.SectionSelector()->setValue(3);
    EXPECT_EQ(Dialog.XAxis.AxisMax, 10);
    EXPECT_EQ(Dialog.XAxis.TickStep, 2);
    EXPECT_EQ(Dialog.XAxis.TickCount, 5);
    ASSERT_EQ(Dialog.Series.PlotData.size(), 11u);
    // Rows 0..9 are drawn flat; the outer row's 1000 would rise beyond the right end.
    EXPECT_GT(Count(Green), 300);
    EXPECT_EQ(Count(Green, 382), 0);
}

TEST_F(PlotWindowTest, ArrowTakesTheEndByHandAndItStaysThroughNewPoints) {
    std::vector<HistoryRecord> records(10, Neutron(5, 5));
    WriteHistory(records);
    Dialog.show();
    Dialog.Activate();
    ASSERT_TRUE(Dialog.AutoBox(PlotWindow::XUpper)->isChecked());
    const double before = Dialog.XAxis.AxisMax;
    QToolButton* right = Arrow(Qt::RightArrow, 400);
    ASSERT_NE(right, nullptr);
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_FALSE(Dialog.AutoBox(PlotWindow::XUpper)->isChecked());
    const double stepped = Dialog.XAxis.AxisMax;
    EXPECT_GT(stepped, before);
    for (int i = 0; i < 30; ++i)
        Dialog.AppendHistoryPoint(Neutron(5, 5));
    EXPECT_EQ(Dialog.XAxis.AxisMax, stepped);
    // Auto again: the next drawing scales to the data.
    Dialog.AutoBox(PlotWindow::XUpper)->setChecked(true);
    EXPECT_EQ(Dialog.XAxis.AxisMax, 40);
}

TEST_F(PlotWindowTest, SwitchingToTheOtherSectionKeepsTheSelectorInside) {
    Model->ResizeLattice(30); // 19 columns, 13 rows
    Dialog.Series.PlotMode = PlotModeKind::XSection;
    Dialog.Activate();
    Dialog.SectionSelector()->setValue(17);
    EXPECT_EQ(Dialog.SectionSelector()->maximum(), 17);
    Dialog.Series.PlotMode = PlotModeKind::YSection;
    Dialog.Activate();
    EXPECT_EQ(Dialog.SectionSelector()->maximum(), 11);
    EXPECT_EQ(Dialog.SectionSelector()->value(), 11);
    EXPECT_EQ(Dialog.Series.SectionPosition, 11);
    EXPECT_EQ(Dialog.Series.PlotData.size(), 19u);
}

TEST_F(PlotWindowTest, ReadoutOnTheVerticalAxisIsTheLowerEnd) {
    WriteHistory(std::vector<HistoryRecord>(10, Neutron(20, 30)));
    Dialog.Activate();
    // Anywhere on the vertical axis the horizontal read-out is the lower end of its axis; at
    // the foot of the axis the vertical one is the lower end of the vertical axis.
    const QString bottom =
        Dialog.VerticalAxisName()->text() + "= " +
        QString::fromStdString(FormatReadout(Dialog.YAxis.AxisMin * Dialog.YAxis.LabelFactor));
    const QString top =
        Dialog.VerticalAxisName()->text() + "= " +
        QString::fromStdString(FormatReadout(Dialog.YAxis.AxisMax * Dialog.YAxis.LabelFactor));
    ASSERT_NE(bottom, top);
    Dialog.ReadoutAt({Dialog.Picture.FrameLeft, Dialog.Picture.FrameBottom});
    EXPECT_EQ(Dialog.HorizontalReadout()->text(), Dialog.HorizontalAxisName()->text() + "= 0");
    EXPECT_EQ(Dialog.VerticalReadout()->text().toStdString(), bottom.toStdString());
    Dialog.ReadoutAt({Dialog.Picture.FrameLeft, Dialog.Picture.FrameTop});
    EXPECT_EQ(Dialog.HorizontalReadout()->text(), Dialog.HorizontalAxisName()->text() + "= 0");
    EXPECT_EQ(Dialog.VerticalReadout()->text().toStdString(), top.toStdString());
    // Outside the plot the read-outs keep their text.
    Dialog.ReadoutAt({Dialog.Picture.FrameLeft - 1, 100});
    EXPECT_EQ(Dialog.HorizontalReadout()->text(), Dialog.HorizontalAxisName()->text() + "= 0");
    EXPECT_EQ(Dialog.VerticalReadout()->text().toStdString(), top.toStdString());
}

TEST_F(PlotWindowTest, PowerIsLabelledInMegawatts) {
    HistoryRecord record;
    record.HeatProduced = 1000;
    record.HeatRemoved = 800;
    WriteHistory({record, record});
    QuantityTab = 1;
    Dialog.Activate();
    EXPECT_DOUBLE_EQ(Dialog.YAxis.LabelFactor, 0.001 / 200);
    Dialog.ReadoutAt({60, 202 + static_cast<int>(std::lround((1000 - Dialog.YAxis.AxisMin) *
                                                             Dialog.Picture.YScale))});
    EXPECT_TRUE(Dialog.VerticalReadout()->text().endsWith("= 0.005"))
        << Dialog.VerticalReadout()->text().toStdString();
}

// Each read-out label is as wide as its text and they do not overlap; new names show at once.
TEST_F(PlotWindowTest, ReadoutLabelsFitTheirTextsAndFollowTheNames) {
    HistoryRecord record;
    record.MaxUraniumTemp = 1234.5678;
    record.MinUraniumTemp = 20;
    WriteHistory({record, record, record});
    QuantityTab = 2;
    Dialog.show();
    Dialog.Activate();
    Dialog.ReadoutAt({200, 100});
    for (QLabel* label : {Dialog.HorizontalReadout(), Dialog.VerticalReadout()}) {
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), Dialog.width());
    }
    EXPECT_LT(Dialog.HorizontalReadout()->geometry().right(),
              Dialog.VerticalReadout()->geometry().left());
    EXPECT_TRUE(Dialog.VerticalReadout()->text().startsWith(Dialog.VerticalAxisName()->text()));

    QuantityTab = 0; // neutron
    Dialog.Activate();
    EXPECT_EQ(Dialog.VerticalReadout()->text(), Dialog.VerticalAxisName()->text() + "=");
    Dialog.hide();
}

// In every mode the controls stand apart: the legends clear of each other and of the
// selector, the selector's arrows shown, the Auto boxes clear of their arrows.
TEST_F(PlotWindowTest, ControlsDoNotCollide) {
    WriteHistory({Neutron(1, 2), Neutron(3, 4)});
    Dialog.show();
    const auto inWindow = [this](QWidget* widget) {
        return QRect(widget->mapTo(&Dialog, QPoint()), widget->size());
    };
    const struct {
        PlotModeKind Mode;
        int Quantity, View; // the main window's tabs
    } cases[] = {{PlotModeKind::TimeFunctions, 0, 0},
                 {PlotModeKind::TimeFunctions, 3, 0},
                 {PlotModeKind::XSection, 0, 0},
                 {PlotModeKind::XSection, 0, 1},
                 {PlotModeKind::YSection, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode) << " quantity "
                                        << c.Quantity << " view " << c.View);
        Dialog.Series.PlotMode = c.Mode;
        QuantityTab = c.Quantity;
        ViewTab = c.View;
        Dialog.Activate();
        QApplication::processEvents();
        const QRect first = inWindow(Dialog.FirstLegend());
        const QRect key = inWindow(Dialog.SecondCurveKey());
        const QRect second = inWindow(Dialog.SecondLegend());
        EXPECT_GE(first.width(), Dialog.FirstLegend()->fontMetrics().horizontalAdvance(
                                     Dialog.FirstLegend()->text()));
        EXPECT_LT(first.right(), key.left());
        EXPECT_GE(second.width(), Dialog.SecondLegend()->fontMetrics().horizontalAdvance(
                                      Dialog.SecondLegend()->text()));
        EXPECT_LE(second.right(), Dialog.width());
        if (Dialog.SectionSelectorPanel()->isVisible()) {
            const QRect selector = inWindow(Dialog.SectionSelectorPanel());
            EXPECT_FALSE(selector.intersects(second));
            EXPECT_FALSE(selector.intersects(first));
            EXPECT_LE(selector.right(), Dialog.width());
            EXPECT_GE(Dialog.SectionSelector()->width(),
                      Dialog.SectionSelector()->sizeHint().width());
        }
        for (auto end :
             {PlotWindow::XLower, PlotWindow::XUpper, PlotWindow::YUpper, PlotWindow::YLower}) {
            QCheckBox* autoBox = Dialog.AutoBox(end);
            if (!autoBox->isVisible())
                continue;
            const QRect box = inWindow(autoBox);
            EXPECT_TRUE(Dialog.rect().contains(box)) << end;
            const QRect arrows = inWindow(Dialog.Arrows(end));
            EXPECT_FALSE(box.adjusted(-2, -2, 2, 2).intersects(arrows))
                << end << " box " << box.x() << "," << box.y() << " " << box.width() << "x"
                << box.height() << " arrows " << arrows.x() << "," << arrows.y();
            // Nor does it reach into any other control, label or the picture.
            for (QWidget* other : Dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == autoBox || !other->isVisible())
                    continue;
                EXPECT_FALSE(box.intersects(inWindow(other)))
                    << end << " box reaches " << other->metaObject()->className() << " at "
                    << other->x() << "," << other->y();
            }
        }
    }
    Dialog.hide();
}

// The section selector's arrows stand out from their buttons. (Fusion draws them in the text
// colour of the window, which is white here, as on the buttons' light grey.)
TEST_F(PlotWindowTest, SectionSelectorShowsItsArrows) {
    Dialog.Series.PlotMode = PlotModeKind::XSection;
    Dialog.show();
    Dialog.Activate();
    QSpinBox* selector = Dialog.SectionSelector();
    ASSERT_TRUE(selector->isVisible());
    ASSERT_GT(selector->maximum(), 2);
    selector->setValue(selector->maximum() / 2); // both arrows can be used
    QApplication::processEvents();
    EXPECT_EQ(selector->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    const QImage image = selector->grab().toImage();
    QStyleOptionSpinBox option;
    option.initFrom(selector);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = selector->buttonSymbols();
    option.frame = selector->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    for (auto part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        SCOPED_TRACE(part == QStyle::SC_SpinBoxUp ? "up" : "down");
        const QRect whole =
            selector->style()->subControlRect(QStyle::CC_SpinBox, &option, part, selector);
        ASSERT_GE(whole.width(), 8);
        ASSERT_GE(whole.height(), 6);
        // Inside the button's outline, its own colour is the commonest one; the arrow's pixels
        // differ from it clearly in lightness.
        const QRect button = whole.adjusted(2, 1, -2, -1) & image.rect();
        std::map<QRgb, int> counts;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x)
                ++counts[image.pixel(x, y)];
        const QColor face(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first);
        int arrowPixels = 0;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x)
                arrowPixels += std::abs(image.pixelColor(x, y).lightness() - face.lightness()) > 80;
        EXPECT_GE(arrowPixels, 4);
    }
    Dialog.hide();
}

TEST_F(PlotWindowTest, ExportsThePictureAndTheSeries) {
    WriteHistory({Neutron(1, 2), Neutron(3, 4)});
    Dialog.Activate();
    // A name without an extension gets the one of its kind.
    const std::string png = Folder.File("plot.png");
    ASSERT_TRUE(Dialog.SavePicture(QString::fromStdString(Folder.File("plot"))));
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(401, 225));
    const std::string csv = Folder.File("plot.csv");
    ASSERT_TRUE(Dialog.SaveCsv(QString::fromStdString(Folder.File("plot"))));
    const auto lines = Lines(ReadText(csv));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "0,1,2");
    EXPECT_EQ(lines[2], "4,3,4"); // the second point is 20 generations, 4 ms, later
}

// The captions of the vertical Auto boxes show their whole word in the margin beside the
// plot, in each language, and reach into nothing else.
TEST(PlotWindowCaptions, AutoCaptionsFitTheMarginInEveryLanguage) {
    for (const char* file : {"/Lattisim.ini", "/lang/hu/Lattisim.ini"}) {
        SCOPED_TRACE(file);
        Catalog texts(std::string(LATTISIM_DATA_DIR) + file);
        PlotWindow window(texts);
        window.show();
        const QString word = QString::fromStdString(texts.CatalogText(catalog::PlotAutoBox));
        int captions = 0;
        for (QLabel* caption : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (caption->text() != word)
                continue;
            ++captions;
            EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(word));
            EXPECT_GE(caption->x(), 0);
            for (QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == caption || !other->isVisible())
                    continue;
                EXPECT_FALSE(caption->geometry().intersects(other->geometry()))
                    << "reaches " << other->metaObject()->className() << " at " << other->x() << ","
                    << other->y();
            }
        }
        EXPECT_EQ(captions, 2);
        window.hide();
    }
}

} // namespace
} // namespace lattisim
