#pragma once

#include <array>

// The quarter-hours of one month that hold records: [day][hour][quarter],
// day 0 to 31, hour 0 to 24, quarter 0 to 4. Days 1 to 31, hours 0 to 23 and
// quarters 0 to 3 occur; the other entries stay false. The usage report reads
// it as it stands after the last scan.
using ActivityMap = std::array<std::array<std::array<bool, 5>, 25>, 32>;

// The chart's column of a quarter-hour: 1 (00:00 to 00:15) to 96 (23:45 to 24:00).
constexpr int QuarterColumn(int hour, int quarter) { return hour * 4 + quarter + 1; }
// The quarter of the hour a minute lies in: 0 to 3.
constexpr int QuarterOfMinute(int minute) { return minute / 15; }
