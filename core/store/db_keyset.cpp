#include "db_keyset.h"

#include <algorithm>
#include <bit>
#include <ranges>

bool Keyset::Append(int64_t key)
{
    if (count_ > 0 && key <= lastKey_)
        return false;
    const int64_t place = count_ & (kBlockKeys - 1);
    tail_[static_cast<size_t>(place)] = key;
    ++count_;
    lastKey_ = key;
    if (place == kBlockKeys - 1)
        SealTail();
    return true;
}

// The tail, full, becomes a block. The keys' distances from the line are
// taken modulo 2^64, as signed numbers: any base and offsets that agree with
// the keys modulo 2^64 give them back, the offsets above the least distance
// never need more than 64 bits, and no more than the keys' spread about the
// line unless the block spans half the key range or more.
void Keyset::SealTail()
{
    const auto key = [&](int64_t place) { return static_cast<uint64_t>(tail_[static_cast<size_t>(place)]); };
    const uint64_t first = key(0);
    const uint64_t step = (key(kBlockKeys - 1) - first) / (kBlockKeys - 1);
    const auto distance = [&](int64_t place) {
        return static_cast<int64_t>(key(place) - first - static_cast<uint64_t>(place) * step);
    };
    int64_t least = 0;
    int64_t most = 0;
    for (int64_t place = 1; place < kBlockKeys; ++place) {
        least = std::min(least, distance(place));
        most = std::max(most, distance(place));
    }
    const auto lowest = static_cast<uint64_t>(least);
    Block block{first + lowest, step, nullptr,
                static_cast<int>(std::bit_width(static_cast<uint64_t>(most) - lowest))};
    if (block.width > 0) {
        uint64_t* words = TakeWords(static_cast<size_t>(kBlockKeys * block.width / 64));
        for (int64_t place = 0; place < kBlockKeys; ++place) {
            const uint64_t offset = static_cast<uint64_t>(distance(place)) - lowest;
            const uint64_t bit = static_cast<uint64_t>(place * block.width);
            const unsigned shift = bit & 63;
            words[bit >> 6] |= offset << shift;
            if (shift + static_cast<unsigned>(block.width) > 64)
                words[(bit >> 6) + 1] |= offset >> (64 - shift);
        }
        block.offsets = words;
    }
    blocks_.push_back(block);
    firstKeys_.push_back(tail_[0]);
}

// Zeroed words for a block's offsets.
uint64_t* Keyset::TakeWords(size_t words)
{
    if (pieces_.empty() || wordsTaken_ + words > kPieceWords) {
        pieces_.push_back(std::make_unique<uint64_t[]>(kPieceWords));
        wordsTaken_ = 0;
    }
    uint64_t* taken = pieces_.back().get() + wordsTaken_;
    wordsTaken_ += words;
    return taken;
}

int64_t Keyset::LowerBound(int64_t key) const
{
    const int64_t sealed = static_cast<int64_t>(blocks_.size()) * kBlockKeys;
    const auto tailEnd = tail_.begin() + (count_ - sealed);
    if (tail_.begin() != tailEnd && tail_.front() <= key)
        return sealed + (std::lower_bound(tail_.begin(), tailEnd, key) - tail_.begin());
    // The last block that starts at or below the key holds it, or the key
    // falls between that block's last key and the next block's first.
    const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), key);
    if (after == firstKeys_.begin())
        return 0;
    const auto index = after - 1 - firstKeys_.begin();
    const Block& block = blocks_[static_cast<size_t>(index)];
    constexpr auto places = std::views::iota(int64_t{0}, kBlockKeys);
    const auto place = std::ranges::partition_point(places, [&](int64_t p) { return block.KeyAt(p) < key; });
    return index * kBlockKeys + (place - places.begin());
}

std::optional<int64_t> Keyset::PositionOf(int64_t key) const
{
    const int64_t pos = LowerBound(key);
    if (pos == count_ || KeyAt(pos) != key)
        return std::nullopt;
    return pos;
}

size_t Keyset::Bytes() const
{
    return sizeof(*this) + blocks_.capacity() * sizeof(Block) + firstKeys_.capacity() * sizeof(int64_t)
           + pieces_.capacity() * sizeof(pieces_[0])
           + pieces_.size() * kPieceWords * sizeof(uint64_t);
}

KeysetSlice::KeysetSlice(std::shared_ptr<const Keyset> keys, KeyRange range) : keys_(std::move(keys))
{
    first_ = keys_->LowerBound(range.first);
    const int64_t end = range.last == INT64_MAX ? keys_->Count() : keys_->LowerBound(range.last + 1);
    count_ = std::max<int64_t>(end - first_, 0);
    if (count_ > 0) {
        firstKey_ = KeyAt(0);
        lastKey_ = KeyAt(count_ - 1);
    }
}

std::optional<int64_t> KeysetSlice::PositionOf(int64_t key) const
{
    if (count_ == 0)
        return std::nullopt;
    const std::optional<int64_t> pos = keys_->PositionOf(key);
    if (!pos || *pos < first_ || *pos >= first_ + count_)
        return std::nullopt;
    return *pos - first_;
}
