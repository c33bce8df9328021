#include "core/store/db_keyset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

struct KeyShape {
    const char* name;
    std::vector<int64_t> keys;
};

std::vector<int64_t> Runs(int64_t first, int runs, int length, int gap)
{
    std::vector<int64_t> keys;
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < length; ++i)
            keys.push_back(first + r * int64_t{length + gap} + i);
    return keys;
}

std::vector<int64_t> Join(std::vector<int64_t> a, const std::vector<int64_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<KeyShape> Shapes()
{
    return {
        {"one key", {42}},
        {"one long run", Runs(3'800'000'000, 1, 100'000, 0)},
        {"trips with pauses", Runs(3'800'000'000, 200, 3600, 1800)},
        {"negative keys", Runs(-50'000, 30, 7, 3)},
        // Short runs switch the keyset to single keys part way through.
        {"every other second", Runs(1'000, 20'000, 1, 1)},
        {"long run then sparse", Join(Runs(0, 1, 50'000, 0), Runs(60'000, 9'000, 1, 2))},
    };
}

std::shared_ptr<const Keyset> Listed(const std::vector<int64_t>& keys)
{
    auto keyset = std::make_shared<Keyset>();
    for (int64_t key : keys)
        EXPECT_TRUE(keyset->Append(key));
    return keyset;
}

TEST(KeysetTest, PositionsAndKeysMapBothWaysForEveryShape)
{
    std::mt19937 random(7);
    for (const KeyShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const KeysetSlice keyset(Listed(shape.keys), kAllKeys);
        ASSERT_EQ(keyset.Count(), static_cast<int64_t>(shape.keys.size()));

        // In order, as a forward pass reads, then in random order.
        for (size_t pos = 0; pos < shape.keys.size(); ++pos)
            ASSERT_EQ(keyset.KeyAt(static_cast<int64_t>(pos)), shape.keys[pos]) << pos;
        std::uniform_int_distribution<size_t> anyPos(0, shape.keys.size() - 1);
        for (int i = 0; i < 2000; ++i) {
            const size_t pos = anyPos(random);
            ASSERT_EQ(keyset.KeyAt(static_cast<int64_t>(pos)), shape.keys[pos]) << pos;
            ASSERT_EQ(keyset.PositionOf(shape.keys[pos]), static_cast<int64_t>(pos));
        }

        // Keys in a gap or beyond either end have no position.
        EXPECT_EQ(keyset.PositionOf(shape.keys.front() - 1), std::nullopt);
        EXPECT_EQ(keyset.PositionOf(shape.keys.back() + 1), std::nullopt);
        for (size_t pos = 1; pos < shape.keys.size(); ++pos) {
            if (shape.keys[pos] - shape.keys[pos - 1] > 1) {
                ASSERT_EQ(keyset.PositionOf(shape.keys[pos] - 1), std::nullopt) << pos;
            }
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
            if (shape.keys[pos] - shape.keys[pos - 1] > 1) {
                before = shape.keys[pos - 1];
                after = shape.keys[pos];
                break;
            }
        }
        const std::vector<KeyRange> ranges = {
            kAllKeys,          {front, back},         {front, front},     {back, back},
            {front + 1, back - 1}, {before, after},   {before + 1, after - 1}, {after, back},
            {front, before},   {INT64_MIN, front - 1}, {back + 1, INT64_MAX}, {back, front - 1},
            {INT64_MIN, before}, {after, INT64_MAX},  {before + 1, before + 1},
        };
        for (const KeyRange range : ranges) {
            SCOPED_TRACE(::testing::Message() << range.first << ".." << range.last);
            std::vector<int64_t> expected;
            std::copy_if(shape.keys.begin(), shape.keys.end(), std::back_inserter(expected),
                         [&](int64_t key) { return range.first <= key && key <= range.last; });
            const KeysetSlice slice(keyset, range);
            ASSERT_EQ(slice.Count(), static_cast<int64_t>(expected.size()));
            std::vector<int64_t> keys;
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
