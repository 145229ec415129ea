#include "desktop/plotwindow/PlotWindow.h"

#include "desktop/DisplayColours.h"
#include "desktop/DisplayText.h"
#include "picture/PlotAxes.h"
#include "run/SimulationDriver.h"
#include "text/CatalogEntries.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace lattisim {

using namespace catalog;

namespace {

// Where the white key stands while the first legend is short; a longer one pushes it right.
constexpr int SecondKeyLeft = 192;
// The section selector keeps its right edge here, however long its caption.
constexpr int SelectorPanelRight = 441;
// The section selector stands in the row of the horizontal axis's controls, which a section
// does not have.
constexpr int SelectorPanelTop = 252;
// The least room between two controls.
constexpr int ControlGap = 3;
// The read-out's row under the axis controls, and the gap between its two labels.
constexpr int ReadoutLeft = 32;
constexpr int ReadoutTop = 276;
constexpr int ReadoutGap = 24;

QString Background(const QColor& colour) {
    return "background: " + colour.name();
}

} // namespace

PlotWindow::PlotWindow(Catalog& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), Texts_(texts) {
    ShowError = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    Picture.Mark = DecimalMarkOf(texts);
    setWindowTitle("Plots");
    // The read-out has a row of its own under the axis controls.
    setFixedSize(449, ReadoutTop + 22);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    grey.setColor(QPalette::WindowText, Qt::white);
    setPalette(grey);
    setAutoFillBackground(true);

    PictureView_ = new QLabel(this);
    PictureView_->setGeometry(32, 26, PlotPicture::Width, PlotPicture::Height);
    PictureView_->setMouseTracking(true);
    PictureView_->installEventFilter(this);
    PictureView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PictureView_, &QWidget::customContextMenuRequested, this, &PlotWindow::ShowContextMenu);

    VerticalAxisName_ = new QLabel("Temperature", this);
    VerticalAxisName_->hide();
    HorizontalAxisName_ = new QLabel("time", this);
    HorizontalAxisName_->hide();
    auto* firstCurveKey = new QFrame(this);
    firstCurveKey->setGeometry(60, 10, 22, 4);
    firstCurveKey->setStyleSheet(Background(PlotPicture::FirstCurveColour));
    FirstLegend_ = new QLabel(this);
    FirstLegend_->setGeometry(90, 4, 100, 16);
    SecondCurveKey_ = new QFrame(this);
    SecondCurveKey_->setGeometry(SecondKeyLeft, 10, 22, 4);
    SecondCurveKey_->setStyleSheet(Background(PlotPicture::SecondCurveColour));
    SecondLegend_ = new QLabel(this);
    SecondLegend_->setGeometry(216, 4, 120, 16);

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
            button->setFont(SmallFont());
        }
        const int w = horizontal ? place.width() / 2 : place.width();
        const int h = horizontal ? place.height() : place.height() / 2;
        down->setGeometry(horizontal ? QRect(0, 0, w, h) : QRect(0, h, w, h));
        up->setGeometry(horizontal ? QRect(w, 0, w, h) : QRect(0, 0, w, h));
        connect(down, &QToolButton::clicked, this, [this, end] { StepAxisEnd(end, false); });
        connect(up, &QToolButton::clicked, this, [this, end] { StepAxisEnd(end, true); });
        Arrows_[end] = pair;
        return pair;
    };
    auto autoBox = [this](AxisEnd end, QPoint at, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->move(at);
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this] { DrawPlot(); });
        Auto_[end] = box;
        return box;
    };
    XControls_[0] = arrows(XLower, {32, 256, 33, 16}, true);
    XControls_[1] = autoBox(XLower, {72, 254}, Text(PlotAutoBox));
    XControls_[2] = arrows(XUpper, {400, 256, 33, 16}, true);
    XControls_[3] = autoBox(XUpper, {352, 254}, Text(PlotAutoBox));
    Auto_[XUpper]->setLayoutDirection(Qt::RightToLeft);
    // Its text stands left of the box, so its right edge keeps the gap to the arrows, however
    // wide the text is.
    Auto_[XUpper]->resize(Auto_[XUpper]->sizeHint());
    Auto_[XUpper]->move(Arrows_[XUpper]->x() - ControlGap - Auto_[XUpper]->width(),
                        Auto_[XUpper]->y());
    // Each vertical end's box and caption stand clear of its arrows: below the upper ones,
    // above the lower ones.
    // The captions stand in the margin left of the plot; a longer word than "Auto" (the
    // Hungarian "Autom.") takes a smaller font, as large as fits, and ends before the plot.
    const auto marginCaption = [this](int top) {
        auto* caption = new QLabel(Text(PlotAutoBox), this);
        const int room = PictureView_->x() - 1;
        QFont small = SmallFont();
        for (int size = small.pixelSize(); caption->sizeHint().width() > room - 4 && size >= 7;
             --size) {
            small.setPixelSize(size);
            caption->setFont(small);
        }
        caption->resize(caption->sizeHint());
        caption->move(std::max(0, std::min(4, room - caption->width())), top);
        return caption;
    };
    arrows(YUpper, {8, 24, 16, 25}, false);
    QCheckBox* upperBox = autoBox(YUpper, {8, 24 + 25 + ControlGap}, "");
    marginCaption(upperBox->y() + upperBox->sizeHint().height());
    arrows(YLower, {8, 224, 16, 25}, false);
    QCheckBox* lowerBox = autoBox(YLower, {8, 0}, "");
    lowerBox->move(8, 224 - ControlGap - lowerBox->sizeHint().height());
    QLabel* lowerCaption = marginCaption(0);
    lowerCaption->move(lowerCaption->x(), lowerBox->y() - lowerCaption->height());

    HorizontalReadout_ = new QLabel(this);
    HorizontalReadout_->move(ReadoutLeft, ReadoutTop);
    VerticalReadout_ = new QLabel(this);

    SectionSelectorPanel_ = new QFrame(this);
    SectionSelectorPanel_->setGeometry(344, SelectorPanelTop, SelectorPanelRight - 344, 24);
    SectionSelectorPanel_->setAutoFillBackground(true);
    QPalette shadow = SectionSelectorPanel_->palette();
    shadow.setColor(QPalette::Window, QColor(160, 160, 160));
    SectionSelectorPanel_->setPalette(shadow);
    SelectorCaption_ = new QLabel("Row: ", SectionSelectorPanel_);
    SelectorCaption_->setGeometry(5, 4, 43, 16);
    SectionSelector_ = new QSpinBox(SectionSelectorPanel_);
    SectionSelector_->setGeometry(48, 0, 48, 22);
    SectionSelector_->setRange(0, 24); // until the first drawing takes the lattice's size
    SectionSelector_->setKeyboardTracking(false);
    // Some styles (Fusion among them) draw the arrows in the window's text colour, which is
    // white here as on a light button: the selector keeps the usual dark one.
    QPalette standardText = SectionSelector_->palette();
    const QPalette usual = QApplication::palette(SectionSelector_);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        standardText.setColor(group, QPalette::WindowText,
                              usual.color(group, QPalette::WindowText));
    SectionSelector_->setPalette(standardText);
    connect(SectionSelector_, &QSpinBox::valueChanged, this, [this](int position) {
        Series.SectionPosition = position;
        Rebuild();
    });
    SectionSelectorPanel_->hide();
    PictureView_->setPixmap(QPixmap::fromImage(Picture.Image()));
}

