#pragma once

// The picture of the plot window: on black, a white frame with ticks and labels, and the two
// curves of a series. It keeps the mapping of its last painting, so that a pixel can be read
// back in the units of the labels.

#include "picture/PlotAxis.h"
#include "picture/PlotSeries.h"

#include <QColor>
#include <QImage>
#include <QPointF>

#include <optional>

class QPainter;

namespace lattisim {

class PlotPicture {
public:
    static constexpr int Width = 401;
    static constexpr int Height = 225;
    static inline const QColor FirstCurveColour{0, 255, 0};
    static inline const QColor SecondCurveColour{255, 255, 255};

    PlotPicture();

    // Paints the series against the two axes, which are scaled already.
    void Paint(const PlotSeries& series, const PlotAxis& horizontal, const PlotAxis& vertical);
    // The point under a pixel in the units of the labels, or nothing outside the frame.
    std::optional<QPointF> ValueAt(const QPoint& pixel, const PlotAxis& horizontal,
                                   const PlotAxis& vertical) const;

    const QImage& Image() const { return Image_; }

    // The mark in the fractions of the tick labels: the comma where the user's language writes
    // it.
    DecimalMark Mark = DecimalMark::Point;

    // The frame in pixels, set at every painting. Pixel rows count downward, so FrameHeight,
    // from the bottom to the top, is negative, and so is YScale.
    int FrameLeft = 0, FrameRight = 0, FrameBottom = 0, FrameTop = 0;
    int FrameWidth = 0, FrameHeight = 0;
    // Pixels per data unit of the last painting.
    double XScale = 0, YScale = 0;

private:
    void DrawCurves(QPainter& painter, const PlotSeries& series, const PlotAxis& vertical,
                    int first, int last);
    void DrawTicks(QPainter& painter, const PlotAxis& horizontal, const PlotAxis& vertical);

    QImage Image_;
};

} // namespace lattisim
