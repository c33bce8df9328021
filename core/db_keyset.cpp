#include "db_keyset.h"

#include <algorithm>

namespace {

// Runs are kept while they average at least this many keys: a run costs two
// numbers, a single key one, so runs never take more than a quarter of what
// single keys would.
constexpr int64_t kMinAverageRun = 8;
// Below this many runs the choice does not matter.
constexpr size_t kRunsBeforeSwitch = 4096;

} // namespace

void Keyset::Clear()
{
    runs_ = {};
    singleKeys_ = {};
    single_ = false;
    count_ = 0;
    lastKey_ = 0;
    hint_ = 0;
}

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

int64_t Keyset::KeyAt(int64_t pos) const
{
    if (single_)
        return singleKeys_[static_cast<size_t>(pos)];
    if (!(runs_[hint_].firstPos <= pos && pos < RunEnd(hint_))) {
        if (hint_ + 1 < runs_.size() && runs_[hint_ + 1].firstPos <= pos && pos < RunEnd(hint_ + 1)) {
            ++hint_;
        } else {
            const auto next = std::upper_bound(runs_.begin(), runs_.end(), pos,
                                               [](int64_t p, const Run& run) { return p < run.firstPos; });
            hint_ = static_cast<size_t>(next - runs_.begin()) - 1;
        }
    }
    return runs_[hint_].firstKey + (pos - runs_[hint_].firstPos);
}

std::optional<int64_t> Keyset::PositionOf(int64_t key) const
{
    if (count_ == 0)
        return std::nullopt;
    if (single_) {
        const auto it = std::lower_bound(singleKeys_.begin(), singleKeys_.end(), key);
        if (it == singleKeys_.end() || *it != key)
            return std::nullopt;
        return it - singleKeys_.begin();
    }
    const auto next = std::upper_bound(runs_.begin(), runs_.end(), key,
                                       [](int64_t k, const Run& run) { return k < run.firstKey; });
    if (next == runs_.begin())
        return std::nullopt;
    const size_t run = static_cast<size_t>(next - runs_.begin()) - 1;
    const int64_t offset = key - runs_[run].firstKey;
    if (offset >= RunEnd(run) - runs_[run].firstPos)
        return std::nullopt;
    return runs_[run].firstPos + offset;
}
