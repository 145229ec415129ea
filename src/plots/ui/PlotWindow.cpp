/*
 * Draws two curves into a fixed-size black picture shown in a label: either the run's time
 * functions, or a cross-section along one lattice column or row. It keeps the captions, legends
 * and axis controls in step with the mode. Activating the window reads the main window's tabs
 * through the Sources callbacks, clears the series and rebuilds it. Each rebuild, appended history
 * point, Auto toggle or arrow click ends in DrawPlot, which refreshes the captions, scales both
 * axes and repaints. DrawPlot leaves the frame and scales in public fields that ReadoutAt reads
 * back to turn mouse positions into values, and the context menu saves the picture as PNG or the
 * series as CSV.
 */
#include "plots/ui/PlotWindow.h"

#include "app/SimulationDriver.h"
#include "core/ui/LatticeView.h"
#include "plots/NumberText.h"
#include "support/CatalogEntries.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace lattisim {

using namespace catalog;

namespace {

// The picture's size; the label that shows it is given exactly this size, so label coordinates are
// picture pixels.
constexpr int BitmapWidth = 401;
constexpr int BitmapHeight = 225;

// std::nearbyint rounds by the current rounding mode, which by default is to nearest with ties to
// even.
int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Legends and the vertical-axis name of the time functions, by quantity.
struct QuantityTexts {
    int Axis, First, Second;
};
// Indexed by Series.Quantity, which UpdatePlotCaptions clamps to 0..4 before the lookup.
constexpr QuantityTexts TimeTexts[5] = {
    {PlotNeutronAxis, PlotFastLegend, PlotSlowLegend},
    {PlotPowerAxis, PlotProducedLegend, PlotRemovedLegend},
    {PlotUraniumAxis, PlotHighestLegend, PlotLowestLegend},
    {PlotModeratorAxis, PlotModeratorTempLegend, PlotSteamLegend},
    {PlotDetectorAxis, PlotFastLegend, PlotSlowLegend},
};
// Indexed by Series.SectionView, clamped to 0..1; for view 1 the temperature name serves both as
// the axis name and as the first legend.
constexpr QuantityTexts SectionTexts[2] = {
    {PlotNeutronAxis, PlotFastLegend, PlotSlowLegend},
    {PlotTemperatureAxis, PlotTemperatureAxis, PlotSteamLegend},
};

} // namespace

