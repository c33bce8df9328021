#include "graph_channel.h"

#include "core/conversions.h"

#include <limits>

namespace {

const std::array<ChannelDesign, kChannelCount> kDesigns = {{
    {"C1", "FrmLivello", "Livello", "Lblperc", "%", 0x0000FFFF, 0x0000FFFF, 0x00000000, "%", true, 10, 1, 4, 0},
    {"C2", "Frm_RPM", "RPM Giri Motore", "Lblrpm", "Rpm", 0x00FF0000, 0x00C00000, 0x00FFFFFF, "rpm", true, 100, 8,
     0.125, -400},
    {"C3", "Frmspeed", "Velocit\u00e0", "Label3", "Km/h", 0x0000FF00, 0x0000FF00, 0x00000000, "Km/h", true, 10, 1, 4,
     0},
    {"C4", "FrmLivelloSens", "Livello sensore", "Label8", "Litri", 0x000080FF, 0x000080FF, 0x00000000, "Litri", false,
     10, 2, 0.5, 0},
}};

} // namespace

const ChannelDesign& Design(GraphChannel channel) { return kDesigns[channel]; }

ChannelScale DefaultScale(const ChannelDesign& design)
{
    return {design.defaultScale, static_cast<double>(design.defaultDivisor), design.defaultOffset};
}

void ScaleUp(ChannelScale& scale)
{
    if (scale.ScalaY < 1) {
        scale.ScalaYDiv -= 1;
        scale.ScalaY = 1 / scale.ScalaYDiv;
    } else {
        scale.ScalaY += 1;
    }
}

void ScaleDown(ChannelScale& scale)
{
    if (scale.ScalaY < 2) {
        scale.ScalaYDiv += 1;
        scale.ScalaY = 1 / scale.ScalaYDiv;
    } else {
        scale.ScalaY -= 1;
    }
}

void StepOffset(ChannelScale& scale, int step)
{
    const int moved = scale.OffsetY + step;
    if (moved >= std::numeric_limits<int16_t>::min() && moved <= std::numeric_limits<int16_t>::max())
        scale.OffsetY = static_cast<int16_t>(moved);
}

QString ScaleText(double scale) { return PlainNumberText(scale); }

QString OffsetText(int16_t offset) { return PlainNumberText(-static_cast<int64_t>(offset)); }
