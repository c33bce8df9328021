#include "column_runs.h"

#include <algorithm>

ColumnRuns::ColumnRuns(QSize image) : image_(image), columns_(static_cast<size_t>(std::max(image.width(), 0))) {}

void ColumnRuns::Add(int x, int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, image_.height() - 1);
    if (x < 0 || x >= image_.width() || top > bottom)
        return;
    std::vector<Run>& runs = columns_[static_cast<size_t>(x)];
    // A line drawn on from the last run of its column mostly carries it on.
    if (!runs.empty() && top <= runs.back().bottom + 1 && bottom >= runs.back().top - 1) {
        runs.back() = {std::min(top, runs.back().top), std::max(bottom, runs.back().bottom)};
        return;
    }
    runs.push_back({top, bottom});
}

void ColumnRuns::Join(std::vector<Run>& runs) const
{
    if (runs.size() < 2)
        return;
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.top < b.top; });
    size_t kept = 0;
    for (size_t i = 1; i < runs.size(); ++i) {
        if (runs[i].top <= runs[kept].bottom + 1)
            runs[kept].bottom = std::max(runs[kept].bottom, runs[i].bottom);
        else
            runs[++kept] = runs[i];
    }
    runs.resize(kept + 1);
}
