#include "registry/vehicle_navigation.h"

#include <gtest/gtest.h>

#include <optional>

TEST(VehicleNavigation, NextReachesTheBlankMaskAndStopsAtTheLastEntry)
{
    struct Case {
        int16_t index, count;
        std::optional<int16_t> next;
    };
    const Case cases[] = {
        {0, 3, 1}, {2, 3, 3},             // the blank mask one past the third vehicle
        {3, 3, std::nullopt},             // and no further
        {0, 0, std::nullopt},             // an empty registry
        {14, 16, 15}, {15, 16, std::nullopt}, // sixteen vehicles: the last one is the end
        {14, 15, 15}, {15, 15, std::nullopt}, // fifteen: the mask is the last entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(NextVehicleIndex(c.index, c.count), c.next);
    }
}

TEST(VehicleNavigation, PreviousStopsAtTheFirstEntry)
{
    EXPECT_EQ(PreviousVehicleIndex(3), 2);
    EXPECT_EQ(PreviousVehicleIndex(1), 0);
    EXPECT_EQ(PreviousVehicleIndex(0), std::nullopt);
}
