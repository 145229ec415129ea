#include "desktop/plotwindow/PlotPicture.h"

#include "desktop/DisplayColours.h"
#include "text/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lattisim {

namespace {

constexpr int LeftMargin = 50; // room for the labels of the vertical axis
constexpr int TopMargin = 20;
constexpr double RightEdge = 0.95; // of the picture's width
constexpr double BottomEdge = 0.9; // of the picture's height
constexpr int TickLength = 5;      // the labels start where the ticks end

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

PlotPicture::PlotPicture() : Image_(Width, Height, QImage::Format_RGB32) {
    Image_.fill(Qt::black);
}

void PlotPicture::Paint(const PlotSeries& series, const PlotAxis& horizontal,
                        const PlotAxis& vertical) {
    const int width = Image_.width();
    const int height = Image_.height();
    FrameLeft = LeftMargin;
    FrameRight = Round(RightEdge * width);
    FrameBottom = Round(BottomEdge * height);
    FrameTop = TopMargin;
    FrameWidth = FrameRight - FrameLeft;
    FrameHeight = FrameTop - FrameBottom;

    QPainter painter(&Image_);
    painter.fillRect(Image_.rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.drawLine(FrameLeft, FrameBottom, FrameLeft, FrameTop);
    painter.drawLine(FrameLeft, FrameBottom, FrameRight, FrameBottom);

    // Point k of the range stands k steps right of the axis: the last one, a step short of the
    // upper end, on the right edge of the frame.
    const double xSpan = horizontal.AxisMax - horizontal.AxisMin - 1;
    XScale = FrameWidth / xSpan;
    YScale = FrameHeight / (vertical.AxisMax - vertical.AxisMin);
    const int first = Round(horizontal.AxisMin);
    const int last = static_cast<int>(std::trunc(horizontal.AxisMax));
    // A horizontal range of a single point has no room between its ends: the frame alone.
    if (xSpan > 0 && std::isfinite(XScale) && std::isfinite(YScale) && first < series.PointCount) {
        DrawCurves(painter, series, vertical, first, last);
        // The curves that ran off the frame are wiped from the margins, where the labels go.
        painter.fillRect(QRect(0, 0, FrameLeft - 1, height), Qt::black);
        painter.fillRect(QRect(0, FrameBottom + 1, width, height - FrameBottom - 1), Qt::black);
        DrawTicks(painter, horizontal, vertical);
    }
}

void PlotPicture::DrawCurves(QPainter& painter, const PlotSeries& series, const PlotAxis& vertical,
                             int first, int last) {
    const int width = Image_.width();
    const int height = Image_.height();
    // A point far outside is held about a picture's size beyond its edge: the line towards it
    // leaves the frame in the right direction, and the pixel numbers stay small.
    auto x = [&](int j) {
        const double v = std::clamp(j * XScale, -double(width), 2.0 * width - FrameLeft);
        return FrameLeft + Round(v);
    };
    auto y = [&](double value) {
        const double v = (value - vertical.AxisMin) * YScale;
        return FrameBottom +
               Round(std::isnan(v) ? 0 : std::clamp(v, -double(height), 2.0 * height));
    };
    const QPen firstPen(FirstCurveColour);
    const QPen secondPen(SecondCurveColour);
    for (int j = 0; j <= last - first - 1 && first + j < series.PointCount; ++j) {
        if (first + j < 0)
            continue;
        const PlotPoint& point = series.PlotData[first + j];
        if (j > 0 && first + j - 1 >= 0) {
            const PlotPoint& previous = series.PlotData[first + j - 1];
            painter.setPen(firstPen);
            painter.drawLine(x(j - 1), y(previous.Value1), x(j), y(point.Value1));
            painter.setPen(secondPen);
            painter.drawLine(x(j - 1), y(previous.Value2), x(j), y(point.Value2));
        }
    }
}

void PlotPicture::DrawTicks(QPainter& painter, const PlotAxis& horizontal,
                            const PlotAxis& vertical) {
    painter.setFont(SmallFont());
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i <= horizontal.TickCount; ++i) {
        const int x = FrameLeft + Round(i * XScale * horizontal.TickStep);
        if (x > FrameRight)
            continue;
        painter.drawLine(x, FrameBottom, x, FrameBottom + TickLength);
        const QString label = QString::fromStdString(TickLabel(horizontal, i, Mark));
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(x - w / 2, FrameBottom + TickLength + metrics.ascent(), label);
    }
    if (vertical.TickCount <= 0)
        return;
    const double t = static_cast<double>(FrameHeight) / vertical.TickCount;
    for (int i = 0; i <= vertical.TickCount; ++i) {
        const int y = FrameBottom + Round(i * t);
        painter.drawLine(FrameLeft, y, FrameLeft - TickLength, y);
        const QString label = QString::fromStdString(TickLabel(vertical, i, Mark));
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(FrameLeft - w - TickLength, y - metrics.height() / 2 + metrics.ascent(),
                         label);
    }
}

std::optional<QPointF> PlotPicture::ValueAt(const QPoint& pixel, const PlotAxis& horizontal,
                                            const PlotAxis& vertical) const {
    if (pixel.x() < FrameLeft || pixel.x() > FrameRight || pixel.y() < FrameTop ||
        pixel.y() > FrameBottom)
        return std::nullopt;
    const double x =
        ((pixel.x() - FrameLeft) / XScale + horizontal.AxisMin) * horizontal.LabelFactor;
    const double y = ((pixel.y() - FrameBottom) / YScale + vertical.AxisMin) * vertical.LabelFactor;
    return QPointF(x, y);
}

} // namespace lattisim
