/*
 * Shows one lattice cell's values in a small frameless tooltip window made of stacked rows: the
 * material, the fast and slow neutron counts and, depending on the material, heat, temperature and
 * steam. Open records the cell's position, copies its values from the model, moves the window and
 * shows it. Refresh copies again for the same position, so it relies on Open having set
 * InspectedCell first. ShowCellData picks the rows from the cell's kind through ByKind and fits
 * the window's height to the rows that are visible. A mouse press keeps the window shown and on
 * top, and the release hides it.
 */
#include "plots/ui/CellInspector.h"

#include "support/CatalogEntries.h"
#include "support/ui/DisplayText.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace lattisim {

using namespace catalog;

namespace {

// Each row is a framed panel of this size, stacked from the top, so row r starts at y = r * 20.
constexpr int RowHeight = 20;
constexpr int RowWidth = 154;

// Material text and the optional rows (heat, temperature, steam) by material.
struct KindRows {
    int Text;
    bool Heat, Temperature, Steam;
};
// The table is indexed by the cell's Kind, so its order has to follow the numbering of the cell
// kinds; only the two moderator-named entries show a steam row.
constexpr KindRows ByKind[CellTypeCount] = {
    {MaterialEmpty, true, false, false},   {MaterialUranium, true, true, false},
    {MaterialModerator, true, true, true}, {MaterialAbsorber, false, false, false},
    {MaterialSource, false, false, false}, {MaterialDetector, false, false, false},
    {MaterialModerator, true, true, true}, // steam shows the moderator's name
};

} // namespace

CellInspector::CellInspector(Catalog& texts, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), Texts_(texts) {
    // Showing the inspector leaves keyboard focus with the window beneath it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const int captions[RowCount] = {InspectorMaterialLabel, FastNeutronsLabel,
                                    SlowNeutronsLabel,      InspectorHeatLabel,
                                    TabTemperatureView,     InspectorSteamLabel};
    for (int row = 0; row < RowCount; ++row) {
        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setGeometry(0, row * RowHeight, RowWidth, RowHeight);
        auto* caption =
            new QLabel(QString::fromStdString(Texts_.CatalogText(captions[row])), panel);
        caption->setGeometry(8, 2, 88, 16);
        ValueLabels_[row] = new QLabel("0000", panel);
        ValueLabels_[row]->setGeometry(96, 2, 56, 16);
        RowPanels_[row] = panel;
    }
    ValueLabels_[MaterialRow]->setText(QString::fromStdString(Texts_.CatalogText(MaterialUranium)));
    // The window starts tall enough for all six rows; ShowCellData shrinks it to the rows the
    // cell's kind keeps.
    resize(RowWidth - 2, 6 * RowHeight);
}

void CellInspector::CopyCell(const LatticeModel& model) {
    // The lattice is indexed row first, then column.
    const Cell& cell = model.CoreLattice[InspectedCell.Row][InspectedCell.Col];
    Kind = cell.Kind;
    FastCount = cell.FastCount;
    SlowCount = cell.SlowCount;
    Energy = cell.Energy;
    Temperature = cell.Temperature;
    SteamFraction = cell.SteamFraction;
}

void CellInspector::Open(const LatticeModel& model, const CellPos& cell, const QPoint& at) {
    InspectedCell = cell;
    CopyCell(model);
    move(at);
    ShowCellData();
    show();
    raise();
}

void CellInspector::Refresh(const LatticeModel& model) {
    CopyCell(model);
    ShowCellData();
}

bool CellInspector::RowShown(Row row) const {
    return !RowPanels_[row]->isHidden();
}

void CellInspector::ShowCellData() {
    // For a kind outside the table, the material text and the row visibility stay as they were,
    // but the numbers below are still refreshed.
    if (Kind >= 0 && Kind < CellTypeCount) {
        const KindRows& rows = ByKind[Kind];
        ValueLabels_[MaterialRow]->setText(QString::fromStdString(Texts_.CatalogText(rows.Text)));
        RowPanels_[HeatRow]->setVisible(rows.Heat);
        RowPanels_[TemperatureRow]->setVisible(rows.Temperature);
        RowPanels_[SteamRow]->setVisible(rows.Steam);
    }
    ValueLabels_[FastRow]->setText(WholeNumberText(FastCount));
    ValueLabels_[SlowRow]->setText(WholeNumberText(SlowCount));
    ValueLabels_[HeatRow]->setText(WholeNumberText(Energy));
    ValueLabels_[TemperatureRow]->setText(WholeNumberText(Temperature));
    // The fraction is scaled to a percentage before formatting, so 0.25 is passed on as 25.
    ValueLabels_[SteamRow]->setText(WholeNumberText(100 * SteamFraction) + " %");
    // The material, fast and slow rows always count, giving 60 px; a uranium cell adds heat and
    // temperature for 100 px, and an absorber stays at 60.
    int height = 3 * RowHeight;
    for (Row row : {HeatRow, TemperatureRow, SteamRow})
        height += RowShown(row) ? RowHeight : 0;
    resize(width(), height);
}

// Pressing on the inspector shows it and brings it to the front again; the matching release below
// hides it.
void CellInspector::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    show();
    raise();
}

void CellInspector::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    hide();
}

} // namespace lattisim
