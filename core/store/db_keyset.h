#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
// The keys are kept in blocks of 256 positions. A block draws a line from
// its first key to its last, rising by a step from one position to the next,
// and keeps each key as how far it lies from that line, in as many bits as
// the spread of its keys about the line needs. Rows at a fixed interval, one
// a second or one every two seconds, lie on the line but in the few blocks
// that hold a pause: 9 million of them take about 2.5 MB. Rows 1 to 5 seconds
// apart at random take about a byte each, and no key more than 8 bytes and a
// little, whatever the data. A position finds its block by a shift and its
// key by a multiplication and at most two word reads, in any order of access.
class Keyset {
public:
    // Keys must come strictly ascending; false (and the key not kept) otherwise.
    bool Append(int64_t key);

    int64_t Count() const { return count_; }
    // 0 <= pos < Count().
    int64_t KeyAt(int64_t pos) const
    {
        const auto block = static_cast<size_t>(pos >> kBlockShift);
        const int64_t place = pos & (kBlockKeys - 1);
        return block < blocks_.size() ? blocks_[block].KeyAt(place) : tail_[static_cast<size_t>(place)];
    }
    // The position that holds the key, if any.
    std::optional<int64_t> PositionOf(int64_t key) const;
    // The position of the first key not below the key; Count() when none is.
    int64_t LowerBound(int64_t key) const;
    // What it takes in memory, roughly.
    size_t Bytes() const;

private:
    static constexpr int kBlockShift = 8;
    static constexpr int64_t kBlockKeys = int64_t{1} << kBlockShift;
    // The offsets are kept in pieces of this many words that never move, so
    // listing needs no more memory than it keeps; a block's offsets take at
    // most 256 words and never straddle two pieces.
    static constexpr size_t kPieceWords = 8192;

    // Keys are summed as unsigned numbers: the sums wrap around, and the key
    // comes out right however far apart the keys are.
    struct Block {
        uint64_t base; // the line at place 0, lowered to the key furthest below it
        uint64_t step;
        const uint64_t* offsets; // width bits each, packed; none for width 0
        int width;

        int64_t KeyAt(int64_t place) const
        {
            const uint64_t key = base + static_cast<uint64_t>(place) * step;
            if (width == 0)
                return static_cast<int64_t>(key);
            const uint64_t bit = static_cast<uint64_t>(place) * static_cast<uint64_t>(width);
            const uint64_t* word = offsets + (bit >> 6);
            const unsigned shift = bit & 63;
            uint64_t offset = word[0] >> shift;
            if (shift + static_cast<unsigned>(width) > 64)
                offset |= word[1] << (64 - shift);
            return static_cast<int64_t>(key + (offset & (~uint64_t{0} >> (64 - width))));
        }
    };

    void SealTail();
    uint64_t* TakeWords(size_t words);

    std::vector<Block> blocks_;
    std::vector<int64_t> firstKeys_; // of each block, for the search
    std::vector<std::unique_ptr<uint64_t[]>> pieces_;
    size_t wordsTaken_ = 0; // of the last piece
    // The keys after the last block, Count() % 256 of them, as they came.
    std::array<int64_t, kBlockKeys> tail_{};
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
    int64_t KeyAt(int64_t pos) const { return keys_->KeyAt(first_ + pos); }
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
};
