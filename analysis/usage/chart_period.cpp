#include "chart_period.h"

#include "core/conversions.h"

namespace {

constexpr int kLastDayRow = 31;
constexpr int kLastQuarterColumn = 96;

QString Two(int value) { return ZeroPaddedText(value, 2); }

// A blank, the year, "/", the month, "/", the day (two digits) and a blank.
QString DatePart(int year, const QString& month, int day)
{
    return u' ' + PlainNumberText(year) + u'/' + month + u'/' + Two(day) + u' ';
}

} // namespace

bool IsQuarterCell(int row, int column)
{
    return row >= 1 && row <= kLastDayRow && column >= 1 && column <= kLastQuarterColumn;
}

MonthSpan MonthBounds(int year, int month)
{
    return {*DateTime::FromParts(year, month, 1), *DateTime::FromParts(year, month, DaysInMonth(year, month), 23, 59, 59)};
}

QString PeriodStartText(int year, int month, int row, int column)
{
    const int hour = (column - 1) / 4;
    const int minutes = (column - 1) % 4 * 15;
    return DatePart(year, Two(month), row) + Two(hour) + u':' + (minutes == 45 ? QStringLiteral(" 45") : Two(minutes));
}

QString PeriodDragText(int year, int month, int row, int column)
{
    return DatePart(year, PlainNumberText(month), row) + Two(column / 4) + u':' + Two(column % 4 * 15);
}

QString PeriodEndText(int year, int month, int row, int column)
{
    int hour = column / 4;
    int minutes = column % 4 * 15;
    int seconds = 0;
    if (hour == 24) {
        hour = 23;
        minutes = seconds = 59;
    }
    return DatePart(year, Two(month), row) + Two(hour) + u':' + Two(minutes) + u':' + Two(seconds);
}
