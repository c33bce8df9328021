#pragma once

#include "graph_channel.h"
#include "graph_tables.h"

#include <QString>

#include <array>
#include <cstdint>

// The arithmetic of the drawing, in pixels of the window's inside: the plot
// runs from x 32 (the first visible sample) to 752 and from y 0 (height 400)
// down to the baseline y 400 (height 0).

inline constexpr int kPlotLeft = 32;
inline constexpr int kPlotRight = 752;
inline constexpr int kBaselineY = 400;
inline constexpr int kTimeLabelCount = 5;
inline constexpr int kValueLabelCount = 5;

// The samples the view shows: windowStart to windowStart + 720 * scalaX, which
// the navigation keeps within the sample tables.
inline int VisibleLast(int scalaX) { return kPlotColumns * scalaX; }

// Column of curve point i (0 to 719 * scalaX): 32 + i / scalaX, halves to even.
int PointX(int i, int scalaX);
// (value + offset) * scale in pixels, halves to even; a height beyond the
// 16-bit range stops at its end, which lies far outside the plot either way.
int16_t Height(int16_t value, const ChannelScale& scale);
// 400 - height; a negative height lies on the baseline. There is no limit at
// the top: the line runs out of the window.
int PlotY(int16_t height);

// Entry j = the height of sample windowStart + j, for j = 0 to 720 * scalaX.
void ComputePixels(const SampleTable& samples, int windowStart, int scalaX, const ChannelScale& scale,
                   PixelTable& pixels);
// Entry j = -1 where speed sample windowStart + j has no value (-1), else 0.
void ComputeRedMarks(const SampleTable& speeds, int windowStart, int scalaX, PixelTable& marks);

// The sample under time label k (0 to 4, at x 32, 212, 392, 572 and 752).
int TimeLabelSample(int windowStart, int scalaX, int k);

// The value-axis captions at the heights 0, 100, 200, 300 and 400 pixels.
std::array<QString, kValueLabelCount> ValueAxisTexts(const ChannelScale& scale);

// The span of one grid column at the zoom: " 3min" for 2; "45 sec" for 1.
QString ZoomText(int scalaX);
