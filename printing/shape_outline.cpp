/*
 * Describes a rounded box as eight drawable pieces. ClampCornerRadius shrinks a radius in place to
 * fit the box. RoundedBoxPieces turns the corners and that radius into alternating edges and
 * corner arcs, and it does not clamp the radius itself.
 */
#include "shape_outline.h"

#include <algorithm>

namespace {

// The angles as the printer receives them, in single precision.
const float kPi = 3.14159265f;
const float kHalfPi = static_cast<float>(3.14159265 / 2);
const float kThreeHalvesPi = static_cast<float>(9.42477795 / 2);

} // namespace

void ClampCornerRadius(float width, float height, float& radius)
{
    const float half = std::min(width, height) / 2.0f;
    // A radius equal to half the shorter side is kept. Width 10, height 4 and radius 3 give half =
    // 2, so the radius becomes 2.
    if (half < radius)
        radius = half;
}

std::vector<ShapePiece> RoundedBoxPieces(float x, float y, float width, float height, float radius)
{
    const float r = radius;
    const float right = x + width;
    const float bottom = y + height;
    // The arc angles follow the sheet, not the Y of these coordinates. The top-right arc spans 0
    // to pi/2 (right to up) and the bottom-right arc spans 3pi/2 to 0 (down to right); each runs
    // counterclockwise over its own quadrant.
    return {
        ShapeLine{x + r, y, right - r, y},
        ShapeArc{right - r, y + r, r, 0.0f, kHalfPi},
        ShapeLine{right, y + r, right, bottom - r},
        ShapeArc{right - r, bottom - r, r, kThreeHalvesPi, 0.0f},
        ShapeLine{right - r, bottom, x + r, bottom},
        ShapeArc{x + r, bottom - r, r, kPi, kThreeHalvesPi},
        ShapeLine{x, bottom - r, x, y + r},
        ShapeArc{x + r, y + r, r, kHalfPi, kPi},
    };
}
