#pragma once

// The colour key of the temperature colouring: a slim strip at the right edge of its parent
// (the lattice area), as tall as the parent, with one bar per material whose fill changes as
// it heats up. Each bar runs from the coolant's
// temperature at its foot to the top of the ramp at its head, filled pixel row by pixel row
// with the colour a cell of that temperature has on the lattice, and names its temperatures
// at the foot, the middle and the head.

#include "picture/TemperatureRamps.h"
#include "text/Catalog.h"

#include <QWidget>

#include <array>
#include <vector>

namespace lattisim {

class ColourKey : public QWidget {
    Q_OBJECT
public:
    explicit ColourKey(Catalog& texts, QWidget* parent = nullptr);

    // A temperature written under a bar, centred on the bar's pixel row of that temperature.
    struct TemperatureLabel {
        double Temperature = 0;
        QString Text;
        int Y = 0;
    };
    // One material's bar as it is painted at the widget's present size.
    struct RampBar {
        TemperatureRamp Ramp;
        QString Name;
        QRect Bar;                             // its foot is the coolant, its head the top
        std::array<TemperatureLabel, 3> Marks; // the foot, the middle and the head
    };
    // The bars of the ramps of the cells' colour table, laid out at the present size.
    std::vector<RampBar> Bars() const;

    // The temperature a pixel row of a bar stands for.
    static double TemperatureAt(const RampBar& bar, int y);

    // As wide as its texts need; the parent gives the height.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Follows the parent's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StandAtRightEdge();
    QString TemperatureText(double temperature) const;
    QString MaterialName(CellType kind) const;

    Catalog& Texts_;
};

} // namespace lattisim
