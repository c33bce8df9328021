#pragma once

#include <QImage>
#include <QSize>

// The pictures of the graph window's design, drawn rather than stored.

// The oscilloscope screen, 730 x 410: black, a white axis along the left
// (x 9 and 10) and bottom (y 399 and 400) edges, grey grid lines.
QImage CrtPicture();
inline constexpr int kCrtWidth = 730;
inline constexpr int kCrtHeight = 410;

// The faces of the replay and close buttons.
QImage PlayPicture(QSize size);
QImage StopPicture(QSize size);
QImage ClosePicture(QSize size);
