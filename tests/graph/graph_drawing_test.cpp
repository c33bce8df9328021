#include "graph/colour_print.h"
#include "graph/graph_drawing.h"
#include "graph/graph_render.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

const QColor kYellow(255, 255, 0);

// A black image the size of the window's inside, drawn in window pixels.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image.fill(Qt::black);
        pixels->fill(0);
    }
    void Curve(int scalaX)
    {
        QPainter painter(&image);
        DrawCurve(painter, *pixels, scalaX, kYellow);
    }
    void Marks(int scalaX)
    {
        QPainter painter(&image);
        DrawRedMarks(painter, *pixels, scalaX);
    }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }
    bool RowHas(int y, const QColor& colour) const
    {
        for (int x = 0; x < image.width(); ++x)
            if (At(x, y) == colour)
                return true;
        return false;
    }

    QImage image{800, 420, QImage::Format_RGB32};
    std::unique_ptr<PixelTable> pixels = std::make_unique<PixelTable>();
};

TEST_F(DrawingTest, PointICarriesEntryIPlusOne)
{
    (*pixels)[0] = 100;
    (*pixels)[1] = 300; // never drawn
    (*pixels)[2] = 200; // point 1, x 33
    (*pixels)[720] = 250; // point 719, x 751
    (*pixels)[721] = 390; // past the last point
    Curve(1);
    EXPECT_EQ(At(32, 300), kYellow);
    EXPECT_EQ(At(33, 200), kYellow);
    EXPECT_EQ(At(751, 150), kYellow);
    EXPECT_EQ(At(400, 400), kYellow); // height 0 lies on the baseline
    EXPECT_FALSE(RowHas(100, kYellow));
    EXPECT_FALSE(RowHas(10, kYellow));
    EXPECT_NE(At(752, 400), kYellow);
    EXPECT_NE(At(31, 400), kYellow);
}

TEST_F(DrawingTest, AtZoomTwoSeveralPointsShareAColumn)
{
    // Points 3, 4 and 5 (entries 4, 5 and 6) fall on column 34.
    (*pixels)[4] = 10;
    (*pixels)[5] = 300;
    (*pixels)[6] = 50;
    Curve(2);
    EXPECT_EQ(At(34, 100), kYellow);
    EXPECT_EQ(At(34, 350), kYellow);
    EXPECT_EQ(At(34, 390), kYellow);
}

TEST_F(DrawingTest, NegativeHeightsLieOnTheBaselineAndHighOnesLeaveTheTop)
{
    pixels->fill(-50);
    Curve(1);
    EXPECT_EQ(At(200, 400), kYellow);
    EXPECT_FALSE(RowHas(401, kYellow));

    image.fill(Qt::black);
    pixels->fill(401);
    (*pixels)[300] = 0; // point 299 goes down to the baseline and back up out of sight
    Curve(1);
    EXPECT_TRUE(At(330, 200) == kYellow || At(331, 200) == kYellow);
    EXPECT_EQ(At(331, 400), kYellow);
    EXPECT_NE(At(200, 0), kYellow);
}

// The curve as the painter draws it through every point, one line each.
QImage EveryPointCurve(const PixelTable& pixels, int scalaX, QSize size, int shift)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(shift, 0);
    QPen pen(kYellow);
    pen.setCosmetic(true);
    painter.setPen(pen);
    std::vector<QPoint> points = {QPoint(kPlotLeft, PlotY(pixels[0]))};
    for (int i = 1; i <= (kPlotColumns - 1) * scalaX; ++i)
        points.emplace_back(PointX(i, scalaX), PlotY(pixels[i + 1]));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    return image;
}

QImage DrawnCurve(const PixelTable& pixels, int scalaX, QSize size, int shift)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(shift, 0);
    DrawCurve(painter, pixels, scalaX, kYellow);
    return image;
}

// The painter decides each line's end pixels from the line before, so the
// curve must come out as it would with a line to every point: at every zoom
// (one point a column at zoom 1, and at zoom 2 columns of one and of two
// points), for data that turns at every sample, creeps, stands still, leaves
// the screen at the top (where lines are clipped) and lies below the baseline.
TEST(CurvePixels, AreThoseOfALineToEveryPoint)
{
    std::mt19937 random(2013);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<>(low, high)(random); };
    const std::vector<std::pair<const char*, std::function<int(int)>>> data = {
        {"random over the screen", [&](int) { return uniform(0, 400); }},
        {"bottom to top at every sample", [](int j) { return j % 2 == 0 ? 0 : 400; }},
        {"recorded-like", [&](int j) { return static_cast<int>(200 + 150 * std::sin(j / 300.0)) + uniform(0, 4); }},
        {"steps of one pixel", [&](int j) { return 200 + (j / 3) % 7 - uniform(0, 1); }},
        {"flat", [](int) { return 120; }},
        {"off the screen both ways", [&](int) { return uniform(-300, 900); }},
        {"sixteen-bit extremes", [&](int j) { return j % 3 == 0 ? 32767 : j % 3 == 1 ? -32768 : uniform(0, 400); }},
        {"rare spikes", [&](int j) { return j % 37 == 0 ? uniform(300, 460) : 20 + j % 3; }},
    };
    auto pixels = std::make_unique<PixelTable>();
    // The screen picture's canvas, drawn in window pixels, and an image of
    // the window's inside.
    for (const auto& [size, shift] : {std::pair{QSize(730, 410), -22}, std::pair{QSize(800, 420), 0}}) {
        for (const auto& [what, height] : data) {
            for (int j = 0; j <= kLastPixelIndex; ++j)
                (*pixels)[j] = static_cast<int16_t>(height(j));
            for (int zoom = kMinZoom; zoom <= kMaxZoom; ++zoom) {
                SCOPED_TRACE(testing::Message() << what << ", zoom " << zoom << ", shift " << shift);
                const QImage expected = EveryPointCurve(*pixels, zoom, size, shift);
                const QImage drawn = DrawnCurve(*pixels, zoom, size, shift);
                if (drawn == expected)
                    continue;
                int differing = 0;
                QPoint first;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        if (drawn.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                            first = QPoint(x, y);
                ADD_FAILURE() << differing << " pixels differ, the first at " << first.x() << ", " << first.y();
            }
        }
    }
}

TEST_F(DrawingTest, RedMarksAreFullHeightLinesReachedAlongTheBaseline)
{
    (*pixels)[0] = -1; // never drawn
    (*pixels)[5] = -1;
    (*pixels)[10] = -1;
    Marks(1);
    for (int y : {0, 200, 400}) {
        EXPECT_EQ(At(37, y), kMarkColour) << y;
        EXPECT_EQ(At(42, y), kMarkColour) << y;
    }
    EXPECT_EQ(At(34, 400), kMarkColour);
    EXPECT_NE(At(32, 200), kMarkColour);
    EXPECT_NE(At(50, 400), kMarkColour);
    EXPECT_NE(At(40, 200), kMarkColour);
}

TEST_F(DrawingTest, WithoutMarksNothingIsDrawn)
{
    Marks(10);
    EXPECT_FALSE(RowHas(400, kMarkColour));
}

TEST_F(DrawingTest, TheCursorLineIsWhiteFromTheBaselineToTheTop)
{
    QPainter painter(&image);
    DrawCursorLine(painter, 132);
    painter.end();
    EXPECT_EQ(At(132, 0), kCursorColour);
    EXPECT_EQ(At(132, 400), kCursorColour);
    EXPECT_NE(At(132, 401), kCursorColour);
    EXPECT_NE(At(133, 200), kCursorColour);
}

} // namespace
