#include "graph_render.h"

#include "core/conversions.h"

#include <algorithm>
#include <limits>

namespace {

int16_t ClampToInt16(double value)
{
    constexpr double low = std::numeric_limits<int16_t>::min();
    constexpr double high = std::numeric_limits<int16_t>::max();
    if (!(value >= low))
        return std::numeric_limits<int16_t>::min();
    if (!(value <= high))
        return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value);
}

// The label texts are whole numbers; a scale pushed to absurd values cannot
// take them beyond what a 64-bit integer holds.
QString WholeText(double value)
{
    constexpr double limit = 9.0e18;
    return PlainNumberText(static_cast<int64_t>(std::clamp(value, -limit, limit)));
}

} // namespace

int PointX(int i, int scalaX)
{
    return kPlotLeft + static_cast<int>(RoundHalfEven(static_cast<double>(i) / scalaX));
}

int16_t Height(int16_t value, const ChannelScale& scale)
{
    return ClampToInt16(RoundHalfEven(value * scale.ScalaY + scale.OffsetY * scale.ScalaY));
}

int PlotY(int16_t height) { return std::min(kBaselineY - height, kBaselineY); }

void ComputePixels(const SampleTable& samples, int windowStart, int scalaX, const ChannelScale& scale,
                   PixelTable& pixels)
{
    for (int j = 0; j <= VisibleLast(scalaX); ++j)
        pixels[j] = Height(samples[windowStart + j], scale);
}

void ComputeRedMarks(const SampleTable& speeds, int windowStart, int scalaX, PixelTable& marks)
{
    for (int j = 0; j <= VisibleLast(scalaX); ++j)
        marks[j] = speeds[windowStart + j] == -1 ? -1 : 0;
}

int TimeLabelSample(int windowStart, int scalaX, int k) { return windowStart + k * 180 * scalaX; }

std::array<QString, kValueLabelCount> ValueAxisTexts(const ChannelScale& scale)
{
    std::array<QString, kValueLabelCount> texts;
    texts[0] = PlainNumberText(-static_cast<int64_t>(scale.OffsetY));
    for (int k = 1; k < kValueLabelCount; ++k)
        texts[k] = WholeText(Int(k * 100 / scale.ScalaY - scale.OffsetY));
    return texts;
}

QString ZoomText(int scalaX)
{
    if (scalaX == 1)
        return QStringLiteral("45 sec");
    return NumberText(1.5 * scalaX) + QStringLiteral("min");
}
