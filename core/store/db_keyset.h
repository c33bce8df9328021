#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Both bounds included.
struct KeyRange {
    int64_t first;
    int64_t last;
};

// Every key, as the range of a table with no bounds.
inline constexpr KeyRange kAllKeys{INT64_MIN, INT64_MAX};

// The keys of a table's rows, listed once in ascending order, mapping a
// 0-based position to its key and back. Once listed it is only read, so
// recordsets and the keyset cache share one copy.
//
// Log rows are one per second, so their keys form long runs of consecutive
// numbers: a run is kept as its first key and position, and a year of rows
// takes a few kilobytes. Keys with many gaps are kept one by one instead,
// which bounds the memory at about 8 bytes a key whatever the data.
class Keyset {
public:
    // Keys must come strictly ascending; false (and the key not kept) otherwise.
    bool Append(int64_t key);

    int64_t Count() const { return count_; }
    // 0 <= pos < Count(). The hint is the caller's own: the run of its last
    // lookup, from which a forward pass stays in the run or moves to the next.
    int64_t KeyAt(int64_t pos, size_t& hint) const;
    // The position that holds the key, if any.
    std::optional<int64_t> PositionOf(int64_t key) const;
    // The position of the first key not below the key; Count() when none is.
    int64_t LowerBound(int64_t key) const;
    // What it takes in memory, roughly.
    size_t Bytes() const;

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
};

// The keys of a range of a shared keyset: positions 0 to Count() - 1 here are
// consecutive positions there. Empty without a keyset.
class KeysetSlice {
public:
    KeysetSlice() = default;
    KeysetSlice(std::shared_ptr<const Keyset> keys, KeyRange range);

    int64_t Count() const { return count_; }
    // 0 <= pos < Count().
    int64_t KeyAt(int64_t pos) const { return keys_->KeyAt(first_ + pos, hint_); }
    // Of a slice with keys.
    int64_t FirstKey() const { return firstKey_; }
    int64_t LastKey() const { return lastKey_; }
    std::optional<int64_t> PositionOf(int64_t key) const;

private:
    std::shared_ptr<const Keyset> keys_;
    int64_t first_ = 0;
    int64_t count_ = 0;
    int64_t firstKey_ = 0;
    int64_t lastKey_ = 0;
    mutable size_t hint_ = 0;
};
