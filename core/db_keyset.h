#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The keys of a recordset's rows, fixed when it opens, in ascending order,
// mapping a 0-based position to its key and back.
//
// Log rows are one per second, so their keys form long runs of consecutive
// numbers: a run is kept as its first key and position, and a year of rows
// takes a few kilobytes. Keys with many gaps are kept one by one instead,
// which bounds the memory at about 8 bytes a key whatever the data.
class Keyset {
public:
    void Clear();
    // Keys must come strictly ascending; false (and nothing kept) otherwise.
    bool Append(int64_t key);

    int64_t Count() const { return count_; }
    int64_t LastKey() const { return lastKey_; }
    // 0 <= pos < Count().
    int64_t KeyAt(int64_t pos) const;
    // The position that holds the key, if any.
    std::optional<int64_t> PositionOf(int64_t key) const;

private:
    struct Run {
        int64_t firstKey;
        int64_t firstPos;
    };

    int64_t RunEnd(size_t run) const;
    void SwitchToSingleKeys();

    std::vector<Run> runs_;
    // One key per position once the runs are too short to pay; a deque grows
    // without copying what it holds, so the peak stays near the final size.
    std::deque<int64_t> singleKeys_;
    bool single_ = false;
    int64_t count_ = 0;
    int64_t lastKey_ = 0;
    // The run of the last lookup: a forward pass stays in it or moves to the next.
    mutable size_t hint_ = 0;
};
