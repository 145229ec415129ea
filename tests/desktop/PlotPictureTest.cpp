// The picture of the plot window on its own: a series painted against two axes, and pixels
// read back in the units of the labels.

#include "desktop/plotwindow/PlotPicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lattisim {
namespace {

const QColor Green(0, 255, 0);

struct PlotPictureTest : ::testing::Test {
    PlotPicture Picture;
    PlotSeries Series;
    // Ten points on 0..10 from the left end to the right end, values on 0..100.
    PlotAxis Horizontal{4.0, 0, 10, 2, 5};
    PlotAxis Vertical{1.0, 0, 100, 20, 5};

    void Points(std::vector<PlotPoint> points) {
        Series.PlotData = std::move(points);
        Series.PointCount = static_cast<std::int32_t>(Series.PlotData.size());
    }
    int Count(const QColor& colour, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += Picture.Image().pixelColor(x, y) == colour;
        return n;
    }
};

TEST_F(PlotPictureTest, APointsPixelReadsBackAsItsValueInLabelUnits) {
    std::vector<PlotPoint> points(10, {50, 0});
    points[6] = {80, 0};
    Points(points);
    Picture.Paint(Series, Horizontal, Vertical);
    // Point 6 stands 6 of the 9 gaps along the frame, at 80 of 100 up.
    const int x =
        Picture.FrameLeft + std::lround((Picture.FrameRight - Picture.FrameLeft) * 6 / 9.0);
    const int y =
        Picture.FrameBottom + std::lround((Picture.FrameTop - Picture.FrameBottom) * 80 / 100.0);
    EXPECT_EQ(Picture.Image().pixelColor(x, y), Green);
    const std::optional<QPointF> value = Picture.ValueAt({x, y}, Horizontal, Vertical);
    ASSERT_TRUE(value);
    // Within half a pixel: 4 ms per point, and the values as they are.
    EXPECT_NEAR(value->x(), 6 * 4.0, 0.5 * 4.0 / Picture.XScale);
    EXPECT_NEAR(value->y(), 80, 0.5 / -Picture.YScale);
}

TEST_F(PlotPictureTest, OnlyTheFrameAndItsEdgesReadBack) {
    Points(std::vector<PlotPoint>(10));
    Picture.Paint(Series, Horizontal, Vertical);
    const int left = Picture.FrameLeft, right = Picture.FrameRight;
    const int top = Picture.FrameTop, bottom = Picture.FrameBottom;
    for (QPoint inside : {QPoint(left, bottom), QPoint(right, top)})
        EXPECT_TRUE(Picture.ValueAt(inside, Horizontal, Vertical)) << inside.x();
    for (QPoint outside : {QPoint(left - 1, bottom), QPoint(right + 1, top), QPoint(left, top - 1),
                           QPoint(right, bottom + 1)})
        EXPECT_FALSE(Picture.ValueAt(outside, Horizontal, Vertical))
            << outside.x() << "," << outside.y();
}

TEST_F(PlotPictureTest, CurvesStayOutOfTheMarginsOfTheLabels) {
    // The axis starts at point 3: the points before it are not drawn. Points 4 and 7 fall far
    // below the lower end; the dives towards them end at the axis.
    Points({{50, 0}, {-1e9, 0}, {50, 0}, {50, 0}, {-1e9, 0}, {50, 0}, {50, 0}, {-1e6, 0}});
    Horizontal = {4.0, 3, 13, 2, 5};
    Picture.Paint(Series, Horizontal, Vertical);
    const QRect leftMargin(0, 0, Picture.FrameLeft - 1, PlotPicture::Height);
    const QRect bottomMargin(0, Picture.FrameBottom + 1, PlotPicture::Width,
                             PlotPicture::Height - Picture.FrameBottom - 1);
    EXPECT_EQ(Count(Green, leftMargin), 0);
    EXPECT_EQ(Count(Green, bottomMargin), 0);
    // Inside the frame the dive from point 3 towards point 4 is drawn down to the axis.
    const int gap = static_cast<int>(Picture.XScale);
    EXPECT_GT(Count(Green, QRect(Picture.FrameLeft, Picture.FrameBottom - 1, gap, 1)), 0);
}

} // namespace
} // namespace lattisim
