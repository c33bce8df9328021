#include "core/db_keyset.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(KeysetTest, PositionsAndKeysMapBothWaysForEveryShape)
{
    std::mt19937 random(7);
    for (const KeyShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        Keyset keyset;
        for (int64_t key : shape.keys)
            ASSERT_TRUE(keyset.Append(key));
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

TEST(KeysetTest, KeysMustAscendStrictly)
{
    Keyset keyset;
    ASSERT_TRUE(keyset.Append(10));
    EXPECT_FALSE(keyset.Append(10));
    EXPECT_FALSE(keyset.Append(9));
    ASSERT_TRUE(keyset.Append(11));
    EXPECT_EQ(keyset.Count(), 2);

    keyset.Clear();
    EXPECT_EQ(keyset.Count(), 0);
    EXPECT_EQ(keyset.PositionOf(10), std::nullopt);
    ASSERT_TRUE(keyset.Append(5));
    EXPECT_EQ(keyset.KeyAt(0), 5);
}

} // namespace
