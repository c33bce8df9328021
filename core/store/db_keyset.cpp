#include "db_keyset.h"

#include <algorithm>

namespace {

// Runs are kept while they average at least this many keys: a run costs two
// numbers, a single key one, so runs never take more than a quarter of what
// single keys would.
constexpr int64_t kMinAverageRun = 8;
// Below this many runs the choice does not matter.
constexpr size_t kRunsBeforeSwitch = 4096;

// How far a key lies past the first key of its run, without overflow for keys
// far apart.
uint64_t Offset(int64_t key, int64_t firstKey) { return static_cast<uint64_t>(key) - static_cast<uint64_t>(firstKey); }

} // namespace

bool Keyset::Append(int64_t key)
{
    if (count_ > 0 && key <= lastKey_)
        return false;
    if (single_)
        singleKeys_.push_back(key);
    else if (count_ == 0 || key != lastKey_ + 1)
        runs_.push_back({key, count_});
    ++count_;
    lastKey_ = key;
    if (!single_ && runs_.size() > kRunsBeforeSwitch && static_cast<int64_t>(runs_.size()) * kMinAverageRun > count_)
        SwitchToSingleKeys();
    return true;
}

void Keyset::SwitchToSingleKeys()
{
    for (size_t r = 0; r < runs_.size(); ++r) {
        const int64_t length = RunEnd(r) - runs_[r].firstPos;
        for (int64_t i = 0; i < length; ++i)
            singleKeys_.push_back(runs_[r].firstKey + i);
    }
    runs_ = {};
    single_ = true;
}

int64_t Keyset::RunEnd(size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].firstPos : count_; }

int64_t Keyset::KeyAt(int64_t pos, size_t& hint) const
{
    if (single_)
        return singleKeys_[static_cast<size_t>(pos)];
    if (!(hint < runs_.size() && runs_[hint].firstPos <= pos && pos < RunEnd(hint))) {
        if (hint + 1 < runs_.size() && runs_[hint + 1].firstPos <= pos && pos < RunEnd(hint + 1)) {
            ++hint;
        } else {
            const auto next = std::upper_bound(runs_.begin(), runs_.end(), pos,
                                               [](int64_t p, const Run& run) { return p < run.firstPos; });
            hint = static_cast<size_t>(next - runs_.begin()) - 1;
        }
    }
    return runs_[hint].firstKey + (pos - runs_[hint].firstPos);
}

int64_t Keyset::LowerBound(int64_t key) const
{
    if (single_)
        return std::lower_bound(singleKeys_.begin(), singleKeys_.end(), key) - singleKeys_.begin();
    const auto next = std::upper_bound(runs_.begin(), runs_.end(), key,
                                       [](int64_t k, const Run& run) { return k < run.firstKey; });
    if (next == runs_.begin())
        return 0;
    const size_t run = static_cast<size_t>(next - runs_.begin()) - 1;
    const uint64_t offset = Offset(key, runs_[run].firstKey);
    const int64_t end = RunEnd(run);
    return offset < static_cast<uint64_t>(end - runs_[run].firstPos) ? runs_[run].firstPos + static_cast<int64_t>(offset)
                                                                     : end;
}

std::optional<int64_t> Keyset::PositionOf(int64_t key) const
{
    const int64_t pos = LowerBound(key);
    size_t hint = 0;
    if (pos == count_ || KeyAt(pos, hint) != key)
        return std::nullopt;
    return pos;
}

size_t Keyset::Bytes() const
{
    return sizeof(*this) + runs_.capacity() * sizeof(Run) + singleKeys_.size() * sizeof(int64_t);
}

KeysetSlice::KeysetSlice(std::shared_ptr<const Keyset> keys, KeyRange range) : keys_(std::move(keys))
{
    first_ = keys_->LowerBound(range.first);
    const int64_t end = range.last == INT64_MAX ? keys_->Count() : keys_->LowerBound(range.last + 1);
    count_ = std::max<int64_t>(end - first_, 0);
    if (count_ > 0) {
        lastKey_ = KeyAt(count_ - 1);
        firstKey_ = KeyAt(0); // leaves the hint where a pass starts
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
