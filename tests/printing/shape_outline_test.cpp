/*
 * Tests the outline geometry of shapes. ClampCornerRadius limits a corner radius in place, and
 * RoundedBoxPieces splits a rounded box into edges and corner arcs, here for the report frame.
 */
#include "printing/shape_outline.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapeOutline, TheRadiusIsAtMostHalfTheShorterSide)
{
    struct Case {
        float width, height, radius, clamped;
    };
    // For example, 10 x 4 with radius 5 clamps to 2, a flat 230 x 0 box to 0, and a -4 x 10 box to
    // -2.
    for (const Case& c : {Case{10, 4, 5, 2}, Case{230, 0, 10, 0}, Case{180, 240, 1, 1}, Case{10, 10, 5, 5},
                          Case{-4, 10, 1, -2}}) {
        float radius = c.radius;
        ClampCornerRadius(c.width, c.height, radius);
        EXPECT_FLOAT_EQ(radius, c.clamped) << c.width << "x" << c.height << " r" << c.radius;
    }
}

TEST(ShapeOutline, TheFrameOfTheReportsRunsClockwiseFromTheTopEdge)
{
    // The frame at (15, 35), 180 x 240 with radius 1: edges stop 1 mm short of each corner, and
    // the pieces run clockwise from the top edge, with arc angles in radians.
    const std::vector<ShapePiece> pieces = RoundedBoxPieces(15, 35, 180, 240, 1);
    const float halfPi = static_cast<float>(3.14159265 / 2);
    const float threeHalvesPi = static_cast<float>(9.42477795 / 2);
    const std::vector<ShapePiece> expected = {
        ShapeLine{16, 35, 194, 35},
        ShapeArc{194, 36, 1, 0, halfPi},
        ShapeLine{195, 36, 195, 274},
        ShapeArc{194, 274, 1, threeHalvesPi, 0},
        ShapeLine{194, 275, 16, 275},
        ShapeArc{16, 274, 1, 3.14159265f, threeHalvesPi},
        ShapeLine{15, 274, 15, 36},
        ShapeArc{16, 36, 1, halfPi, 3.14159265f},
    };
    EXPECT_EQ(pieces, expected);

    // With the radius clamped to 0 the edges of a flat box make one rule.
    const std::vector<ShapePiece> rule = RoundedBoxPieces(10, 65, 230, 0, 0);
    EXPECT_EQ(std::get<ShapeLine>(rule[0]), (ShapeLine{10, 65, 240, 65}));
    EXPECT_EQ(std::get<ShapeLine>(rule[4]), (ShapeLine{240, 65, 10, 65}));
}

} // namespace
