#pragma once

// The plot window: two curves on a black picture, either the time functions of the run's
// history or a cross-section of the lattice along one column or one row. The axes scale to
// 1-2-5 steps unless the user takes an end into their own hands; a read-out under the plot
// follows the mouse. The dialog lays out the controls and forwards what the user does; the
// picture paints itself (PlotPicture), and the series and its axes decide what is shown.

#include "desktop/plotwindow/PlotPicture.h"
#include "picture/PlotAxis.h"
#include "picture/PlotSeries.h"
#include "run/HistoryRecord.h"
#include "text/Catalog.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;

namespace lattisim {

class PlotWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlotWindow(Catalog& texts, QWidget* parent = nullptr);

    // Where the window takes its data and its settings from.
    struct Sources {
        const LatticeModel* Model = nullptr;
        std::string HistoryPath;
        std::function<int()> QuantityTab; // the main window's statistics tab
        std::function<int()> ViewTab;     // the main window's colouring tab
    };
    void SetSources(Sources sources) { Sources_ = std::move(sources); }

    PlotSeries Series;
    PlotAxis XAxis;
    PlotAxis YAxis;
    PlotPicture Picture;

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
    QWidget* Arrows(AxisEnd end) const { return Arrows_[end]; }
    QFrame* SectionSelectorPanel() const { return SectionSelectorPanel_; }
    QLabel* FirstLegend() const { return FirstLegend_; }
    QLabel* SecondLegend() const { return SecondLegend_; }
    QFrame* SecondCurveKey() const { return SecondCurveKey_; }
    QSpinBox* SectionSelector() const { return SectionSelector_; }
    QLabel* VerticalAxisName() const { return VerticalAxisName_; }
    QLabel* HorizontalAxisName() const { return HorizontalAxisName_; }
    QLabel* HorizontalReadout() const { return HorizontalReadout_; }
    QLabel* VerticalReadout() const { return VerticalReadout_; }

    // What the window shows, for a worksheet; a name without an extension gets ".png" or
    // ".csv".
    IoResult SavePicture(const QString& path) const;
    IoResult SaveCsv(const QString& path) const;

    // Problems go through here, so that tests can see them.
    std::function<void(const QString&)> ShowError;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(int entry) const;
    void PlaceLegends();
    void PlaceSectionSelector();
    void ShowContextMenu(const QPoint& at);
    void ShowReadout(const QString& horizontal, const QString& vertical);

    Catalog& Texts_;
    Sources Sources_;
    std::string LastError_;                  // the rebuild problem last reported
    bool CutReported_ = false;               // a cut last record of the history was said
    QLabel* PictureView_ = nullptr;          // shows Picture, feeds the read-out and the menu
    QLabel* VerticalAxisName_ = nullptr;     // hidden: the title and the read-out use it
    QLabel* HorizontalAxisName_ = nullptr;   // hidden, likewise
    QLabel* FirstLegend_ = nullptr;          // of the green curve
    QFrame* SecondCurveKey_ = nullptr;       // the white line before the second legend
    QLabel* SecondLegend_ = nullptr;         // of the white curve
    QLabel* HorizontalReadout_ = nullptr;    // under the picture: the mouse's horizontal value
    QLabel* VerticalReadout_ = nullptr;      // and its vertical value
    QFrame* SectionSelectorPanel_ = nullptr; // the caption and the selector of a section
    QLabel* SelectorCaption_ = nullptr;
    QSpinBox* SectionSelector_ = nullptr; // the column or row a section shows
    QCheckBox* Auto_[4] = {};
    QWidget* XControls_[4] = {}; // arrows and boxes of the horizontal axis
    QWidget* Arrows_[4] = {};
};

} // namespace lattisim
