#pragma once

// The plot window: two curves on a black picture, either the time functions of the run's
// history or a cross-section of the lattice along one column or one row. The axes scale to
// 1-2-5 steps unless the user takes an end into their own hands; a read-out under the plot
// follows the mouse.

#include "app/HistoryRecord.h"
#include "plots/PlotAxis.h"
#include "plots/PlotSeries.h"
#include "support/Catalog.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;
class QToolButton;

namespace lattisim {

class PlotWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlotWindow(Catalog& texts, QWidget* parent = nullptr);

    // Where the window takes its data and its settings from.
    struct Sources {
        const LatticeModel* Model = nullptr;
        std::string HistoryPath;
        std::function<int()> IntervalMs;  // the pacing interval
        std::function<int()> QuantityTab; // the main window's statistics tab
        std::function<int()> ViewTab;     // the main window's colouring tab
    };
    void SetSources(Sources sources) { Sources_ = std::move(sources); }

    PlotSeries Series;
    PlotAxis XAxis;
    PlotAxis YAxis;
    QImage PlotBitmap;
    int PlotLeft = 0, PlotRight = 0, PlotBottom = 0, PlotTop = 0;
    int PlotWidthPx = 0, PlotHeightPx = 0;
    double XScale = 0, YScale = 0;

    // What showing or returning to the window does: take the tabs, rebuild, redraw.
    void Activate();
    // Rebuilds the series for the current mode and redraws.
    void Rebuild();
    // The record of a run's 20th generation.
    void AppendHistoryPoint(const HistoryRecord& record);
    void UpdatePlotCaptions();
    void DrawPlot();
    // The read-out for a point of the picture.
    void ReadoutAt(const QPoint& pixel);

    // The four axis ends: 0 lower x, 1 upper x, 2 upper y, 3 lower y.
    enum AxisEnd { XLower, XUpper, YUpper, YLower };
    void StepAxisEnd(AxisEnd end, bool upward);
    QCheckBox* AutoBox(AxisEnd end) const { return Auto_[end]; }
    QSpinBox* Selector() const { return UpDown5_; }
    QLabel* VerticalName() const { return Label1_; }
    QLabel* HorizontalName() const { return Label5_; }
    QLabel* HorizontalReadout() const { return Label8_; }
    QLabel* VerticalReadout() const { return Label9_; }

    // What the window shows, for a worksheet.
    bool SavePicture(const QString& path) const;
    IoResult SaveCsv(const QString& path) const;

    // Problems go through here, so that tests can see them.
    std::function<void(const QString&)> ShowError;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(int entry) const;
    void DrawCurves(QPainter& painter, int first, int last);
    void DrawTicks(QPainter& painter);
    void ShowContextMenu(const QPoint& at);

    Catalog& Texts_;
    Sources Sources_;
    std::string LastError_; // the rebuild problem last reported
    QLabel* Image1_ = nullptr;
    QLabel* Label1_ = nullptr; // vertical-axis name
    QLabel* Label2_ = nullptr; // legend of the green curve
    QLabel* Label3_ = nullptr; // legend of the white curve
    QFrame* Shape2_ = nullptr; // its colour key
    QLabel* Label5_ = nullptr; // horizontal-axis name
    QLabel* Label7_ = nullptr; // selector caption
    QLabel* Label8_ = nullptr;
    QLabel* Label9_ = nullptr;
    QFrame* Panel1_ = nullptr; // the section selector
    QSpinBox* UpDown5_ = nullptr;
    QCheckBox* Auto_[4] = {};
    QWidget* XControls_[4] = {}; // arrows and boxes of the horizontal axis
};

} // namespace lattisim
