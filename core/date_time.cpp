/*
 * DateTime counts whole seconds from 30 December 1899. Every calendar part is worked out from
 * Days, which rounds down, converted to a civil date through a day count from 1970 shifted by
 * kZeroDayFromUnix. Formatting functions build fixed-width texts, and DateTimeTextWriter keeps the
 * last day's date text so that times on the same day skip the conversion. The parsers read digits
 * in fixed runs and send whole dates through FromParts, which rejects dates that do not exist.
 */
#include "date_time.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's
// civil-day algorithm), and back.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // The year is counted as if it began in March, so the leap day falls last and month lengths
    // follow a fixed pattern.
    y -= m <= 2;
    // Divides into 400-year eras with rounding down, so negative years fall into the earlier era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives (153 × 0 + 2) / 5 + 0 = 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Year of the era, after taking out the leap days counted every 4, 100 and 400 years.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Turns the March-based month back into 1 to 12; January and February belong to the next civil
    // year, which is why m <= 2 adds one.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// A constant, so DateTime values built during static initialisation elsewhere
// see it.
constexpr int64_t kZeroDayFromUnix = DaysFromCivil(1899, 12, 30);

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    // Rounds toward minus infinity: -1 / 86400 gives 0 in C++, but FloorDiv gives -1, so second -1
    // lies on 29 December 1899.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Writes value with this many digits, leading zeros included; moves out on.
void PutDigits(char16_t*& out, int value, int digits)
{
    // Digits are written from the right, and any digits beyond the width are dropped: value 7 with
    // 2 digits gives "07".
    for (int d = digits - 1; d >= 0; --d, value /= 10)
        out[d] = static_cast<char16_t>(u'0' + value % 10);
    out += digits;
}

QString Two(int v) { return QString::number(v).rightJustified(2, u'0'); }
QString Four(int v) { return QString::number(v).rightJustified(4, u'0'); }