QString PlotWindow::Text(int entry) const {
    return CatalogQText(Texts_, entry);
}

void PlotWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void PlotWindow::Activate() {
    if (Sources_.QuantityTab)
        Series.Quantity = static_cast<PlotQuantityKind>(Sources_.QuantityTab());
    if (Sources_.ViewTab)
        Series.SectionView = static_cast<SectionViewKind>(Sources_.ViewTab());
    Series.ClearPlotData();
    for (QWidget* control : XControls_)
        control->hide();
    SectionSelectorPanel_->show();
    Rebuild();
}

void PlotWindow::Rebuild() {
    if (Sources_.Model) {
        const IoResult built = Series.BuildPlotData(*Sources_.Model, Sources_.HistoryPath);
        // Closing the message activates the window again, which rebuilds: say each problem
        // once, until a rebuild succeeds.
        if (!built && built.Error != LastError_) {
            LastError_ = built.Error;
            ShowError(FailureText(Texts_, built));
        } else if (built) {
            LastError_.clear();
        }
        // A history cut short is said once, until a read finds it whole again.
        const bool sayCut = Series.HistoryLastRecordCut && !CutReported_;
        CutReported_ = Series.HistoryLastRecordCut;
        if (sayCut)
            ShowError(Text(HistoryRecordCutText));
    }
    DrawPlot();
}

