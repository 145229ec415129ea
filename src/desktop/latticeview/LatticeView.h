#pragma once

// The lattice on screen: paints the model's picture of the lattice (only the cells that changed
// since the last paint) and forwards the mouse to the simulation's editing operations. The left button paints the chosen material; with Shift held
// at the press, a drag outlines a rectangle that the release fills with it. The right button
// shows the cell inspector while no run is going on, and the pointer outlines the cell under
// it in red.

#include "desktop/latticeview/LatticeCanvas.h"
#include "picture/LatticePicture.h"
#include "picture/LatticeViewOptions.h"
#include "run/Simulation.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace lattisim {

class LatticeView : public QWidget {
    Q_OBJECT
public:
    explicit LatticeView(Simulation& simulation, QWidget* parent = nullptr);

    const LatticeModel& Model() const { return Simulation_.Model(); }

    // What the cells show; repaint after a change.
    LatticeViewOptions Options;
    // The picture as last painted.
    const LatticePicture& Picture() const { return Picture_; }
    // The cell under the pointer at its last move.
    std::optional<CellPos> HoverCell;

    // Whether the pacing loop is running; the inspector is refused meanwhile.
    std::function<bool()> IsRunning;
    // Shows the inspector for a cell at a point on the screen, and hides it.
    std::function<void(const CellPos&, const QPoint&)> ShowInspector;
    std::function<void()> HideInspector;

    // The cell whose outline holds the pixel, if it is in use.
    std::optional<CellPos> CellAtPixel(int x, int y) const;
    // Moves the red outline to the cell.
    void SelectCell(const CellPos& pos);
    // Repaints one cell.
    void DrawCell(const CellPos& pos);
    // Brings the picture up to the model and repaints what changed: after a generation, only
    // the cells whose fill or texts differ.
    void ShowChanges();
    // Asks for ShowChanges at the next frame: however many generations a run makes, the
    // lattice is repainted at most once a frame.
    void ScheduleChanges();
    static constexpr int FrameMs = 16;
    // Fits the widget to the lattice after its pitch changed.
    void FitToLattice();

signals:
    // The pointer moved onto another cell of the lattice.
    void HoverChanged(const CellPos& pos);
    // The pointer painted or filled cells: the displays follow them.
    void CellsEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Paint(const CellPos& pos);
    // Refreshes the picture from the model and paints what changed into the canvas; returns the
    // changed area.
    QRegion Refresh();
    // Moves the rectangle's far corner, redrawing where its outline was and where it goes.
    void StretchRectangle(const CellPos& pos);
    void DropRectangle();

    Simulation& Simulation_;
    // The cell where a Shift drag began, and the cell it has reached.
    std::optional<CellPos> RectangleCorner_;
    CellPos RectangleEnd_;
    LatticePicture Picture_;
    LatticeCanvas Canvas_;
    bool ChangesScheduled_ = false;
    QElapsedTimer SinceShown_;
};

} // namespace lattisim
