#include "graph/colour_print.h"
#include "graph/graph_drawing.h"
#include "graph/graph_render.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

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