// Every control is placed at a fixed pixel position, which is why the dialog's size is fixed as
// well.
PlotWindow::PlotWindow(Catalog& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      PlotBitmap(BitmapWidth, BitmapHeight, QImage::Format_RGB32), Texts_(texts) {
    // The default only shows a warning box; since the member is public, it can be replaced.
    ShowError = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    setWindowTitle("Plots");
    setFixedSize(449, 273);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    grey.setColor(QPalette::WindowText, Qt::white);
    setPalette(grey);
    setAutoFillBackground(true);
    // Black from the start, so that the label shows an empty picture before the first DrawPlot.
    PlotBitmap.fill(Qt::black);

    Image1_ = new QLabel(this);
    Image1_->setGeometry(32, 26, BitmapWidth, BitmapHeight);
    // Mouse tracking delivers moves without a pressed button, and the event filter hands them to
    // ReadoutAt.
    Image1_->setMouseTracking(true);
    Image1_->installEventFilter(this);
    Image1_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1_, &QWidget::customContextMenuRequested, this, &PlotWindow::ShowContextMenu);

    // Never shown: their texts are the names used in the window title, the read-outs and the CSV
    // header.
    Label1_ = new QLabel("Temperature", this);
    Label1_->hide();
    Label5_ = new QLabel("time", this);
    Label5_->hide();
    auto* shape1 = new QFrame(this);
    shape1->setGeometry(60, 10, 22, 4);
    shape1->setStyleSheet("background: #00ff00");
    Label2_ = new QLabel(this);
    Label2_->setGeometry(90, 4, 100, 16);
    Shape2_ = new QFrame(this);
    Shape2_->setGeometry(192, 10, 22, 4);
    Shape2_->setStyleSheet("background: white");
    Label3_ = new QLabel(this);
    Label3_->setGeometry(216, 4, 120, 16);

    // The arrows of the four axis ends and their "Auto" boxes.
    auto arrows = [this](AxisEnd end, QRect place, bool horizontal) {
        auto* pair = new QWidget(this);
        pair->setGeometry(place);
        auto* down = new QToolButton(pair);
        auto* up = new QToolButton(pair);
        down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        // The style's arrows vanish on buttons this small; a glyph stays readable.
        down->setText(horizontal ? "\u25C2" : "\u25BE");
        up->setText(horizontal ? "\u25B8" : "\u25B4");
        for (QToolButton* button : {down, up}) {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setFont(CellFont());
        }
        // A horizontal 33×16 pair becomes two 16×16 buttons side by side, and a vertical 16×25
        // pair becomes two 16×12 buttons, with up on top and down starting at y 12.
        const int w = horizontal ? place.width() / 2 : place.width();
        const int h = horizontal ? place.height() : place.height() / 2;
        down->setGeometry(horizontal ? QRect(0, 0, w, h) : QRect(0, h, w, h));
        up->setGeometry(horizontal ? QRect(w, 0, w, h) : QRect(0, 0, w, h));
        connect(down, &QToolButton::clicked, this, [this, end] { StepAxisEnd(end, false); });
        connect(up, &QToolButton::clicked, this, [this, end] { StepAxisEnd(end, true); });
        return pair;
    };
    auto autoBox = [this](AxisEnd end, QPoint at, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->move(at);
        box->setChecked(true);
        // Any toggle, by the user or by StepAxisEnd unchecking a box, redraws with the new scaling
        // choice.
        connect(box, &QCheckBox::toggled, this, [this] { DrawPlot(); });
        Auto_[end] = box;
        return box;
    };
    // Kept together so that UpdatePlotCaptions can show them in time mode and Activate can hide
    // them for the sections.
    XControls_[0] = arrows(XLower, {32, 256, 33, 16}, true);
    XControls_[1] = autoBox(XLower, {72, 254}, "Auto");
    XControls_[2] = arrows(XUpper, {400, 256, 33, 16}, true);
    XControls_[3] = autoBox(XUpper, {352, 254}, "Auto");
    // Right to left puts this box after its text, next to the upper-end arrows at x 400.
    Auto_[XUpper]->setLayoutDirection(Qt::RightToLeft);
    arrows(YUpper, {8, 24, 16, 25}, false);
    // The vertical boxes have no text; separate "Auto" labels sit beside them.
    autoBox(YUpper, {8, 49}, "");
    (new QLabel("Auto", this))->move(4, 68);
    arrows(YLower, {8, 224, 16, 25}, false);
    autoBox(YLower, {8, 201}, "");
    (new QLabel("Auto", this))->move(4, 188);

    Label8_ = new QLabel(this);
    Label8_->setGeometry(136, 256, 84, 16);
    Label9_ = new QLabel(this);
    Label9_->setGeometry(220, 256, 130, 16);

    Panel1_ = new QFrame(this);
    Panel1_->setGeometry(344, 2, 97, 24);
    Panel1_->setAutoFillBackground(true);
    QPalette shadow = Panel1_->palette();
    shadow.setColor(QPalette::Window, QColor(160, 160, 160));
    Panel1_->setPalette(shadow);
    Label7_ = new QLabel("Row: ", Panel1_);
    Label7_->setGeometry(5, 4, 43, 16);
    UpDown5_ = new QSpinBox(Panel1_);
    UpDown5_->setGeometry(48, 0, 48, 22);
    // Only an initial range: UpdatePlotCaptions resets it to the row or column count minus 2 for
    // the current model.
    UpDown5_->setRange(0, 24);
    // With keyboard tracking off, typing a number emits valueChanged once, when editing ends, and
    // not on every keystroke, so each entry triggers one rebuild.
    UpDown5_->setKeyboardTracking(false);
    connect(UpDown5_, &QSpinBox::valueChanged, this, [this](int position) {
        Series.SectionPosition = position;
        Rebuild();
    });
    // Hidden until Activate; UpdatePlotCaptions hides it again in time mode.
    Panel1_->hide();
    Image1_->setPixmap(QPixmap::fromImage(PlotBitmap));
}

QString PlotWindow::Text(int entry) const {
    return QString::fromStdString(Texts_.CatalogText(entry));
}

// Each time the window becomes active it takes the tabs again and rebuilds, which is why Rebuild
// reports each error only once.
void PlotWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

// Hides the horizontal controls first; UpdatePlotCaptions shows them again only in time mode, so
// the section modes keep them hidden.
void PlotWindow::Activate() {
    if (Sources_.QuantityTab)
        Series.Quantity = Sources_.QuantityTab();
    if (Sources_.ViewTab)
        Series.SectionView = Sources_.ViewTab();
    Series.ClearPlotData();
    for (QWidget* control : XControls_)
        control->hide();
    Panel1_->show();
    Rebuild();
}

