#pragma once

#include "graph_tables.h"

#include <QColor>

class QPainter;

// Solid lines one pixel wide in window pixels, onto whatever the painter
// draws on (the screen picture's canvas, or an image in tests).

// Point 0 carries entry 0 at x 32; point i (1 to 719 * scalaX) carries entry
// i + 1 at its column, so entry 1 and the entries past 719 * scalaX + 1 are
// not drawn. The pixels are those of the painter's own polyline through the
// points; the painter draws on an image and at most translates.
void DrawCurve(QPainter& painter, const PixelTable& pixels, int scalaX, const QColor& colour);
// A full-height red line at the column of every point i (1 to 719 * scalaX)
// whose mark is -1, each reached along the baseline from x 32, so the baseline
// up to the last mark is red too.
void DrawRedMarks(QPainter& painter, const PixelTable& marks, int scalaX);
// The white cursor line at window column x, from the baseline to the top.
void DrawCursorLine(QPainter& painter, int x);

inline const QColor kMarkColour(255, 0, 0);
inline const QColor kCursorColour(255, 255, 255);
