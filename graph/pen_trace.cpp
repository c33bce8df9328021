#include "pen_trace.h"

#include "column_runs.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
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
    void Steep(int x1, int y1, int x2, int y2, int caps);
    void Shallow(int x1, int y1, int x2, int y2, int caps);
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
        Steep(sx1, sy1, sx2, sy2, caps);
    else if (sx1 != sx2)
        Shallow(sx1, sy1, sx2, sy2, caps);
}

// One pixel a row, rows taken downwards whichever way the line runs.
void Tracer::Steep(int x1, int y1, int x2, int y2, int caps)
{
    int direction = kDown;
    const bool swapped = y1 > y2;
    if (swapped) {
        std::swap(y1, y2);
        std::swap(x1, x2);
        caps = SwapCaps(caps);
        direction = kUp;
    }
    const int64_t step = Slope(x2 - x1, y2 - y1);
    int64_t x = static_cast<int64_t>(x1) * (1 << (kSlopeShift - 6));
    // Turning back carries a cap at the turn.
    if ((lastDirection_ ^ kVertical) == direction)
        caps |= swapped ? kCapEnd : kCapBegin;
    if (caps & kCapBegin) {
        y1 -= kHalf;
        x -= step >> 1;
    }
    if (caps & kCapEnd)
        y2 += kHalf;
    int y = (y1 + kHalf) >> 6;
    int ys = (y2 + kHalf) >> 6;
    // A begin cap that rounded past where the last line ended starts back there.
    if ((caps & kCapBegin) && last_.y == y + 1)
        ++y;
    Pixel end = last_;
    if (y != ys) {
        const int round = step > 0 ? kHalf : 0;
        x += (static_cast<int64_t>(y * kSub + round - y1) * step) >> 6;
        Pixel first{static_cast<int>(x >> kSlopeShift), y};
        end = {static_cast<int>((x + (ys - y - 1) * step) >> kSlopeShift), ys - 1};
        if (swapped)
            std::swap(first, end);
        const bool axisAligned = std::abs(step) < (1 << 14);
        if (Repeats(first)) {
            if (swapped) {
                --ys;
            } else {
                ++y;
                x += step;
            }
        } else if (LeavesGap(first, direction, axisAligned)) {
            if (swapped) {
                ++ys;
            } else {
                --y;
                x -= step;
            }
        } else if (last_.x > kNoPixel && lastDirection_ == direction && std::abs(last_.x - first.x) <= 1
                   && std::abs(last_.y - first.y) > 1) {
            x += step >> 1;
            end.x = static_cast<int>((swapped ? x : x + (ys - y - 1) * step) >> kSlopeShift);
        }
        lastDirection_ = direction;
        lastAxisAligned_ = axisAligned;
        Rows(x, step, y, std::max(ys - y, 1));
    }
    last_ = end;
}

// One pixel a column, columns taken rightwards whichever way the line runs.
void Tracer::Shallow(int x1, int y1, int x2, int y2, int caps)
{
    int direction = kRight;
    const bool swapped = x1 > x2;
    if (swapped) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        caps = SwapCaps(caps);
        direction = kLeft;
    }
    const int64_t step = Slope(y2 - y1, x2 - x1);
    int64_t y = static_cast<int64_t>(y1) * (1 << (kSlopeShift - 6));
    if ((lastDirection_ ^ kHorizontal) == direction)
        caps |= swapped ? kCapEnd : kCapBegin;
    if (caps & kCapBegin) {
        x1 -= kHalf;
        y -= step >> 1;
    }
    if (caps & kCapEnd)
        x2 += kHalf;
    int x = (x1 + kHalf) >> 6;
    int xs = (x2 + kHalf) >> 6;
    if ((caps & kCapBegin) && last_.x == x + 1)
        ++x;
    Pixel end = last_;
    if (x != xs) {
        const int round = step > 0 ? kHalf : 0;
        y += (static_cast<int64_t>(x * kSub + round - x1) * step) >> 6;
        Pixel first{x, static_cast<int>(y >> kSlopeShift)};
        end = {xs - 1, static_cast<int>((y + (xs - x - 1) * step) >> kSlopeShift)};
        if (swapped)
            std::swap(first, end);
        const bool axisAligned = std::abs(step) < (1 << 14);
        if (Repeats(first)) {
            if (swapped) {
                --xs;
            } else {
                ++x;
                y += step;
            }
        } else if (LeavesGap(first, direction, axisAligned)) {
            if (swapped) {
                ++xs;
            } else {
                --x;
                y -= step;
            }
        } else if (last_.x > kNoPixel && lastDirection_ == direction && std::abs(last_.x - first.x) <= 1
                   && std::abs(last_.y - first.y) > 1) {
            y += step >> 1;
            end.y = static_cast<int>((swapped ? y : y + (xs - x - 1) * step) >> kSlopeShift);
        }
        lastDirection_ = direction;
        lastAxisAligned_ = axisAligned;
        const int count = std::max(xs - x, 1);
        for (int k = 0; k < count; ++k, y += step) {
            const int row = static_cast<int>(y >> kSlopeShift);
            runs_.Add(x + k, row, row);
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
