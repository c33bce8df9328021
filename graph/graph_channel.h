#pragma once

#include "graph_tables.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>

// What tells one channel from another: its controls' names and captions, its
// colours, its unit and its default view.
struct ChannelDesign {
    const char* suffix;       // of the control names: "C1" gives Chk_C1, Txt_ScalaY_C1...
    const char* frameName;
    const char* frameCaption;
    const char* unitLabelName;
    const char* unitLabelText;
    quint32 colour;           // Windows colour value of the curve, frame text and axis labels
    quint32 readoutBack;
    quint32 readoutText;
    const char* axisUnit;     // the caption of Lblunit while the axis shows the channel
    bool shownAtLoad;         // the check box's design value
    int16_t offsetStep;
    int16_t defaultDivisor;   // k of the default scale; 1 for a scale of 1 or more
    double defaultScale;
    int16_t defaultOffset;
};

const ChannelDesign& Design(GraphChannel channel);

// The vertical view of a channel: pixels per unit and the offset in the
// channel's units that is added to each value before scaling. Below 1 the
// scale is 1/k with k the divisor; from 1 on the divisor is 1.
struct ChannelScale {
    double ScalaY = 0;
    double ScalaYDiv = 0;
    int16_t OffsetY = 0;
};

ChannelScale DefaultScale(const ChannelDesign& design);
// One step along ..., 1/3, 1/2, 1, 2, 3, ...
void ScaleUp(ChannelScale& scale);
void ScaleDown(ChannelScale& scale);
// The offset moves by the step; a step that would leave the 16-bit range is
// not taken.
void StepOffset(ChannelScale& scale, int step);

// The scale as its box shows it (the box keeps the first 5 characters).
QString ScaleText(double scale);
inline constexpr int kScaleBoxLength = 5;
// Minus the offset: the channel's value at the baseline.
QString OffsetText(int16_t offset);