void PlotWindow::Rebuild() {
    // Without a model, the series is left as it is and only redrawn.
    if (Sources_.Model) {
        const IoResult built = Series.BuildPlotData(*Sources_.Model, Sources_.HistoryPath);
        // Closing the message activates the window again, which rebuilds: say each problem
        // once, until a rebuild succeeds.
        if (!built && built.Error != LastError_) {
            LastError_ = built.Error;
            ShowError(QString::fromStdString(built.Error));
        } else if (built) {
            LastError_.clear();
        }
    }
    DrawPlot();
}

// Redraws even while the window is hidden; the series is told whether it is visible.
void PlotWindow::AppendHistoryPoint(const HistoryRecord& record) {
    Series.AppendHistoryPoint(record, isVisible());
    DrawPlot();
}

void PlotWindow::UpdatePlotCaptions() {
    const int horizontal[] = {PlotTimeAxis, PlotRowAxis, PlotColumnAxis};
    // The mode is clamped to 0..2 before the lookup, giving time, row or column as the horizontal
    // name.
    Label5_->setText(Text(horizontal[std::clamp(Series.PlotMode, 0, 2)]));
    QuantityTexts texts;
    if (Series.PlotMode == pmTimeFunctions) {
        for (QWidget* control : XControls_)
            control->show();
        Panel1_->hide();
        texts = TimeTexts[std::clamp(Series.Quantity, 0, 4)];
        // A point every 20 generations of 0.2 ms.
        XAxis.LabelFactor = 4.0;
        // With no pacing callback, a 200 ms interval is assumed.
        const int interval = Sources_.IntervalMs ? Sources_.IntervalMs() : 200;
        // Heat of one generation in megawatts, as the main window shows the power.
        YAxis.LabelFactor = Series.Quantity == 1 ? 1 / SimulationDriver::HeatPerMegawatt / interval : 1.0;
    } else {
        XAxis.LabelFactor = 1.0;
        YAxis.LabelFactor = 1.0;
        texts = SectionTexts[std::clamp(Series.SectionView, 0, 1)];
        const bool alongColumn = Series.PlotMode == pmXSection;
        const LatticeModel* model = Sources_.Model;
        const int count = model ? (alongColumn ? model->ColCount : model->RowCount) : 2;
        // Changing the range can clamp the value and emit valueChanged, whose handler would
        // rebuild and redraw from inside this redraw; blocking the signal prevents that.
        const QSignalBlocker quiet(UpDown5_);
        // For example, 26 columns give positions 0..24, and a missing model gives count 2 and a
        // range of just 0.
        UpDown5_->setRange(0, std::max(0, count - 2));
        Label7_->setText(Text(alongColumn ? ColumnSelector : RowSelector));
        // The blocked spin box may have clamped its value, so the series takes the value that is
        // actually shown.
        Series.SectionPosition = UpDown5_->value();
    }
    Label1_->setText(Text(texts.Axis));
    Label2_->setText(Text(texts.First));
    Label3_->setText(Text(texts.Second));
    // The second legend follows the first, however long the texts of the catalogue are.
    const int firstWidth = Label2_->fontMetrics().horizontalAdvance(Label2_->text());
    Label2_->resize(firstWidth + 4, Label2_->height());
    // The key never moves left of x 192. A first legend 60 px wide gives 90+60+12 = 162, so the
    // key stays at 192; one 120 px wide gives 222.
    Shape2_->move(std::max(192, Label2_->x() + firstWidth + 12), Shape2_->y());
    Label3_->move(Shape2_->x() + 24, Label3_->y());
    Label3_->resize(Label3_->fontMetrics().horizontalAdvance(Label3_->text()) + 4,
                    Label3_->height());
    const int captionWidth = Label7_->fontMetrics().horizontalAdvance(Label7_->text()) + 8;
    Label7_->resize(captionWidth, Label7_->height());
    UpDown5_->move(Label7_->x() + captionWidth, 0);
    // The panel is sized to its caption plus the spin box and keeps its right edge at x 441. A 40
    // px caption puts the spin box at 45 and gives a 93 px panel at x 348.
    Panel1_->setGeometry(441 - (UpDown5_->x() + UpDown5_->width()), 2,
                         UpDown5_->x() + UpDown5_->width(), 24);
    setWindowTitle(Label1_->text() + " " + Text(PlotCaptionJoin) + " " + Label5_->text());
}

