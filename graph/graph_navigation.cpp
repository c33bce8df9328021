#include "graph_navigation.h"

#include "core/conversions.h"

#include <algorithm>
#include <limits>

int CursorSample(double px, int scalaX) { return static_cast<int>(RoundHalfEven((px - 9) * scalaX)); }

bool CursorReads(int k, int scalaX) { return k >= 1 && k < kPlotColumns * scalaX; }

int16_t PointerColumn(double px)
{
    // A pointer held outside the window during a drag is still a few thousand
    // pixels away at most; this keeps a wild position from wrapping round.
    constexpr double limit = 30000;
    return static_cast<int16_t>(RoundHalfEven(px < -limit ? -limit : px > limit ? limit : px));
}

namespace {

// The block counter stops at its 16-bit end, far past any year of records
// (a replay left running for weeks gets there): the view holds at the edge of
// that block instead of wrapping the counter round.
constexpr int16_t kLastBlockIndex = std::numeric_limits<int16_t>::max();

int HeldInLastBlock(int start, int16_t blockIndex)
{
    return blockIndex == kLastBlockIndex && start > kLastStartInBlock ? kLastStartInBlock : start;
}

std::optional<BlockFlip> FlipFor(int start, int16_t blockIndex)
{
    if (start > kLastStartInBlock && blockIndex < kLastBlockIndex) {
        const auto next = static_cast<int16_t>(blockIndex + 1);
        return BlockFlip{true, next, static_cast<double>(next) * kBlockRows, 0};
    }
    if (start < 0 && blockIndex > 0) {
        const auto previous = static_cast<int16_t>(blockIndex - 1);
        return BlockFlip{false, previous, static_cast<double>(previous) * kBlockRows, kBlockRows};
    }
    return std::nullopt;
}

} // namespace

ViewStep DragStep(const GraphView& view, int16_t sampleCount, int p)
{
    int start = view.WindowStart + view.ScalaX * (view.CursorX - p);
    const int lastFullWindow = sampleCount - kPlotColumns * view.ScalaX;
    if (start >= lastFullWindow)
        start = lastFullWindow;
    if (start < 0 && view.BlockIndex == 0)
        start = 0;
    start = HeldInLastBlock(start, view.BlockIndex);
    std::optional<BlockFlip> flip = FlipFor(start, view.BlockIndex);
    if (flip && flip->forward && p >= view.CursorX)
        flip.reset();
    return {start, flip};
}

ViewStep ReplayStep(const GraphView& view)
{
    const int start = HeldInLastBlock(view.WindowStart + 2 * view.ScalaX, view.BlockIndex);
    return {start, FlipFor(start, view.BlockIndex)};
}

int16_t StartWithoutFlip(const BlockFlip& flip) { return flip.forward ? kLastStartInBlock : 0; }

RowView ViewOfRow(int64_t row)
{
    row = std::max<int64_t>(row, 0);
    const int64_t block = std::min<int64_t>(row / kBlockRows, kLastBlockIndex);
    const auto windowStart = static_cast<int16_t>(std::min<int64_t>(row - block * kBlockRows, kBlockRows - 1));
    return {static_cast<int16_t>(block), static_cast<double>(block) * kBlockRows, windowStart};
}
