#pragma once

#include <QPoint>
#include <QSize>

#include <span>

class ColumnRuns;

// The pixels that a QPainter draws for an open polyline (its first and last
// points apart) through whole-pixel points with a solid cosmetic pen one
// pixel wide, square caps and no antialiasing,
// onto an image of this size, the points moved by the offset (the painter's
// translation): gathered as runs, so a curve with many points to a column can
// be filled in a few strokes instead of drawn over and over.
//
// The painter decides each line's pixels from the one before (its end pixel
// and direction): a turn back, a half-pixel cap and a start that would repeat
// or leave out a pixel move the ends of a line by a pixel. So the pixels of a
// column are not just those from its lowest to its highest point, and the
// trace follows the painter's rules line by line (those of Qt 6.4's raster
// engine); the graph's drawing tests compare it with the painter's own
// drawing, pixel for pixel.
void TracePolyline(std::span<const QPoint> points, QPoint offset, QSize image, ColumnRuns& runs);
