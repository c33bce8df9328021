#pragma once

#include <QImage>

// The hour scale above the month chart, 601 x 21 pixels: a blank cell over
// the day numbers, then the hours 0 to 23, each a cell over its four quarter
// columns. firstHourLeft is where hour 0 begins, hourWidth the width of four
// quarter columns, both in pixels from the picture's left edge.
QImage HourScalePicture(int firstHourLeft, int hourWidth);
