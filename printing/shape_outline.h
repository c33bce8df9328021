#pragma once

#include <variant>
#include <vector>

// The pieces of a box with rounded corners, as the page model draws them:
// four edges and four quarter arcs, from the top edge clockwise on the sheet.
// Positions in millimetres; arc angles in radians, counterclockwise as seen on
// the sheet, 0 pointing right and pi/2 up.

struct ShapeLine {
    float x1, y1, x2, y2;
    friend bool operator==(const ShapeLine&, const ShapeLine&) = default;
};

struct ShapeArc {
    float centreX, centreY, radius, start, end;
    friend bool operator==(const ShapeArc&, const ShapeArc&) = default;
};

using ShapePiece = std::variant<ShapeLine, ShapeArc>;

// The radius no larger than half the shorter side; a larger one is replaced
// in place.
void ClampCornerRadius(float width, float height, float& radius);

// The eight pieces for the corners (x, y) and (x + width, y + height) and a
// radius already clamped.
std::vector<ShapePiece> RoundedBoxPieces(float x, float y, float width, float height, float radius);