// Reads 1 to maxDigits ASCII digits at pos; advances pos.
std::optional<int> ReadDigits(QStringView text, qsizetype& pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    // The run stops at maxDigits, so a fifth digit after a four-digit year is left for the caller,
    // which then rejects it.
    while (pos < text.size() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    if (count < minDigits)
        return std::nullopt;
    return value;
}

void SkipBlanks(QStringView text, qsizetype& pos)
{
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
}

// Blanks, then 1 to maxDigits digits.
std::optional<int> ReadBlankDigits(QStringView text, qsizetype& pos, int minDigits, int maxDigits)
{
    SkipBlanks(text, pos);
    return ReadDigits(text, pos, minDigits, maxDigits);
}

bool Expect(QStringView text, qsizetype& pos, QChar c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second)
{
    // Day is checked against the month's real length, so 29 February passes only in leap years.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > ::DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                         kZeroDayFromUnix;
    // FromParts(1899, 12, 31, 1) gives day 1, so 86400 + 3600 = 90000 seconds.
    return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return *FromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

int64_t DateTime::Days() const { return FloorDiv(seconds_, kSecondsPerDay); }

int DateTime::Year() const { return CivilFromDays(Days() + kZeroDayFromUnix).year; }
int DateTime::Month() const { return CivilFromDays(Days() + kZeroDayFromUnix).month; }
int DateTime::Day() const { return CivilFromDays(Days() + kZeroDayFromUnix).day; }
// Taking away whole days leaves a second of the day from 0 to 86399, even before the zero
// date-time.
int DateTime::Hour() const { return static_cast<int>((seconds_ - Days() * kSecondsPerDay) / 3600); }
int DateTime::Minute() const { return static_cast<int>((seconds_ - Days() * kSecondsPerDay) % 3600 / 60); }
int DateTime::Second() const { return static_cast<int>((seconds_ - Days() * kSecondsPerDay) % 60); }
int DateTime::DaysInMonth() const { return ::DaysInMonth(Year(), Month()); }
DateTime DateTime::DateOnly() const { return DateTime(Days() * kSecondsPerDay); }

QString FormatIsoDate(DateTime t)
{
    return Four(t.Year()) + u'-' + Two(t.Month()) + u'-' + Two(t.Day());
}

QString FormatFileStamp(DateTime t)
{
    return FormatIsoDate(t) + u' ' + Two(t.Hour()) + u'-' + Two(t.Minute()) + u'-' + Two(t.Second());
}

QString FormatIsoDateTime(DateTime t)
{
    return FormatIsoDate(t) + u' ' + Two(t.Hour()) + u':' + Two(t.Minute()) + u':' + Two(t.Second());
}

QString DateTimeText(DateTime t)
{
    QString text;
    WriteDateTimeText(t, text);
    return text;
}

void WriteDateTimeText(DateTime t, QString& text) { DateTimeTextWriter().Write(t, text); }

void DateTimeTextWriter::Write(DateTime t, QString& text)
{
    const int64_t days = t.Days();
    // The cache is cleared first, so an early return below leaves no stale date behind.
    if (days != day_) {
        day_ = kNoDay;
        const Civil date = CivilFromDays(days + kZeroDayFromUnix);
        // Years that do not fit four digits take the slower QString path, and the next call
        // converts its date again.
        if (date.year < 0 || date.year > 9999) {
            text = Two(date.day) + u'/' + Two(date.month) + u'/' + Four(date.year) + u' ' + Two(t.Hour()) + u':' +
                   Two(t.Minute()) + u':' + Two(t.Second());
            return;
        }
        char16_t* out = date_.data();
        PutDigits(out, date.day, 2);
        *out++ = u'/';
        PutDigits(out, date.month, 2);
        *out++ = u'/';
        PutDigits(out, date.year, 4);
        *out = u' ';
        day_ = days;
    }
    // Into the text's own characters: a text that already holds a date-time
    // of its own keeps its memory.
    const int secondOfDay = static_cast<int>(t.Seconds() - days * kSecondsPerDay);
    // 19 characters: the 11 of "DD/MM/YYYY " plus the 8 of "HH:MM:SS".
    text.resize(kTextLength);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    out = std::copy(date_.begin(), date_.end(), out);
    PutDigits(out, secondOfDay / 3600, 2);
    *out++ = u':';
    PutDigits(out, secondOfDay % 3600 / 60, 2);
    *out++ = u':';
    PutDigits(out, secondOfDay % 60, 2);
}

QString LongDateText(DateTime t, const QLocale& locale)
{
    return locale.toString(QDate(t.Year(), t.Month(), t.Day()), QStringLiteral("dddd, dd MMMM yyyy"));
}

std::optional<DateTime> ParseDayMonthYear(QStringView text)
{
    qsizetype pos = 0;
    const auto day = ReadDigits(text, pos, 1, 2);
    // A day and a month take one or two digits, and nothing may follow the four-digit year.
    if (!day || !Expect(text, pos, u'/'))
        return std::nullopt;
    const auto month = ReadDigits(text, pos, 1, 2);
    if (!month || !Expect(text, pos, u'/'))
        return std::nullopt;
    const auto year = ReadDigits(text, pos, 4, 4);
    if (!year || pos != text.size())
        return std::nullopt;
    return DateTime::FromParts(*year, *month, *day);
}

std::optional<int> ParseTimeOfDay(QStringView text)
{
    qsizetype pos = 0;
    const auto hour = ReadDigits(text, pos, 1, 2);
    if (!hour || !Expect(text, pos, u':'))
        return std::nullopt;
    const auto minute = ReadDigits(text, pos, 1, 2);
    if (!minute || !Expect(text, pos, u':'))
        return std::nullopt;
    const auto second = ReadDigits(text, pos, 1, 2);
    if (!second || pos != text.size())
        return std::nullopt;
    // The ranges are checked here because this result does not pass through FromParts.
    if (*hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return *hour * 3600 + *minute * 60 + *second;
}

std::optional<DateTime> ParseDateTimeText(QStringView text)
{
    // The first blank splits the text; both halves must parse on their own.
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    const auto date = ParseDayMonthYear(text.left(blank));
    const auto time = ParseTimeOfDay(text.mid(blank + 1));
    if (!date || !time)
        return std::nullopt;
    return date->AddSeconds(*time);
}

std::optional<DateTime> ParseYearFirstDateTime(QStringView text)
{
    qsizetype pos = 0;
    const auto year = ReadBlankDigits(text, pos, 4, 4);
    if (!year || !Expect(text, pos, u'/'))
        return std::nullopt;
    const auto month = ReadBlankDigits(text, pos, 1, 2);
    if (!month || !Expect(text, pos, u'/'))
        return std::nullopt;
    const auto day = ReadBlankDigits(text, pos, 1, 2);
    // A blank must follow the day; it is not consumed here, because the hour's ReadBlankDigits
    // skips it.
    if (!day || pos >= text.size() || text[pos] != u' ')
        return std::nullopt;
    const auto hour = ReadBlankDigits(text, pos, 1, 2);
    if (!hour || !Expect(text, pos, u':'))
        return std::nullopt;
    const auto minute = ReadBlankDigits(text, pos, 1, 2);
    if (!minute)
        return std::nullopt;
    // Seconds default to 0, but once a ':' is read, digits must follow it.
    std::optional<int> second = 0;
    if (Expect(text, pos, u':'))
        second = ReadBlankDigits(text, pos, 1, 2);
    // Trailing blanks are allowed, but nothing else may come after the last number.
    SkipBlanks(text, pos);
    if (!second || pos != text.size())
        return std::nullopt;
    return DateTime::FromParts(*year, *month, *day, *hour, *minute, *second);
}
