#include "analysis/usage/chart_period.h"

#include "consumption/log_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartPeriod, LabelTextsOfPressDragAndRelease)
{
    struct Case {
        int row, column;
        const char* press;
        const char* drag;
        const char* release;
    };
    const Case cases[] = {
        {7, 42, " 2013/05/07 10:15", " 2013/5/07 10:30", " 2013/05/07 10:30:00"},
        {7, 44, " 2013/05/07 10: 45", " 2013/5/07 11:00", " 2013/05/07 11:00:00"},
        {8, 40, " 2013/05/08 09: 45", " 2013/5/08 10:00", " 2013/05/08 10:00:00"},
        {3, 1, " 2013/05/03 00:00", " 2013/5/03 00:15", " 2013/05/03 00:15:00"},
        {31, 96, " 2013/05/31 23: 45", " 2013/5/31 24:00", " 2013/05/31 23:59:59"},
    };
    for (const Case& c : cases) {
        const ChartCell cell{2013, 5, c.row, c.column};
        EXPECT_EQ(PeriodStartText(cell), c.press) << c.row << ',' << c.column;
        EXPECT_EQ(PeriodDragText(cell), c.drag) << c.row << ',' << c.column;
        EXPECT_EQ(PeriodEndText(cell), c.release) << c.row << ',' << c.column;
    }
    EXPECT_EQ(PeriodDragText({2013, 11, 8, 40}), " 2013/11/08 10:00");
}

TEST(ChartPeriod, QuarterCellsOfAMonthAndItsBounds)
{
    EXPECT_TRUE(IsQuarterOfMonth({2013, 5, 1, 1}));
    EXPECT_TRUE(IsQuarterOfMonth({2013, 5, 31, 96}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 5, 0, 5}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 5, 5, 0}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 5, 32, 5}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 5, 5, 97}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 5, -1, -1}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 6, 31, 5}));
    EXPECT_FALSE(IsQuarterOfMonth({2013, 2, 29, 5}));
    EXPECT_TRUE(IsQuarterOfMonth({2012, 2, 29, 5}));
    // Only the quarter cells of days beyond the month's last lack a day.
    EXPECT_TRUE(IsDayTheMonthLacks({2013, 6, 31, 1}));
    EXPECT_TRUE(IsDayTheMonthLacks({2013, 2, 29, 96}));
    EXPECT_FALSE(IsDayTheMonthLacks({2012, 2, 29, 5}));
    EXPECT_FALSE(IsDayTheMonthLacks({2013, 6, 31, 0}));
    EXPECT_FALSE(IsDayTheMonthLacks({2013, 6, 32, 5}));
    EXPECT_FALSE(IsDayTheMonthLacks({2013, 6, 30, 5}));

    EXPECT_EQ(MonthBounds(2013, 2).start, At(2013, 2, 1));
    EXPECT_EQ(MonthBounds(2013, 2).end, At(2013, 2, 28, 23, 59, 59));
    EXPECT_EQ(MonthBounds(2012, 2).end, At(2012, 2, 29, 23, 59, 59));
    EXPECT_EQ(MonthBounds(2013, 12).end, At(2013, 12, 31, 23, 59, 59));
}

} // namespace