void PlotWindow::AppendHistoryPoint(const HistoryRecord& record) {
    Series.AppendHistoryPoint(record, isVisible());
    DrawPlot();
}

void PlotWindow::UpdatePlotCaptions() {
    const PlotNames names = NamesFor(Series);
    HorizontalAxisName_->setText(Text(names.HorizontalAxis));
    SetLabelFactors(Series, XAxis, YAxis);
    if (Series.PlotMode == PlotModeKind::TimeFunctions) {
        for (QWidget* control : XControls_)
            control->show();
        SectionSelectorPanel_->hide();
    } else {
        const LatticeModel* model = Sources_.Model;
        const QSignalBlocker quiet(SectionSelector_);
        SectionSelector_->setRange(0, model ? Series.LastSectionPosition(*model) : 0);
        SelectorCaption_->setText(Text(names.SelectorCaption));
        Series.SectionPosition = SectionSelector_->value();
    }
    VerticalAxisName_->setText(Text(names.VerticalAxis));
    FirstLegend_->setText(Text(names.FirstLegend));
    SecondLegend_->setText(Text(names.SecondLegend));
    PlaceLegends();
    PlaceSectionSelector();
    // New names: the read-out shows them until the pointer gives it values again.
    const QString horizontal = HorizontalAxisName_->text() + "=";
    const QString vertical = VerticalAxisName_->text() + "=";
    if (!HorizontalReadout_->text().startsWith(horizontal) ||
        !VerticalReadout_->text().startsWith(vertical))
        ShowReadout(horizontal, vertical);
    setWindowTitle(VerticalAxisName_->text() + " " + Text(PlotCaptionJoin) + " " +
                   HorizontalAxisName_->text());
}

void PlotWindow::PlaceLegends() {
    // The second legend follows the first, however long the texts of the catalogue are.
    const int firstWidth = FirstLegend_->fontMetrics().horizontalAdvance(FirstLegend_->text());
    FirstLegend_->resize(firstWidth + 4, FirstLegend_->height());
    SecondCurveKey_->move(std::max(SecondKeyLeft, FirstLegend_->x() + firstWidth + 12),
                          SecondCurveKey_->y());
    SecondLegend_->move(SecondCurveKey_->x() + 24, SecondLegend_->y());
    SecondLegend_->resize(SecondLegend_->fontMetrics().horizontalAdvance(SecondLegend_->text()) + 4,
                          SecondLegend_->height());
}

void PlotWindow::PlaceSectionSelector() {
    const int captionWidth =
        SelectorCaption_->fontMetrics().horizontalAdvance(SelectorCaption_->text()) + 8;
    SelectorCaption_->resize(captionWidth, SelectorCaption_->height());
    // Wide enough for the largest row or column and for its arrows.
    SectionSelector_->resize(SectionSelector_->sizeHint().width(), SectionSelector_->height());
    SectionSelector_->move(SelectorCaption_->x() + captionWidth, 0);
    const int panelWidth = SectionSelector_->x() + SectionSelector_->width();
    SectionSelectorPanel_->setGeometry(SelectorPanelRight - panelWidth, SelectorPanelTop,
                                       panelWidth, 24);
}

