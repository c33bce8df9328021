#pragma once

#include <QImage>
#include <QSize>

// The face of a raised grey button: light edges top and left, shadow bottom
// and right. The button bitmaps and the graph's picture buttons draw on it.
QImage RaisedButtonFace(QSize size);
