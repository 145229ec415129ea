#include "desktop/latticeview/LatticeView.h"

#include "picture/TemperatureRamps.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>

namespace lattisim {

namespace {

// Letter and its colour for each material while temperatures are shown.
struct Letter {
    const char* Text;
    QColor Colour; // preferred; another is taken where it does not read on the fill
};
const ByMaterial<Letter> Letters = {{{
    {" ", QColor(255, 255, 255)},
    {"U", QColor(255, 208, 208)},
    {"M", QColor(0, 255, 255)},
    {"A", QColor(255, 255, 0)},
    {"N", QColor(255, 0, 255)},
    {"D", QColor(255, 255, 255)},
    {"G", QColor(0, 0, 0)},
}}};

} // namespace

LatticeView::LatticeView(Simulation& simulation, QWidget* parent)
    : QWidget(parent), Simulation_(simulation) {
    setMouseTracking(true);
    // The paint event fills the background itself, in the empty cell's base colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette background = palette();
    background.setColor(QPalette::Window, ToQColor(CellColourTable()[CellType::Empty][0]));
    setPalette(background);
    setFont(CellFont());
    FitToLattice();
}

void LatticeView::FitToLattice() {
    setFixedSize(Model().Width, Model().Height);
}

namespace {

// A cell text laid out once, and how far its top lies above its baseline.
struct LaidOutText {
    QStaticText Text;
    int Ascent = 0;
};

// Laid-out cell texts by size and text. A lattice shows a few hundred distinct texts at a time;
// when the cache grows far beyond that, it starts again rather than keep every number a long
// run ever showed.
const LaidOutText& LaidOut(const QString& text, int pixelSize) {
    constexpr qsizetype MostTexts = 8192;
    static QHash<QPair<int, QString>, LaidOutText> cache;
    const QPair<int, QString> key(pixelSize, text);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    if (cache.size() >= MostTexts)
        cache.clear();
    const QFont font = CellFont(pixelSize);
    LaidOutText laidOut{QStaticText(text), QFontMetrics(font).ascent()};
    laidOut.Text.setTextFormat(Qt::PlainText);
    laidOut.Text.prepare(QTransform(), font);
    return *cache.insert(key, laidOut);
}

} // namespace

void LatticeView::PaintCell(QPainter& painter, const LatticeViewOptions& options,
                            const Cell& cell) {
    // A byte beyond the materials is drawn as steam.
    const CellType kind = IsMaterial(cell.Kind) ? cell.Kind : CellType::Steam;
    QPen pen(ToQColor(cell.BorderColor));
    pen.setStyle(cell.BorderStyle == 0 ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    // The same lookup draws the colour key, so the key always matches the cells.
    const QColor fill = options.FillByTemperature
                            ? ToQColor(TemperatureColour(CellColourTable(), kind, cell.Temperature))
                            : ToQColor(cell.FillColor);
    painter.setBrush(fill);
    const QPoint corners[4] = {
        {cell.Corners[0].x, cell.Corners[0].y},
        {cell.Corners[1].x, cell.Corners[1].y},
        {cell.Corners[2].x, cell.Corners[2].y},
        {cell.Corners[3].x, cell.Corners[3].y},
    };
    painter.drawPolygon(corners, 4);

    // Two lines on the cell's fill, each fitted to the cell's width and in a colour that
    // reads on the fill.
    const int width = corners[1].x() - corners[0].x() - CellTextIndent;
    CellNumber first;
    CellNumber second;
    QColor firstColour;
    if (options.ShowTemperatures) {
        first = {Letters[kind].Text};
        firstColour = Letters[kind].Colour;
        second = FitCellNumber(cell.Temperature, true, width);
    } else {
        first = FitCellNumber(cell.FastCount, false, width);
        firstColour = QColor(0, 255, 0);
        second = FitCellNumber(cell.SlowCount, false, width);
    }
    const auto draw = [&](const CellNumber& text, const QColor& colour, int baselineFromTop) {
        // Most texts keep the size of the one before; changing the font costs more than the
        // drawing.
        if (painter.font().pixelSize() != text.PixelSize)
            painter.setFont(CellFont(text.PixelSize));
        painter.setPen(ReadableOn(fill, colour));
        // The same few texts come back cell after cell and repaint after repaint ("20", the
        // letters, numbers that change slowly): laid out once, they are only drawn again.
        const LaidOutText& laidOut = LaidOut(text.Text, text.PixelSize);
        painter.drawStaticText(corners[0].x() + CellTextIndent, baselineFromTop - laidOut.Ascent,
                               laidOut.Text);
    };
    const int ascent = CellTextAscent();
    if (!first.Text.trimmed().isEmpty())
        draw(first, firstColour, corners[0].y() + 1 + ascent);
    draw(second, Qt::white, corners[3].y() - 10 + ascent);
}

void LatticeView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    const LatticeModel& model = Model();
    const QRect dirty = event->rect();
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            if (CellRect({r, c}).intersects(dirty))
                PaintCell(painter, Options, model.CoreLattice[r][c]);
    // The red outline of the cell under the pointer comes last: the right and lower
    // neighbours drew their own edges over two of its sides.
    const CellPos selected = Simulation_.SelectedCell();
    if (selected.Row >= 0 && selected.Row < model.RowCount && selected.Col >= 0 &&
        selected.Col < model.ColCount && CellRect(selected).intersects(dirty)) {
        const Cell& cell = model.CoreLattice[selected.Row][selected.Col];
        QPolygon outline;
        for (const Point& corner : cell.Corners)
            outline << QPoint(corner.x, corner.y);
        painter.setPen(ToQColor(cell.BorderColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
    }
    if (RectangleCorner_) {
        painter.setPen(QPen(RectangleMarkColour, RectangleMarkWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(RectangleSquares().adjusted(1, 1, -1, -1));
    }
    // The cell where the run failed, until the failure is acknowledged.
    const RunState& run = Simulation_.Driver().Run;
    if (run.FailureCode != 0 && run.FailureRow >= 0 && run.FailureRow < model.RowCount &&
        run.FailureCol >= 0 && run.FailureCol < model.ColCount) {
        const Cell& cell = model.CoreLattice[run.FailureRow][run.FailureCol];
        const QRect square(QPoint(cell.Corners[0].x, cell.Corners[0].y),
                           QPoint(cell.Corners[2].x, cell.Corners[2].y));
        painter.setPen(QPen(FailureMarkColour, FailureMarkWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(square.adjusted(1, 1, -1, -1));
    }
}

QRect LatticeView::CellRect(const CellPos& pos) const {
    const Cell& cell = Model().CoreLattice[pos.Row][pos.Col];
    // The outline and the texts may reach a pixel beyond the square.
    return QRect(QPoint(cell.Corners[0].x, cell.Corners[0].y),
                 QPoint(cell.Corners[2].x, cell.Corners[2].y))
        .adjusted(-1, -1, 1, 1);
}

QRect LatticeView::RectangleSquares() const {
    const LatticeModel& model = Model();
    const CellPos corner = *RectangleCorner_;
    const Cell& first = model.CoreLattice[std::min(corner.Row, RectangleEnd_.Row)]
                                         [std::min(corner.Col, RectangleEnd_.Col)];
    const Cell& last = model.CoreLattice[std::max(corner.Row, RectangleEnd_.Row)]
                                        [std::max(corner.Col, RectangleEnd_.Col)];
    return QRect(QPoint(first.Corners[0].x, first.Corners[0].y),
                 QPoint(last.Corners[2].x, last.Corners[2].y));
}

void LatticeView::StretchRectangle(const CellPos& pos) {
    if (pos == RectangleEnd_)
        return;
    // The outline and the texts may reach a pixel beyond the squares.
    update(RectangleSquares().adjusted(-1, -1, 1, 1));
    RectangleEnd_ = pos;
    update(RectangleSquares().adjusted(-1, -1, 1, 1));
}

void LatticeView::DropRectangle() {
    update(RectangleSquares().adjusted(-1, -1, 1, 1));
    RectangleCorner_.reset();
}

void LatticeView::DrawCell(const CellPos& pos) {
    update(CellRect(pos));
}

std::optional<CellPos> LatticeView::CellAtPixel(int x, int y) const {
    const LatticeModel& model = Model();
    const Point topLeft = model.CellOutline(x, y)[0];
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            if (model.CoreLattice[r][c].Corners[0] == topLeft)
                return CellPos{r, c};
    return std::nullopt;
}

void LatticeView::SelectCell(const CellPos& pos) {
    if (const auto left = Simulation_.SelectCell(pos))
        DrawCell(*left);
    DrawCell(pos);
}

void LatticeView::Paint(const CellPos& pos) {
    Simulation_.PaintCell(pos);
    DrawCell(pos);
}

void LatticeView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    if (p.x() >= width() || p.y() >= height())
        return;
    if (event->button() == Qt::LeftButton) {
        Simulation_.BeginGesture();
        const auto pos = CellAtPixel(p.x(), p.y());
        if (pos && event->modifiers().testFlag(Qt::ShiftModifier)) {
            RectangleCorner_ = RectangleEnd_ = *pos;
            update(RectangleSquares().adjusted(-1, -1, 1, 1));
        } else if (pos) {
            Paint(*pos);
        }
    } else if (event->button() == Qt::RightButton && !(IsRunning && IsRunning())) {
        const auto pos = CellAtPixel(p.x(), p.y());
        if (!Simulation_.InGesture() && pos && ShowInspector)
            ShowInspector(*pos, event->globalPosition().toPoint());
        Simulation_.BeginGesture();
    }
}

void LatticeView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    HoverCell = CellAtPixel(p.x(), p.y());
    if (!HoverCell)
        return;
    const CellPos pos = *HoverCell;
    emit HoverChanged(pos);
    if (!(pos == Simulation_.SelectedCell()))
        SelectCell(pos);
    if (RectangleCorner_) {
        // The rectangle is filled at the release; a move without the button means the
        // release went astray, and nothing is filled.
        if (event->buttons().testFlag(Qt::LeftButton)) {
            StretchRectangle(pos);
            return;
        }
        DropRectangle();
    }
    const bool noModifier = event->modifiers() == Qt::NoModifier;
    if (Simulation_.InGesture() && event->buttons() == Qt::LeftButton && noModifier)
        Paint(pos);
    if (event->buttons() == Qt::RightButton && noModifier) {
        if (HideInspector)
            HideInspector();
        Simulation_.EndGesture();
    }
    if (event->buttons() == Qt::NoButton && noModifier)
        Simulation_.EndGesture();
}

void LatticeView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (RectangleCorner_) {
            const QPoint p = event->position().toPoint();
            if (const auto pos = CellAtPixel(p.x(), p.y()); pos && rect().contains(p))
                StretchRectangle(*pos);
            Simulation_.FillRectangle(*RectangleCorner_, RectangleEnd_);
            DropRectangle();
        }
        Simulation_.EndGesture();
    } else if (event->button() == Qt::RightButton) {
        if (HideInspector)
            HideInspector();
        Simulation_.EndGesture();
    }
}

} // namespace lattisim
