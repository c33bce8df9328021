#pragma once

#include <QSize>

#include <vector>

// Pixels of an image gathered as vertical runs, column by column: what many
// overlapping lines of one colour cover, filled once.
class ColumnRuns {
public:
    explicit ColumnRuns(QSize image);

    // Rows top to bottom of column x, both included; whatever lies outside
    // the image is left out.
    void Add(int x, int top, int bottom);
    // Each column's runs, overlapping and touching ones joined, left to right
    // and top to bottom: fill(x, top, bottom).
    template <class Fill>
    void ForEach(Fill fill);

private:
    struct Run {
        int top;
        int bottom;
    };
    void Join(std::vector<Run>& runs) const;

    QSize image_;
    std::vector<std::vector<Run>> columns_;
};

template <class Fill>
void ColumnRuns::ForEach(Fill fill)
{
    for (int x = 0; x < static_cast<int>(columns_.size()); ++x) {
        Join(columns_[x]);
        for (const Run& run : columns_[x])
            fill(x, run.top, run.bottom);
    }
}
