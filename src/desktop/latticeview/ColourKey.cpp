/*
 * Draws a colour key as a child widget that pins itself to the right edge of its parent and takes
 * the parent's full height. The constructor installs the widget as an event filter on the parent,
 * so each parent resize calls StandAtRightEdge again, which takes its width from sizeHint. Bars
 * lays out one bar per temperature ramp of the cell colour table at the current height. paintEvent
 * fills each bar row by row through TemperatureAt and the same colour lookup the lattice uses. It
 * then writes the material name above each bar and up to three temperature labels beside it.
 */
#include "desktop/latticeview/ColourKey.h"

#include "desktop/DisplayText.h"
#include "desktop/DisplayColours.h"
#include "text/CatalogEntries.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lattisim {

namespace {

// Narrow enough to fit, with the usual fonts, in the room the lattice area has spare.
constexpr int Margin = 3;
constexpr int BarWidth = 10;
// Between a bar and its temperatures.
constexpr int LabelGap = 4;

} // namespace

// Without a parent the key is neither placed nor moved on resizes, since StandAtRightEdge reads
// parentWidget() and is only reached with one.
ColourKey::ColourKey(Catalog& texts, QWidget* parent) : QWidget(parent), Texts_(texts) {
    setToolTip(CatalogQText(Texts_, catalog::ColourKeyHint));
    if (parent) {
        parent->installEventFilter(this);
        StandAtRightEdge();
    }
}

void ColourKey::StandAtRightEdge() {
    // The height comes from the parent, as sizeHint reports only a width.
    const int width = sizeHint().width();
    setGeometry(parentWidget()->width() - width, 0, width, parentWidget()->height());
}

bool ColourKey::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        StandAtRightEdge();
    return QWidget::eventFilter(watched, event);
}

QString ColourKey::TemperatureText(double temperature) const {
    return CatalogQText(Texts_, catalog::ColourKeyTemperature).arg(WholeNumberText(temperature));
}

QString ColourKey::MaterialName(CellType kind) const {
    // A steam cell is a moderator cell that boiled.
    const auto index = static_cast<std::size_t>(kind);
    // Kinds whose index falls past the palette names table take the moderator's name.
    const bool painted = index < std::size(catalog::PaletteMaterialNames);
    return CatalogQText(Texts_, painted ? catalog::PaletteMaterialNames[index]
                                        : catalog::MaterialModerator);
}

std::vector<ColourKey::RampBar> ColourKey::Bars() const {
    const std::vector<TemperatureRamp> ramps = TemperatureRamps(CellColourTable());
    std::vector<RampBar> bars;
    if (ramps.empty())
        return bars;
    const int line = fontMetrics().height();
    // The height less both margins is split evenly among the ramps, and the remainder is left
    // unused: 400 px high with 2 ramps gives (400 - 6) / 2 = 197 px per block.
    const int blockHeight = (height() - 2 * Margin) / static_cast<int>(ramps.size());
    int blockTop = Margin;
    for (const TemperatureRamp& ramp : ramps) {
        RampBar bar{ramp, MaterialName(ramp.Material), {}, {}};
        // Half a line above and below the bar, so that the texts at its ends fit.
        const int head = blockTop + line + line / 2;
        // The foot stays at least one row below the head, so a very short widget still gets a
        // two-row bar; with block top 3, block 197 and a 15 px line, head = 3 + 15 + 7 = 25 and
        // foot = max(26, 185) = 185.
        const int foot = std::max(head + 1, blockTop + blockHeight - line);
        bar.Bar = QRect(QPoint(Margin, head), QPoint(Margin + BarWidth - 1, foot));
        const double low = ramp.LowTemperature;
        const double top = ramp.TopTemperature;
        const double middle = std::round((low + top) / 2);
        // Maps a temperature linearly onto rows, low at the foot and top at the head: for 20 to
        // 320 between rows 185 and 25, the middle 170 lands on row 185 - 80 = 105.
        const auto rowOf = [&](double t) {
            return foot - static_cast<int>(std::lround((t - low) / (top - low) * (foot - head)));
        };
        bar.Marks = {{{low, TemperatureText(low), foot},
                      {middle, TemperatureText(middle), rowOf(middle)},
                      {top, TemperatureText(top), head}}};
        bars.push_back(bar);
        blockTop += blockHeight;
    }
    return bars;
}

double ColourKey::TemperatureAt(const RampBar& bar, int y) {
    const TemperatureRamp& ramp = bar.Ramp;
    // This inverts rowOf in Bars: the bottom row gives the low temperature, the top row the top
    // temperature, and rows between give fractional values.
    const int rows = bar.Bar.bottom() - bar.Bar.top();
    return ramp.LowTemperature +
           (ramp.TopTemperature - ramp.LowTemperature) * (bar.Bar.bottom() - y) / rows;
}

QSize ColourKey::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const TemperatureRamp& ramp : TemperatureRamps(CellColourTable())) {
        width = std::max(width, metrics.horizontalAdvance(MaterialName(ramp.Material)));
        // Only the top temperature's text is measured for the label column.
        const int label = metrics.horizontalAdvance(TemperatureText(ramp.TopTemperature));
        width = std::max(width, BarWidth + LabelGap + label);
    }
    return {width + 2 * Margin, 0};
}

void ColourKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColourTableArray& table = CellColourTable();
    const int line = fontMetrics().height();
    painter.setPen(palette().color(QPalette::WindowText));
    for (const RampBar& bar : Bars()) {
        const QRect& r = bar.Bar;
        // The name sits in the one-line band that ends half a line above the bar, in the space
        // Bars left over the head.
        painter.drawText(QRect(0, r.top() - line - line / 2, width(), line),
                         Qt::AlignHCenter | Qt::AlignVCenter, bar.Name);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const Colour colour =
                TemperatureColour(table, bar.Ramp.Material, TemperatureAt(bar, y));
            painter.fillRect(r.left(), y, r.width(), 1, ToQColor(colour));
        }
        // The outline lies around the bar, so that every row of the bar keeps its colour.
        painter.drawRect(r.adjusted(-1, -1, 0, 0));
        const int x = r.right() + LabelGap;
        for (std::size_t i = 0; i < bar.Marks.size(); ++i) {
            const TemperatureLabel& mark = bar.Marks[i];
            // The middle one only where it leaves the ends room.
            const bool crowded =
                std::abs(mark.Y - r.top()) < line || std::abs(mark.Y - r.bottom()) < line;
            // Index 1 is the middle mark; the foot and head labels are always written.
            if (i == 1 && crowded)
                continue;
            painter.drawText(QRect(x, mark.Y - line / 2, width() - x, line),
                             Qt::AlignLeft | Qt::AlignVCenter, mark.Text);
        }
    }
}

} // namespace lattisim