void PlotWindow::DrawPlot() {
    UpdatePlotCaptions();
    const int width = PlotBitmap.width();
    const int height = PlotBitmap.height();
    PlotLeft = 50;
    // With the 401×225 picture, PlotRight is 381, which gives a 331 px wide frame from x 50.
    PlotRight = Round(0.95 * width);
    PlotBottom = Round(0.9 * height);
    PlotTop = 20;
    PlotWidthPx = PlotRight - PlotLeft;
    // The height is negative because y grows downward, so YScale is negative and values above
    // AxisMin map upward from PlotBottom.
    PlotHeightPx = PlotTop - PlotBottom;

    QPainter painter(&PlotBitmap);
    painter.fillRect(PlotBitmap.rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.drawLine(PlotLeft, PlotBottom, PlotLeft, PlotTop);
    painter.drawLine(PlotLeft, PlotBottom, PlotRight, PlotBottom);

    Series.PointCount = static_cast<std::int32_t>(Series.PlotData.size());
    AutoScaleAxis(XAxis, Series.PlotMode == pmTimeFunctions, Auto_[XUpper]->isChecked(),
                  Auto_[XLower]->isChecked(), Series.DataXMin, Series.DataXMax);
    AutoScaleAxis(YAxis, true, Auto_[YUpper]->isChecked(), Auto_[YLower]->isChecked(),
                  Series.DataYMin, Series.DataYMax);
    // One less than the range, so that the last drawn index lands on PlotRight. With AxisMin 0 and
    // AxisMax 100, xSpan is 99, XScale is 331/99, and point j = 99 is drawn at 50 + 331 = 381.
    const double xSpan = XAxis.AxisMax - XAxis.AxisMin - 1;
    XScale = PlotWidthPx / xSpan;
    YScale = PlotHeightPx / (YAxis.AxisMax - YAxis.AxisMin);
    const int first = Round(XAxis.AxisMin);
    const int last = static_cast<int>(std::trunc(XAxis.AxisMax));
    // A horizontal range of a single point has no room between its ends: the frame alone.
    if (xSpan > 0 && std::isfinite(XScale) && std::isfinite(YScale) && first < Series.PointCount) {
        DrawCurves(painter, first, last);
        // Curve segments are clamped, not clipped, so parts that spill left of the vertical axis
        // or below the horizontal one are blanked before the tick labels go there.
        painter.fillRect(QRect(0, 0, PlotLeft - 1, height), Qt::black);
        painter.fillRect(QRect(0, PlotBottom + 1, width, height - PlotBottom - 1), Qt::black);
        DrawTicks(painter);
    }
    painter.end();
    Image1_->setPixmap(QPixmap::fromImage(PlotBitmap));
}

void PlotWindow::DrawCurves(QPainter& painter, int first, int last) {
    const int width = PlotBitmap.width();
    const int height = PlotBitmap.height();
    auto x = [&](int j) {
        // Offsets are clamped to a band around the picture, keeping far-off points within int
        // range while lines towards them keep their direction inside the frame.
        const double v = std::clamp(j * XScale, -double(width), 2.0 * width - PlotLeft);
        return PlotLeft + Round(v);
    };
    auto y = [&](double value) {
        const double v = (value - YAxis.AxisMin) * YScale;
        // A NaN value is drawn on the bottom line rather than passed to Round.
        return PlotBottom + Round(std::isnan(v) ? 0 : std::clamp(v, -double(height), 2.0 * height));
    };
    const QPen green(QColor(0, 255, 0));
    const QPen white(Qt::white);
    // Index j is relative to first, so point first + j is drawn j × XScale pixels right of
    // PlotLeft. Indices below zero, reachable with a hand-set negative lower end, are skipped, as
    // are segments whose previous point lies before the data.
    for (int j = 0; j <= last - first - 1 && first + j < Series.PointCount; ++j) {
        if (first + j < 0)
            continue;
        const PlotPoint& point = Series.PlotData[first + j];
        if (j > 0 && first + j - 1 >= 0) {
            const PlotPoint& previous = Series.PlotData[first + j - 1];
            painter.setPen(green);
            // Green carries Value1 and white carries Value2, matching the key colours beside the
            // first and second legends.
            painter.drawLine(x(j - 1), y(previous.Value1), x(j), y(point.Value1));
            painter.setPen(white);
            painter.drawLine(x(j - 1), y(previous.Value2), x(j), y(point.Value2));
        }
    }
}

void PlotWindow::DrawTicks(QPainter& painter) {
    painter.setFont(CellFont());
    // Opaque black behind the labels covers any curve or axis line they overlap.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i <= XAxis.TickCount; ++i) {
        // Ticks run every TickStep data units from the lower end; those that would fall right of
        // PlotRight are dropped.
        const int x = PlotLeft + Round(i * XScale * XAxis.TickStep);
        if (x > PlotRight)
            continue;
        painter.drawLine(x, PlotBottom, x, PlotBottom + 5);
        const QString label = QString::fromStdString(
            GeneralText((i * XAxis.TickStep + XAxis.AxisMin) * XAxis.LabelFactor));
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(x - w / 2, PlotBottom + 5 + metrics.ascent(), label);
    }
    // Zero ticks would divide by zero below.
    if (YAxis.TickCount <= 0)
        return;
    // The vertical ticks divide the frame height evenly, while the labels step by TickStep from
    // AxisMin; the two match only when TickCount × TickStep equals the axis range.
    const double t = static_cast<double>(PlotHeightPx) / YAxis.TickCount;
    for (int i = 0; i <= YAxis.TickCount; ++i) {
        const int y = PlotBottom + Round(i * t);
        painter.drawLine(PlotLeft, y, PlotLeft - 5, y);
        const QString label = QString::fromStdString(
            GeneralText((i * YAxis.TickStep + YAxis.AxisMin) * YAxis.LabelFactor));
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(PlotLeft - w - 5, y - metrics.height() / 2 + metrics.ascent(), label);
    }
}

