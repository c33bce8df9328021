/*
 * Converts month-chart cells into calendar checks and the period labels' texts. A column's start
 * time comes from column - 1, and its end time comes from the column itself.
 */
#include "chart_period.h"

#include "core/conversions.h"

#include <algorithm>

namespace {

constexpr int kLastDayRow = 31;
constexpr int kLastQuarterColumn = 96;

QString Two(int value) { return ZeroPaddedText(value, 2); }

// A blank, the year, "/", the month, "/", the day (two digits) and a blank.
QString DatePart(const ChartCell& cell, const QString& month)
{
    return u' ' + PlainNumberText(cell.year) + u'/' + month + u'/' + Two(cell.row) + u' ';
}

} // namespace

bool IsQuarterOfMonth(const ChartCell& cell)
{
    // For example, row 30 of February fails because it is past the month's last day.
    return cell.row >= 1 && cell.row <= std::min(kLastDayRow, DaysInMonth(cell.year, cell.month)) && cell.column >= 1 &&
           cell.column <= kLastQuarterColumn;
}

bool IsDayTheMonthLacks(const ChartCell& cell)
{
    return cell.row > DaysInMonth(cell.year, cell.month) && cell.row <= kLastDayRow && cell.column >= 1 &&
           cell.column <= kLastQuarterColumn;
}

MonthSpan MonthBounds(int year, int month)
{
    // Both dates are dereferenced without a check, so the month must be valid. For example, 2024,
    // 2 gives February 1 00:00:00 to February 29 23:59:59.
    return {*DateTime::FromParts(year, month, 1), *DateTime::FromParts(year, month, DaysInMonth(year, month), 23, 59, 59)};
}

QString PeriodStartText(const ChartCell& cell)
{
    // For column 42, the hour is 41 / 4 = 10 and the minutes are 41 % 4 * 15 = 15, giving 10:15.
    const int hour = (cell.column - 1) / 4;
    const int minutes = (cell.column - 1) % 4 * 15;
    return DatePart(cell, Two(cell.month)) + Two(hour) + u':' + (minutes == 45 ? QStringLiteral(" 45") : Two(minutes));
}

QString PeriodDragText(const ChartCell& cell)
{
    // Using the column itself gives the cell's end. Column 96 gives hour 24, shown as 24:00.
    return DatePart(cell, PlainNumberText(cell.month)) + Two(cell.column / 4) + u':' + Two(cell.column % 4 * 15);
}

QString PeriodEndText(const ChartCell& cell)
{
    int hour = cell.column / 4;
    int minutes = cell.column % 4 * 15;
    int seconds = 0;
    // The day's last cell would end at 24:00:00, so it is shown as 23:59:59 instead.
    if (hour == 24) {
        hour = 23;
        minutes = seconds = 59;
    }
    return DatePart(cell, Two(cell.month)) + Two(hour) + u':' + Two(minutes) + u':' + Two(seconds);
}
