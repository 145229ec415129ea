/*
 * Shows the lattice as a fixed-size widget and turns mouse input into the simulation's editing
 * calls. Every repaint path goes through Refresh. Refresh gathers the selection, the failed cell
 * and the Shift-drag rectangle into marks, refreshes the picture from the model, and lets the
 * canvas repaint only what changed, returning that region for update. ScheduleChanges and
 * ShowChanges hold run-driven repaints to one per frame, while edits call ShowChanges at once. The
 * press, move and release handlers bracket painting and inspection between BeginGesture and
 * EndGesture on the simulation.
 */
#include "desktop/latticeview/LatticeView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace lattisim {

LatticeView::LatticeView(Simulation& simulation, QWidget* parent)
    : QWidget(parent), Simulation_(simulation) {
    setMouseTracking(true);
    // The paint event covers every pixel with the canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitToLattice();
}

void LatticeView::FitToLattice() {
    // The widget's size is the model's width and height in logical pixels, fixed so that layouts
    // cannot stretch it away from the canvas.
    setFixedSize(Model().Width, Model().Height);
}

QRegion LatticeView::Refresh() {
    LatticeMarks marks;
    marks.Selected = Simulation_.SelectedCell();
    const RunState& run = Simulation_.Driver().Run;
    // A nonzero failure code marks the failed cell.
    if (run.FailureCode != 0)
        marks.Failed = CellPos{run.FailureRow, run.FailureCol};
    marks.RectangleFrom = RectangleCorner_;
    marks.RectangleTo = RectangleEnd_;
    Picture_.Refresh(Model(), Options, marks);
    // The canvas is painted at the widget's device pixel ratio, so it matches the screen.
    return Canvas_.Paint(Picture_, devicePixelRatioF());
}

void LatticeView::ScheduleChanges() {
    // A pending timer already covers this change, so further requests before it fires fold into
    // it.
    if (ChangesScheduled_)
        return;
    ChangesScheduled_ = true;
    // The delay is what remains of the frame since the last show: a show 10 ms ago waits 6 ms,
    // while never shown or shown over 16 ms ago runs at once.
    const qint64 since = SinceShown_.isValid() ? SinceShown_.elapsed() : FrameMs;
    QTimer::singleShot(std::max<qint64>(0, FrameMs - since), this, &LatticeView::ShowChanges);
}

void LatticeView::ShowChanges() {
    // The flag is cleared before refreshing, so a request made meanwhile schedules a fresh timer.
    ChangesScheduled_ = false;
    SinceShown_.start();
    const QRegion changed = Refresh();
    if (!changed.isEmpty())
        update(changed);
}

void LatticeView::paintEvent(QPaintEvent* event) {
    const QRegion changed = Refresh();
    QPainter painter(this);
    const QImage& canvas = Canvas_.Image();
    const double scale = canvas.devicePixelRatio();
    for (const QRect& area : event->region()) {
        // Converts the logical area to the device source rectangle, truncating left and top and
        // rounding sizes up: area (3, 5, 10, 4) at 1.5 reads from (4, 7, 15, 6).
        const QRect device(static_cast<int>(area.left() * scale), static_cast<int>(area.top() * scale),
                           static_cast<int>(std::ceil(area.width() * scale)),
                           static_cast<int>(std::ceil(area.height() * scale)));
        painter.drawImage(area.topLeft(), canvas, device);
    }
    // What changed beyond the area asked for (the model moved on since the request) follows.
    if (const QRegion rest = changed - event->region(); !rest.isEmpty())
        update(rest);
}

void LatticeView::StretchRectangle(const CellPos& pos) {
    if (pos == RectangleEnd_)
        return;
    RectangleEnd_ = pos;
    ShowChanges();
}

void LatticeView::DropRectangle() {
    RectangleCorner_.reset();
    ShowChanges();
}

// The position is unused because Refresh compares the whole picture and finds the cell itself.
void LatticeView::DrawCell(const CellPos&) {
    ShowChanges();
}

std::optional<CellPos> LatticeView::CellAtPixel(int x, int y) const {
    const LatticeModel& model = Model();
    // The top-left corner of the pixel's outline is searched through every cell row by row, so the
    // cost grows with the lattice; no match gives nullopt.
    const Point topLeft = model.CellOutline(x, y)[0];
    for (int r = 0; r < model.RowCount; ++r)
        for (int c = 0; c < model.ColCount; ++c)
            if (model.CoreLattice[r][c].Corners[0] == topLeft)
                return CellPos{r, c};
    return std::nullopt;
}

void LatticeView::SelectCell(const CellPos& pos) {
    // The previously selected cell, if SelectCell hands one back, is redrawn too, so its old
    // outline goes.
    if (const auto left = Simulation_.SelectCell(pos))
        DrawCell(*left);
    DrawCell(pos);
}

void LatticeView::Paint(const CellPos& pos) {
    Simulation_.PaintCell(pos);
    DrawCell(pos);
    emit CellsEdited();
}

void LatticeView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    // Presses at or beyond the right or bottom edge are ignored.
    if (p.x() >= width() || p.y() >= height())
        return;
    if (event->button() == Qt::LeftButton) {
        Simulation_.BeginGesture();
        const auto pos = CellAtPixel(p.x(), p.y());
        if (pos && event->modifiers().testFlag(Qt::ShiftModifier)) {
            RectangleCorner_ = RectangleEnd_ = *pos;
            ShowChanges();
        } else if (pos) {
            Paint(*pos);
        }
    } else if (event->button() == Qt::RightButton && !(IsRunning && IsRunning())) {
        const auto pos = CellAtPixel(p.x(), p.y());
        // The inspector opens only when no gesture is under way; a gesture is started afterwards
        // either way.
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
    // The selection follows the pointer onto each new cell.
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
    // Painting continues only within a gesture begun at a press, with the left button alone and no
    // modifier.
    if (Simulation_.InGesture() && event->buttons() == Qt::LeftButton && noModifier)
        Paint(pos);
    // Moving with the right button held hides the inspector shown at the press and ends the
    // gesture.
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
            // The release point extends the rectangle only if it lies on a cell inside the widget;
            // otherwise the last cell reached stays the far corner.
            if (const auto pos = CellAtPixel(p.x(), p.y()); pos && rect().contains(p))
                StretchRectangle(*pos);
            Simulation_.FillRectangle(*RectangleCorner_, RectangleEnd_);
            DropRectangle();
            emit CellsEdited();
        }
        Simulation_.EndGesture();
    } else if (event->button() == Qt::RightButton) {
        if (HideInspector)
            HideInspector();
        Simulation_.EndGesture();
    }
}

} // namespace lattisim