void PlotWindow::StepAxisEnd(AxisEnd end, bool upward) {
    // Taking an end by hand turns its automatic scaling off first.
    Auto_[end]->setChecked(false);
    PlotAxis& axis = end == XLower || end == XUpper ? XAxis : YAxis;
    const bool upperEnd = end == XUpper || end == YUpper;
    const auto redraw = [this] { DrawPlot(); };
    if (upward)
        StepAxisUp(axis, upperEnd, redraw);
    else
        StepAxisDown(axis, upperEnd, redraw);
}

void PlotWindow::ReadoutAt(const QPoint& pixel) {
    if (pixel.x() < PlotLeft || pixel.x() > PlotRight || pixel.y() < PlotTop ||
        pixel.y() > PlotBottom)
        return;
    // The inverse of the drawing map, scaled like the tick labels. A pixel on PlotLeft reads
    // AxisMin × LabelFactor, and one 331 px to the right reads (331 / XScale + AxisMin) ×
    // LabelFactor.
    const double xv = ((pixel.x() - PlotLeft) / XScale + XAxis.AxisMin) * XAxis.LabelFactor;
    const double yv = ((pixel.y() - PlotBottom) / YScale + YAxis.AxisMin) * YAxis.LabelFactor;
    Label8_->setText(Label5_->text() + "= " + QString::fromStdString(FormatReadout(xv)));
    Label9_->setText(Label1_->text() + "= " + QString::fromStdString(FormatReadout(yv)));
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1_ && event->type() == QEvent::MouseMove)
        ReadoutAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The event is passed on, so the label still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

bool PlotWindow::SavePicture(const QString& path) const {
    return PlotBitmap.save(path, "PNG");
}

IoResult PlotWindow::SaveCsv(const QString& path) const {
    const std::string csv =
        PlotCsv(Series, XAxis.LabelFactor, YAxis.LabelFactor, Label5_->text().toStdString(),
                Label2_->text().toStdString(), Label3_->text().toStdString());
    // The CSV header uses the horizontal name and the two legend texts, and values are scaled by
    // the same factors as the tick labels.
    return WriteFileAtomically(path.toStdString(), csv);
}

void PlotWindow::ShowContextMenu(const QPoint& at) {
    QMenu menu(this);
    QAction* picture = menu.addAction(Text(PlotSavePicture));
    QAction* data = menu.addAction(Text(PlotSaveData));
    QAction* chosen = menu.exec(Image1_->mapToGlobal(at));
    if (chosen == picture) {
        const QString path =
            QFileDialog::getSaveFileName(this, Text(PlotSavePicture), {}, "PNG (*.png)");
        // An empty path means the dialog was cancelled; nothing is saved and nothing is reported.
        if (!path.isEmpty() && !SavePicture(path))
            ShowError(Text(PlotSaveFailed) + " " + path);
    } else if (chosen == data) {
        const QString path =
            QFileDialog::getSaveFileName(this, Text(PlotSaveData), {}, "CSV (*.csv)");
        if (!path.isEmpty())
            if (IoResult saved = SaveCsv(path); !saved)
                ShowError(Text(PlotSaveFailed) + " " + QString::fromStdString(saved.Error));
    }
}

} // namespace lattisim
