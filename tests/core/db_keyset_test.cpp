#include "core/store/db_keyset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using Keys = std::vector<int64_t>;

struct KeyShape {
    const char* name;
    Keys keys;
};

Keys Runs(int64_t first, int runs, int length, int gap)
{
    Keys keys;
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < length; ++i)
            keys.push_back(first + r * int64_t{length + gap} + i);
    return keys;
}

// count keys from first on, each step beyond the one before.
Keys Stepped(int64_t first, int count, int64_t step)
{
    Keys keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(first + i * step);
    return keys;
}

// count keys from first on, 1 to maxGap beyond the one before, at random.
Keys RandomGaps(int64_t first, int count, uint64_t maxGap, unsigned seed)
{
    std::mt19937_64 random(seed);
    Keys keys;
    auto key = static_cast<uint64_t>(first);
    for (int i = 0; i < count; ++i, key += 1 + random() % maxGap)
        keys.push_back(static_cast<int64_t>(key));
    return keys;
}

// count keys spread at random over almost the whole key range.
Keys WholeRange(int count, unsigned seed)
{
    return RandomGaps(std::numeric_limits<int64_t>::min(), count,
                      std::numeric_limits<uint64_t>::max() / static_cast<uint64_t>(count) / 20 * 38, seed);
}

// The keys of b after those of a, moved up to start gap beyond a's last;
// as they are for no gap.
Keys Then(Keys a, const Keys& b, int64_t gap = 5)
{
    const int64_t shift = gap == 0 ? 0 : a.back() + gap - b.front();
    for (int64_t key : b)
        a.push_back(key + shift);
    return a;
}

