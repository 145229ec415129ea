#pragma once

// The cell inspector: a small pop-up with the state of one cell, shown while the right mouse
// button is held on the lattice and refreshed every generation while visible.

#include "lattice/LatticeModel.h"
#include "text/Catalog.h"

#include <QWidget>

#include <array>

class QLabel;

namespace lattisim {

class CellInspector : public QWidget {
    Q_OBJECT
public:
    explicit CellInspector(Catalog& texts, QWidget* parent = nullptr);

    // The cell shown and a copy of its values.
    CellPos InspectedCell{0, 0};
    CellType Kind = CellType::Uranium;
    double FastCount = 0;
    double SlowCount = 0;
    double Energy = 0;
    double Temperature = 0;
    double SteamFraction = 0;

    // Shows the cell with the window's top-left corner at a point on the screen.
    void Open(const LatticeModel& model, const CellPos& cell, const QPoint& at);
    // Copies the inspected cell again and shows it; once per generation while visible.
    void Refresh(const LatticeModel& model);
    // Writes the labels from the stored values.
    void ShowCellData();

    enum Row { MaterialRow, FastRow, SlowRow, HeatRow, TemperatureRow, SteamRow, RowCount };
    QLabel* Value(Row row) const { return ValueLabels_[row]; }
    bool RowShown(Row row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CopyCell(const LatticeModel& model);

    Catalog& Texts_;
    std::array<QWidget*, RowCount> RowPanels_{};
    std::array<QLabel*, RowCount> ValueLabels_{};
};

} // namespace lattisim
