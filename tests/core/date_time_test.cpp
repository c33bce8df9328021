#include "core/date_time.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, ZeroIsTheLastDaysOf1899)
{
    const DateTime zero;
    EXPECT_EQ(zero.Year(), 1899);
    EXPECT_EQ(zero.Month(), 12);
    EXPECT_EQ(zero.Day(), 30);
    EXPECT_EQ(DateTimeText(zero), QStringLiteral("30/12/1899 00:00:00"));
    EXPECT_EQ(DateTime::FromParts(1899, 12, 30)->Seconds(), 0);
}

TEST(DateTime, PartsRoundTripAcrossCenturiesAndLeapDays)
{
    const int dates[][6] = {{2013, 3, 5, 14, 7, 9},   {2000, 2, 29, 23, 59, 59}, {1899, 12, 29, 12, 0, 0},
                            {1900, 3, 1, 0, 0, 0},    {2038, 1, 19, 3, 14, 8},   {9999, 12, 31, 23, 59, 59},
                            {1, 1, 1, 0, 0, 0}};
    for (const auto& d : dates) {
        const auto t = DateTime::FromParts(d[0], d[1], d[2], d[3], d[4], d[5]);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->Year(), d[0]);
        EXPECT_EQ(t->Month(), d[1]);
        EXPECT_EQ(t->Day(), d[2]);
        EXPECT_EQ(t->Hour(), d[3]);
        EXPECT_EQ(t->Minute(), d[4]);
        EXPECT_EQ(t->Second(), d[5]);
        EXPECT_EQ(ParseDateTimeText(DateTimeText(*t)), t);
    }
}

TEST(DateTime, ImpossibleDatesAreRefused)
{
    EXPECT_FALSE(DateTime::FromParts(2013, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2013, 2, 31));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2013, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2013, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
}

TEST(DateTime, Patterns)
{
    const DateTime t = *DateTime::FromParts(2013, 6, 17, 14, 35, 7);
    EXPECT_EQ(FormatIsoDate(t), QStringLiteral("2013-06-17"));
    EXPECT_EQ(FormatFileStamp(t), QStringLiteral("2013-06-17 14-35-07"));
    EXPECT_EQ(FormatIsoDateTime(t), QStringLiteral("2013-06-17 14:35:07"));
    EXPECT_EQ(DateTimeText(t), QStringLiteral("17/06/2013 14:35:07"));
    EXPECT_EQ(t.DateOnly(), *DateTime::FromParts(2013, 6, 17));
    EXPECT_EQ(t.DaysInMonth(), 30);
}

// The text written digit by digit must agree with the text put together part
// by part, at the ends of the four-digit years and beyond them.
TEST(DateTime, DateTimeTextIntoAnExistingTextAgreesWithItsParts)
{
    const auto byParts = [](DateTime t) {
        const auto pad = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
        return pad(t.Day(), 2) + u'/' + pad(t.Month(), 2) + u'/' + pad(t.Year(), 4) + u' ' + pad(t.Hour(), 2) + u':' +
               pad(t.Minute(), 2) + u':' + pad(t.Second(), 2);
    };
    const DateTime year1 = *DateTime::FromParts(1, 1, 1);
    const DateTime year9999 = *DateTime::FromParts(9999, 12, 31, 23, 59, 59);
    const DateTime times[] = {DateTime(),
                              *DateTime::FromParts(2013, 6, 17, 4, 5, 6),
                              year1,
                              year9999,
                              year9999.AddSeconds(1),
                              year1.AddSeconds(-1),
                              year1.AddSeconds(-400LL * 366 * 86400)};
    QString text = QStringLiteral("a longer text that was there before");
    DateTimeTextWriter writer; // across the times, on the same day and the next
    for (const DateTime t : times) {
        SCOPED_TRACE(t.Seconds());
        const QString shared = text;
        WriteDateTimeText(t, text);
        EXPECT_EQ(text, byParts(t));
        EXPECT_EQ(DateTimeText(t), text);
        EXPECT_NE(shared, text); // a copy held elsewhere keeps its own value
        for (const int64_t later : {int64_t{0}, int64_t{1}, 86399 - t.Seconds() % 86400, int64_t{86400}}) {
            QString written;
            writer.Write(t.AddSeconds(later), written);
            EXPECT_EQ(written, byParts(t.AddSeconds(later))) << later;
        }
    }
}

TEST(DateTime, DayMonthYearReadingNeverSwaps)
{
    EXPECT_EQ(ParseDayMonthYear(u"05/03/2013"), DateTime::FromParts(2013, 3, 5));
    EXPECT_EQ(ParseDayMonthYear(u"25/03/2013"), DateTime::FromParts(2013, 3, 25));
    EXPECT_EQ(ParseDayMonthYear(u"5/3/2013"), DateTime::FromParts(2013, 3, 5));
    EXPECT_FALSE(ParseDayMonthYear(u"31/02/2013"));
    EXPECT_FALSE(ParseDayMonthYear(u"05/03/13"));
    EXPECT_FALSE(ParseDayMonthYear(u"05-03-2013"));
    EXPECT_FALSE(ParseDayMonthYear(u"Data,Ora,N"));
    EXPECT_EQ(ParseTimeOfDay(u"14:07:09"), 14 * 3600 + 7 * 60 + 9);
    EXPECT_FALSE(ParseTimeOfDay(u"25:00:00"));
    EXPECT_FALSE(ParseTimeOfDay(u"12:60:00"));
    EXPECT_FALSE(ParseTimeOfDay(u"Status,L"));
    EXPECT_FALSE(ParseDateTimeText(u"17/06/2013"));
}

TEST(DateTime, YearFirstReadingAllowsBlanksBeforeEachNumber)
{
    EXPECT_EQ(ParseYearFirstDateTime(u" 2013/05/07 10:15"), DateTime::FromParts(2013, 5, 7, 10, 15));
    EXPECT_EQ(ParseYearFirstDateTime(u" 2013/05/07 10: 45"), DateTime::FromParts(2013, 5, 7, 10, 45));
    EXPECT_EQ(ParseYearFirstDateTime(u" 2013/05/08 10:00:00"), DateTime::FromParts(2013, 5, 8, 10));
    EXPECT_EQ(ParseYearFirstDateTime(u"2013/5/8 23:59:59 "), DateTime::FromParts(2013, 5, 8, 23, 59, 59));
    EXPECT_FALSE(ParseYearFirstDateTime(u" 2013/02/30 10:15"));
    EXPECT_FALSE(ParseYearFirstDateTime(u" 2013/5/08 24:00"));
    EXPECT_FALSE(ParseYearFirstDateTime(u" 2013/05/07"));
    EXPECT_FALSE(ParseYearFirstDateTime(u" 2013/05/0710:15"));
    EXPECT_FALSE(ParseYearFirstDateTime(u"07/05/2013 10:15"));
    EXPECT_FALSE(ParseYearFirstDateTime(u"Selezionare periodo"));
}

} // namespace