// Shapes around the blocks of 256 keys a keyset is kept in: sizes just below
// and above one, blocks at a fixed step, blocks with offsets of every width
// up to 64 bits, and shapes that change from one block to the next or inside
// one.
std::vector<KeyShape> Shapes()
{
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    return {
        {"one key", {42}},
        {"a block less one", Stepped(7, 255, 1)},
        {"a block", Stepped(7, 256, 2)},
        {"a block and one", Stepped(7, 257, 3)},
        {"one long run", Runs(3'800'000'000, 1, 20'000, 0)},
        {"trips with pauses", Runs(3'800'000'000, 20, 3600, 1800)},
        {"two seconds apart", Stepped(3'800'000'000, 5000, 2)},
        {"two seconds apart with pauses",
         Then(Then(Stepped(0, 1000, 2), Stepped(0, 1500, 2), 1800), Stepped(0, 700, 2), 3600)},
        {"mixed steps",
         Then(Then(Then(Stepped(0, 300, 1), Stepped(0, 500, 2)), Stepped(0, 130, 7)), Stepped(0, 700, 60))},
        {"1 to 5 seconds apart", RandomGaps(3'800'000'000, 5000, 5, 1)},
        {"1 or 2 seconds apart", RandomGaps(0, 5000, 2, 2)},
        {"huge gaps", RandomGaps(-(int64_t{1} << 60), 3000, uint64_t{1} << 50, 3)},
        {"negative keys", Runs(-50'000, 300, 7, 3)},
        {"keys across zero", Stepped(-2000, 2000, 2)},
        {"the extremes in one block", Then(Then({kMin}, Stepped(-126, 254, 1), 0), {kMax}, 0)},
        // Keys further from the line through the block's ends than a signed
        // 64-bit number reaches.
        {"a block bunched at the bottom of the range", Then(Stepped(kMin, 255, 1), {kMax}, 0)},
        {"a block bunched at the top of the range", Then({kMin}, Stepped(kMax - 254, 255, 1), 0)},
        {"at random over the whole range", WholeRange(3000, 4)},
        {"one a second, then two apart, then irregular, then huge gaps, then one a second",
         Then(Then(Then(Then(Stepped(0, 1000, 1), Stepped(0, 1000, 2)), RandomGaps(0, 1000, 9, 5)),
                   RandomGaps(0, 300, uint64_t{1} << 40, 6)),
              Stepped(0, 1000, 1))},
    };
}

std::shared_ptr<const Keyset> Listed(const Keys& keys)
{
    auto keyset = std::make_shared<Keyset>();
    for (int64_t key : keys)
        EXPECT_TRUE(keyset->Append(key));
    return keyset;
}

// Every position gives its key, and every key, every key one below or above
// one and both ends of the key type give the position and lower bound that
// the plain list of the keys gives.
TEST(KeysetTest, PositionsKeysAndBoundsAgreeWithAPlainListForEveryShape)
{
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (const KeyShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        ASSERT_TRUE(std::is_sorted(shape.keys.begin(), shape.keys.end())) << "the shape itself";
        const std::shared_ptr<const Keyset> keyset = Listed(shape.keys);
        ASSERT_EQ(keyset->Count(), static_cast<int64_t>(shape.keys.size()));
        for (size_t pos = 0; pos < shape.keys.size(); ++pos)
            ASSERT_EQ(keyset->KeyAt(static_cast<int64_t>(pos)), shape.keys[pos]) << pos;

        Keys probes = {kMin, kMax};
        for (int64_t key : shape.keys) {
            probes.push_back(key);
            if (key > kMin)
                probes.push_back(key - 1);
            if (key < kMax)
                probes.push_back(key + 1);
        }
        for (int64_t probe : probes) {
            const auto lower = std::lower_bound(shape.keys.begin(), shape.keys.end(), probe);
            const int64_t pos = lower - shape.keys.begin();
            ASSERT_EQ(keyset->LowerBound(probe), pos) << probe;
            const bool held = lower != shape.keys.end() && *lower == probe;
            ASSERT_EQ(keyset->PositionOf(probe), held ? std::optional(pos) : std::nullopt) << probe;
        }
    }
}

// A range of a keyset holds the same keys as a listing of the range would:
// ranges that start and end on the first and last keys of runs, in gaps,
// beyond either end, reversed, and at the extremes of the key type.
TEST(KeysetTest, ASliceHoldsTheKeysOfItsRange)
{
    for (const KeyShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::shared_ptr<const Keyset> keyset = Listed(shape.keys);
        const int64_t front = shape.keys.front();
        const int64_t back = shape.keys.back();
        // The first gap: its last key before and its first key after.
        int64_t before = front;
        int64_t after = front;
        for (size_t pos = 1; pos < shape.keys.size(); ++pos) {
            // A key below the maximum has a next one; the difference may not fit.
            if (shape.keys[pos - 1] + 1 < shape.keys[pos]) {
                before = shape.keys[pos - 1];
                after = shape.keys[pos];
                break;
            }
        }
        // Reversed over the whole keyset: from the last key to one below the
        // first, or to the first where nothing is below it.
        const int64_t belowFront = front > INT64_MIN ? front - 1 : front;
        std::vector<KeyRange> ranges = {
            kAllKeys,             {front, back},       {front, front},          {back, back},
            {before, after},      {before + 1, after - 1}, {after, back},       {front, before},
            {back, belowFront},   {INT64_MIN, before}, {after, INT64_MAX},      {before + 1, before + 1},
        };
        if (front > INT64_MIN)
            ranges.push_back({INT64_MIN, front - 1});
        if (back < INT64_MAX)
            ranges.push_back({back + 1, INT64_MAX});
        if (front < back)
            ranges.push_back({front + 1, back - 1});
        for (const KeyRange range : ranges) {
            SCOPED_TRACE(::testing::Message() << range.first << ".." << range.last);
            Keys expected;
            std::copy_if(shape.keys.begin(), shape.keys.end(), std::back_inserter(expected),
                         [&](int64_t key) { return range.first <= key && key <= range.last; });
            const KeysetSlice slice(keyset, range);
            ASSERT_EQ(slice.Count(), static_cast<int64_t>(expected.size()));
            Keys keys;
            for (int64_t pos = 0; pos < slice.Count(); ++pos)
                keys.push_back(slice.KeyAt(pos));
            EXPECT_EQ(keys, expected);
            if (expected.empty())
                continue;
            EXPECT_EQ(slice.FirstKey(), expected.front());
            EXPECT_EQ(slice.LastKey(), expected.back());
            EXPECT_EQ(slice.PositionOf(expected.back()), static_cast<int64_t>(expected.size()) - 1);
            // Keys of the keyset outside the range have no position in the slice.
            if (front < expected.front()) {
                EXPECT_EQ(slice.PositionOf(front), std::nullopt);
            }
            if (back > expected.back()) {
                EXPECT_EQ(slice.PositionOf(back), std::nullopt);
            }
        }
    }
}

// What a keyset of a year of rows takes decides whether the cache keeps it:
// rows at a fixed interval take next to nothing, rows at irregular intervals
// a few bits each, and no keys more than 8 bytes each and a little.
TEST(KeysetTest, MemoryGrowsWithTheIrregularityOfTheKeysOnly)
{
    constexpr int kCount = 1'000'000;
    struct Case {
        const char* name;
        Keys keys;
        double maxBytesPerKey;
    };
    const std::vector<Case> cases = {
        {"one a second with pauses", Runs(3'800'000'000, kCount / 3600, 3600, 1800), 0.3},
        {"two seconds apart", Stepped(3'800'000'000, kCount, 2), 0.3},
        {"1 to 5 seconds apart", RandomGaps(3'800'000'000, kCount, 5, 7), 1.6},
        {"at random over the whole range", WholeRange(kCount, 8), 8.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double perKey = static_cast<double>(Listed(c.keys)->Bytes()) / static_cast<double>(c.keys.size());
        EXPECT_LE(perKey, c.maxBytesPerKey);
    }
}

TEST(KeysetTest, KeysMustAscendStrictly)
{
    Keyset keyset;
    ASSERT_TRUE(keyset.Append(10));
    EXPECT_FALSE(keyset.Append(10));
    EXPECT_FALSE(keyset.Append(9));
    ASSERT_TRUE(keyset.Append(11));
    EXPECT_EQ(keyset.Count(), 2);
    EXPECT_EQ(keyset.PositionOf(9), std::nullopt);
    EXPECT_EQ(keyset.PositionOf(11), 1);

    const KeysetSlice none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.PositionOf(10), std::nullopt);
    const KeysetSlice empty(std::make_shared<Keyset>(), kAllKeys);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.PositionOf(10), std::nullopt);
}

} // namespace
