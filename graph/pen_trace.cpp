#include "pen_trace.h"

#include "column_runs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Positions are in 64ths of a pixel, slopes in 65536ths.
constexpr int kSub = 64;
constexpr int kHalf = kSub / 2;
constexpr int kSlopeShift = 16;

enum Cap : int { kCapBegin = 1, kCapEnd = 2 };
enum Direction : int {
    kNoDirection = 0,
    kDown = 1,
    kUp = 2,
    kRight = 4,
    kLeft = 8,
    kVertical = kDown | kUp,
    kHorizontal = kRight | kLeft
};

struct Pixel {
    int x;
    int y;
    friend bool operator==(Pixel, Pixel) = default;
};

// A line's last pixel when there is none to follow on from.
constexpr int kNoPixel = INT_MIN;

int SwapCaps(int caps) { return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1); }

int64_t Slope(int along, int across) { return static_cast<int64_t>(along) * (1 << kSlopeShift) / across; }

class Tracer {
public:
    Tracer(QSize image, ColumnRuns& runs)
        : xMin_(-1), xMax_(image.width() + 1), yMin_(-1), yMax_(image.height() + 1), runs_(runs)
    {
    }

    void Line(double x1, double y1, double x2, double y2, int caps);

private:
    bool Clip(double& x1, double& y1, double& x2, double& y2);
    void Walk(bool steep, int major1, int minor1, int major2, int minor2, int caps);
    // Rows y to y + count - 1, the column of row y + k being (x + k * step)
    // >> 16.
    void Rows(int64_t x, int64_t step, int y, int count);
    // Whether the line's first pixel would repeat the last line's, or leave a
    // gap to it that must be filled.
    bool Repeats(Pixel first) const { return last_.x > kNoPixel && first == last_; }
    bool LeavesGap(Pixel first, int direction, bool axisAligned) const;

    const double xMin_, xMax_, yMin_, yMax_;
    ColumnRuns& runs_;
    Pixel last_{kNoPixel, kNoPixel};
    int lastDirection_ = kNoDirection;
    bool lastAxisAligned_ = false;
};

bool Tracer::LeavesGap(Pixel first, int direction, bool axisAligned) const
{
    if (last_.x == kNoPixel || lastDirection_ == direction)
        return false;
    const bool diagonalStep = axisAligned && lastAxisAligned_ && last_.x != first.x && last_.y != first.y;
    return diagonalStep || std::abs(last_.x - first.x) > 1 || std::abs(last_.y - first.y) > 1;
}

// Clipping is rough, in floating point, a pixel outside the image; a line
// clipped at its end starts the next one afresh.
bool Tracer::Clip(double& x1, double& y1, double& x2, double& y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    const auto outside = [this] {
        last_.x = kNoPixel;
        return true;
    };
    if (x1 < xMin_) {
        if (x2 <= xMin_)
            return outside();
        y1 += (y2 - y1) / (x2 - x1) * (xMin_ - x1);
        x1 = xMin_;
    } else if (x1 > xMax_) {
        if (x2 >= xMax_)
            return outside();
        y1 += (y2 - y1) / (x2 - x1) * (xMax_ - x1);
        x1 = xMax_;
    }
    if (x2 < xMin_) {
        last_.x = kNoPixel;
        y2 += (y2 - y1) / (x2 - x1) * (xMin_ - x2);
        x2 = xMin_;
    } else if (x2 > xMax_) {
        last_.x = kNoPixel;
        y2 += (y2 - y1) / (x2 - x1) * (xMax_ - x2);
        x2 = xMax_;
    }
    if (y1 < yMin_) {
        if (y2 <= yMin_)
            return outside();
        x1 += (x2 - x1) / (y2 - y1) * (yMin_ - y1);
        y1 = yMin_;
    } else if (y1 > yMax_) {
        if (y2 >= yMax_)
            return outside();
        x1 += (x2 - x1) / (y2 - y1) * (yMax_ - y1);
        y1 = yMax_;
    }
    if (y2 < yMin_) {
        last_.x = kNoPixel;
        x2 += (x2 - x1) / (y2 - y1) * (yMin_ - y2);
        y2 = yMin_;
    } else if (y2 > yMax_) {
        last_.x = kNoPixel;
        x2 += (x2 - x1) / (y2 - y1) * (yMax_ - y2);
        y2 = yMax_;
    }
    return false;
}

void Tracer::Line(double x1, double y1, double x2, double y2, int caps)
{
    if (Clip(x1, y1, x2, y2))
        return;
    const int sx1 = static_cast<int>(x1 * kSub);
    const int sy1 = static_cast<int>(y1 * kSub);
    const int sx2 = static_cast<int>(x2 * kSub);
    const int sy2 = static_cast<int>(y2 * kSub);
    if (std::abs(sx2 - sx1) < std::abs(sy2 - sy1))
        Walk(true, sy1, sx1, sy2, sx2, caps);
    else if (sx1 != sx2)
        Walk(false, sx1, sy1, sx2, sy2, caps);
}

