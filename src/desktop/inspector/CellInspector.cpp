/*
 * Shows one lattice cell's material and counts in a frameless pop-up that does not take focus. The
 * constructor stacks six fixed 20-pixel row panels, each holding a caption and a value label, and
 * sizes both columns to their widest possible texts. Open and Refresh copy the cell's values out
 * of the model through CopyCell. ShowCellData then writes those values, hides the rows the
 * material lacks and trims the window to the rows shown. Releasing the mouse on the pop-up hides
 * it.
 */
#include "desktop/inspector/CellInspector.h"

#include "desktop/DisplayText.h"
#include "text/CatalogEntries.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace lattisim {

using namespace catalog;

namespace {

constexpr int RowHeight = 20;
// Space at the left, between the two columns and at the right of a row.
constexpr int Margin = 8;

// Material text and the optional rows (heat, temperature, steam) by material.
struct KindRows {
    int Text;
    bool Heat, Temperature, Steam;
};
// ShowCellData indexes this table by the cell's Kind. In every entry the hidden optional rows are
// the trailing ones (heat only, heat and temperature, all three, or none). That lets ShowCellData
// cut the window's height without moving any panel.
constexpr ByMaterial<KindRows> ByKind = {{{
    {MaterialEmpty, true, false, false},
    {MaterialUranium, true, true, false},
    {MaterialModerator, true, true, true},
    {MaterialAbsorber, false, false, false},
    {MaterialSource, false, false, false},
    {MaterialDetector, false, false, false},
    {MaterialModerator, true, true, true}, // steam shows the moderator's name
}}};

} // namespace

CellInspector::CellInspector(Catalog& texts, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), Texts_(texts) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The captions are listed in Row order; the temperature row borrows a tab caption.
    const int captions[RowCount] = {InspectorMaterialLabel, FastNeutronsLabel,
                                    SlowNeutronsLabel,      InspectorHeatLabel,
                                    TabTemperatureView,     InspectorSteamLabel};
    // Two columns as wide as their widest texts: every caption with its colon, and the
    // longest material name or number a value can be.
    const QFontMetrics metrics = fontMetrics();
    QStringList captionTexts;
    int captionWidth = 0;
    for (int entry : captions) {
        QString text = CatalogQText(Texts_, entry).trimmed();
        // Each caption ends with exactly one colon whether or not the catalogue text has one:
        // "Heat" and "Heat:" both show as "Heat:".
        if (!text.endsWith(':'))
            text += ':';
        captionTexts << text;
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(text));
    }
    // The widest expected number format sets the value column's least width, and material names
    // may widen it.
    int valueWidth = metrics.horizontalAdvance("-0000000000 %");
    for (const KindRows& rows : ByKind)
        valueWidth =
            std::max(valueWidth, metrics.horizontalAdvance(CatalogQText(Texts_, rows.Text)));
    // For example, captions 60 pixels wide and values 90 pixels wide make each row 8 + 60 + 8 + 90
    // + 8 = 174 pixels.
    const int rowWidth = Margin + captionWidth + Margin + valueWidth + Margin;
    for (int row = 0; row < RowCount; ++row) {
        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        // Each panel keeps its fixed place at its row number times 20 pixels, so hiding one panel
        // moves no other.
        panel->setGeometry(0, row * RowHeight, rowWidth, RowHeight);
        auto* caption = new QLabel(captionTexts[row], panel);
        caption->setGeometry(Margin, 2, captionWidth, 16);
        ValueLabels_[row] = new QLabel(panel);
        ValueLabels_[row]->setGeometry(2 * Margin + captionWidth, 2, valueWidth, 16);
        RowPanels_[row] = panel;
    }
    resize(rowWidth, 6 * RowHeight);
}

void CellInspector::CopyCell(const LatticeModel& model) {
    // InspectedCell must lie inside CoreLattice; the indices are not checked here.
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
    // For a kind that IsMaterial rejects, the material text and the optional rows keep what they
    // showed last.
    if (IsMaterial(Kind)) {
        const KindRows& rows = ByKind[Kind];
        ValueLabels_[MaterialRow]->setText(CatalogQText(Texts_, rows.Text));
        RowPanels_[HeatRow]->setVisible(rows.Heat);
        RowPanels_[TemperatureRow]->setVisible(rows.Temperature);
        RowPanels_[SteamRow]->setVisible(rows.Steam);
    }
    ValueLabels_[FastRow]->setText(WholeNumberText(FastCount));
    ValueLabels_[SlowRow]->setText(WholeNumberText(SlowCount));
    ValueLabels_[HeatRow]->setText(WholeNumberText(Energy));
    ValueLabels_[TemperatureRow]->setText(WholeNumberText(Temperature));
    ValueLabels_[SteamRow]->setText(WholeNumberText(100 * SteamFraction) + " %");
    // The height is the three fixed rows plus each optional row shown, so uranium gives 60 + 20 +
    // 20 = 100 pixels.
    int height = 3 * RowHeight;
    for (Row row : {HeatRow, TemperatureRow, SteamRow})
        height += RowShown(row) ? RowHeight : 0;
    resize(width(), height);
}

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