void PlotWindow::DrawPlot() {
    UpdatePlotCaptions();
    Series.PointCount = static_cast<std::int32_t>(Series.PlotData.size());
    const AutoEnds ends{Auto_[XLower]->isChecked(), Auto_[XUpper]->isChecked(),
                        Auto_[YUpper]->isChecked(), Auto_[YLower]->isChecked()};
    ScaleAxes(Series, ends, XAxis, YAxis);
    Picture.Paint(Series, XAxis, YAxis);
    PictureView_->setPixmap(QPixmap::fromImage(Picture.Image()));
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
    const std::optional<QPointF> value = Picture.ValueAt(pixel, XAxis, YAxis);
    if (!value)
        return;
    ShowReadout(
        HorizontalAxisName_->text() + "= " + NumberQText(FormatReadout(value->x()), Picture.Mark),
        VerticalAxisName_->text() + "= " + NumberQText(FormatReadout(value->y()), Picture.Mark));
}

void PlotWindow::ShowReadout(const QString& horizontal, const QString& vertical) {
    // Each label as wide as its text, the second after the first.
    HorizontalReadout_->setText(horizontal);
    HorizontalReadout_->adjustSize();
    VerticalReadout_->setText(vertical);
    VerticalReadout_->adjustSize();
    VerticalReadout_->move(HorizontalReadout_->x() + HorizontalReadout_->width() + ReadoutGap,
                           ReadoutTop);
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PictureView_ && event->type() == QEvent::MouseMove)
        ReadoutAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QDialog::eventFilter(watched, event);
}

namespace {

// A name without an extension gets the one of its kind.
QString WithSuffix(const QString& path, const QString& suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + "." + suffix : path;
}

} // namespace

IoResult PlotWindow::SavePicture(const QString& chosen) const {
    const QString path = WithSuffix(chosen, "png");
    // Encoded in memory first, so that the file is written the way every save is.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!Picture.Image().save(&buffer, "PNG"))
        return IoResult::Failure(Told(catalog::PictureNotEncoded));
    return WriteFileAtomically(path.toStdString(),
                               reinterpret_cast<const std::uint8_t*>(png.constData()),
                               static_cast<std::size_t>(png.size()));
}

IoResult PlotWindow::SaveCsv(const QString& chosen) const {
    const QString path = WithSuffix(chosen, "csv");
    const std::string csv = PlotCsv(
        Series, XAxis.LabelFactor, YAxis.LabelFactor, HorizontalAxisName_->text().toStdString(),
        FirstLegend_->text().toStdString(), SecondLegend_->text().toStdString());
    return WriteFileAtomically(path.toStdString(), csv);
}

void PlotWindow::ShowContextMenu(const QPoint& at) {
    QMenu menu(this);
    QAction* picture = menu.addAction(Text(PlotSavePicture));
    QAction* data = menu.addAction(Text(PlotSaveData));
    QAction* chosen = menu.exec(PictureView_->mapToGlobal(at));
    if (chosen == picture) {
        const QString path =
            QFileDialog::getSaveFileName(this, Text(PlotSavePicture), {}, "PNG (*.png)");
        if (!path.isEmpty())
            if (IoResult saved = SavePicture(path); !saved)
                ShowError(Text(PlotSaveFailed) + " " + FailureText(Texts_, saved));
    } else if (chosen == data) {
        const QString path =
            QFileDialog::getSaveFileName(this, Text(PlotSaveData), {}, "CSV (*.csv)");
        if (!path.isEmpty())
            if (IoResult saved = SaveCsv(path); !saved)
                ShowError(Text(PlotSaveFailed) + " " + FailureText(Texts_, saved));
    }
}

} // namespace lattisim
