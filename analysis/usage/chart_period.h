#pragma once

#include "core/date_time.h"

#include <QString>

// The month chart's cells as times: row r is day r of the chosen month;
// column c is the quarter-hour from hour (c - 1) / 4, minute ((c - 1) % 4) * 15
// to fifteen minutes later. Row 0 and column 0 are the headers.

// A cell of the chart read as a quarter-hour of a month.
struct ChartCell {
    int year;
    int month;
    int row;
    int column;
};

// True when the cell is one of rows 1 to 31 and columns 1 to 96 and its row
// is a day of its month.
bool IsQuarterOfMonth(const ChartCell& cell);

// True when the cell is one of columns 1 to 96 on a row beyond the last day
// of its month (rows 29 to 31 in February, row 31 in a 30-day month).
bool IsDayTheMonthLacks(const ChartCell& cell);

// The first and the last second of a calendar month.
struct MonthSpan {
    DateTime start;
    DateTime end;
};
MonthSpan MonthBounds(int year, int month);

// The texts of the period labels, each after one blank, with two-digit parts:
// pressed on a cell, its start: " 2013/05/07 10:15", and for the last quarter
// of an hour a blank before the minutes: " 2013/05/07 10: 45";
QString PeriodStartText(const ChartCell& cell);
// dragged over a cell, its end, with the month as a plain number and the
// day's last cell ending at 24:00: " 2013/5/08 10:00";
QString PeriodDragText(const ChartCell& cell);
// released on a cell, its end to the second, 23:59:59 for the day's last cell:
// " 2013/05/08 10:00:00".
QString PeriodEndText(const ChartCell& cell);