// One pixel a step along the line's longer axis (rows for a steep line,
// columns for a shallow one), taken from that axis's lower end whichever way
// the line runs: major is the position along that axis, minor across it.
void Tracer::Walk(bool steep, int major1, int minor1, int major2, int minor2, int caps)
{
    const auto majorOf = [steep](Pixel p) { return steep ? p.y : p.x; };
    const auto pixelAt = [steep](int major, int64_t minor) {
        const int across = static_cast<int>(minor >> kSlopeShift);
        return steep ? Pixel{across, major} : Pixel{major, across};
    };
    int direction = steep ? kDown : kRight;
    const bool swapped = major1 > major2;
    if (swapped) {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
        caps = SwapCaps(caps);
        direction = steep ? kUp : kLeft;
    }
    const int64_t step = Slope(minor2 - minor1, major2 - major1);
    int64_t minor = static_cast<int64_t>(minor1) * (1 << (kSlopeShift - 6));
    // Turning back carries a cap at the turn.
    if ((lastDirection_ ^ (steep ? kVertical : kHorizontal)) == direction)
        caps |= swapped ? kCapEnd : kCapBegin;
    if (caps & kCapBegin) {
        major1 -= kHalf;
        minor -= step >> 1;
    }
    if (caps & kCapEnd)
        major2 += kHalf;
    int major = (major1 + kHalf) >> 6;
    int past = (major2 + kHalf) >> 6;
    // A begin cap that rounded past where the last line ended starts back there.
    if ((caps & kCapBegin) && majorOf(last_) == major + 1)
        ++major;
    Pixel end = last_;
    if (major != past) {
        const int round = step > 0 ? kHalf : 0;
        minor += (static_cast<int64_t>(major * kSub + round - major1) * step) >> 6;
        Pixel first = pixelAt(major, minor);
        end = pixelAt(past - 1, minor + (past - major - 1) * step);
        if (swapped)
            std::swap(first, end);
        const bool axisAligned = std::abs(step) < (1 << 14);
        if (Repeats(first)) {
            if (swapped) {
                --past;
            } else {
                ++major;
                minor += step;
            }
        } else if (LeavesGap(first, direction, axisAligned)) {
            if (swapped) {
                ++past;
            } else {
                --major;
                minor -= step;
            }
        } else if (last_.x > kNoPixel && lastDirection_ == direction && std::abs(last_.x - first.x) <= 1
                   && std::abs(last_.y - first.y) > 1) {
            // A steep line that goes on from a pixel two rows back, or a
            // shallow one from a pixel two rows off, starts half a step on.
            minor += step >> 1;
            const Pixel moved = pixelAt(major, swapped ? minor : minor + (past - major - 1) * step);
            (steep ? end.x : end.y) = steep ? moved.x : moved.y;
        }
        lastDirection_ = direction;
        lastAxisAligned_ = axisAligned;
        const int count = std::max(past - major, 1);
        if (steep) {
            Rows(minor, step, major, count);
        } else {
            for (int k = 0; k < count; ++k, minor += step) {
                const int row = static_cast<int>(minor >> kSlopeShift);
                runs_.Add(major + k, row, row);
            }
        }
    }
    last_ = end;
}

void Tracer::Rows(int64_t x, int64_t step, int y, int count)
{
    constexpr int64_t kColumn = int64_t{1} << kSlopeShift;
    int k = 0;
    while (k < count) {
        const int64_t left = (x + k * step) >> kSlopeShift;
        // The first row after k that lies in another column.
        int64_t next = count;
        if (step > 0)
            next = ((left + 1) * kColumn - x + step - 1) / step;
        else if (step < 0)
            next = (x - left * kColumn) / -step + 1;
        next = std::clamp<int64_t>(next, k + 1, count);
        runs_.Add(static_cast<int>(left), y + k, y + static_cast<int>(next) - 1);
        k = static_cast<int>(next);
    }
}

} // namespace

void TracePolyline(std::span<const QPoint> points, QPoint offset, QSize image, ColumnRuns& runs)
{
    if (points.size() < 2)
        return;
    Tracer tracer(image, runs);
    int caps = kCapBegin;
    for (size_t i = 1; i < points.size(); ++i) {
        if (i + 1 == points.size())
            caps |= kCapEnd;
        // Whole-pixel points never leave a line so short that the next one
        // would start further back.
        const QPoint from = points[i - 1] + offset;
        const QPoint to = points[i] + offset;
        tracer.Line(from.x(), from.y(), to.x(), to.y(), caps);
        caps = 0;
    }
}
