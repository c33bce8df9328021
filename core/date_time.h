#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// A wall-clock date and time to the whole second, with no time zone and no
// daylight-saving shifts. The count of seconds starts at the zero date-time,
// 30 December 1899 00:00:00, so a default-constructed value is that instant.
// The same count is what the log databases store in TimeDate.
class DateTime {
public:
    constexpr DateTime() = default;

    static constexpr DateTime FromSeconds(int64_t seconds) { return DateTime(seconds); }
    // Empty when the parts do not name an existing date and time of day
    // (years 1 to 9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    // The local wall clock, dropping the fraction of a second.
    static DateTime Now();

    constexpr int64_t Seconds() const { return seconds_; }
    // Days since the zero date-time (negative before it).
    int64_t Days() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Days in the month of this date.
    int DaysInMonth() const;

    DateTime AddSeconds(int64_t seconds) const { return DateTime(seconds_ + seconds); }
    DateTime DateOnly() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    constexpr explicit DateTime(int64_t seconds) : seconds_(seconds) {}
    int64_t seconds_ = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// "YYYY-MM-DD"
QString FormatIsoDate(DateTime t);
// "YYYY-MM-DD HH-MM-SS", for file names
QString FormatFileStamp(DateTime t);
// "YYYY-MM-DD HH:MM:SS"
QString FormatIsoDateTime(DateTime t);
// The one date-time text the windows, captions and report files show:
// "DD/MM/YYYY HH:MM:SS". ParseDateTimeText reads it back as the same instant.
QString DateTimeText(DateTime t);
// The same text into an existing one, which keeps its memory where it can: a
// reader that fills a table of them allocates once, not at every pass.
void WriteDateTimeText(DateTime t, QString& text);
// The same for a run of times, most on the day of the one before: the date's
// part of the text is worked out once a day.
class DateTimeTextWriter {
public:
    void Write(DateTime t, QString& text);

private:
    static constexpr int64_t kNoDay = INT64_MIN;
    static constexpr int kTextLength = 19;
    int64_t day_ = kNoDay;
    std::array<char16_t, 11> date_{}; // "DD/MM/YYYY "
};
std::optional<DateTime> ParseDateTimeText(QStringView text);
// The date written out in a locale's language: the weekday's name, a comma and
// a blank, the two-digit day, the month's name and the four-digit year
// ("lunedì, 07 marzo 2016").
QString LongDateText(DateTime t, const QLocale& locale);

// A calendar date written day/month/year: one or two digits for the day and
// the month, four for the year ("17/06/2013", "7/6/2013").
std::optional<DateTime> ParseDayMonthYear(QStringView text);
// A time of day "HH:MM:SS" (one or two digits each), as seconds from midnight.
std::optional<int> ParseTimeOfDay(QStringView text);
// A date-time written year first, "YYYY/MM/DD HH:MM" or "YYYY/MM/DD HH:MM:SS",
// one or two digits for each part but the year. Blanks may stand before every
// number and at the end, as in " 2013/05/07 10: 45". Empty when the text is
// not such a date-time or the parts name no existing one.
std::optional<DateTime> ParseYearFirstDateTime(QStringView text);
