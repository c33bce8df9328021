#include "logger_line_parser.h"

#include "logger_line_text.h"

#include "core/conversions.h"
#include "core/date_time.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view kRecordingHeaderStart = "Data,Ora,ID=";
constexpr std::size_t kValueCount = 16;
constexpr std::size_t kTooLongShownChars = 80;

// The test text "characters 1 to 10, a blank, characters 12 to 19" equals
// "Data,Ora,N Status,L" exactly when these two pieces match.
bool IsColumnHeader(std::string_view line)
{
    return line.size() >= 19 && line.substr(0, 10) == "Data,Ora,N" && line.substr(11, 8) == "Status,L";
}

// Latin-1 bytes widened on the stack, so the date routines of the core read
// them without a copy on the heap. Longer texts are never a valid spelling.
template <std::size_t Capacity>
class WideText {
public:
    explicit WideText(std::string_view bytes) : size_(bytes.size())
    {
        if (size_ > Capacity)
            return;
        for (std::size_t i = 0; i < size_; ++i)
            units_[i] = static_cast<unsigned char>(bytes[i]);
    }
    bool Fits() const { return size_ <= Capacity; }
    QStringView View() const { return QStringView(units_.data(), static_cast<qsizetype>(size_)); }

private:
    std::array<char16_t, Capacity> units_{};
    std::size_t size_;
};

// "DD/MM/YYYY" or "D/M/YYYY" and "HH:MM:SS"; impossible dates and times are
// no date at all.
std::optional<DateTime> ReadDateTime(std::string_view date, std::string_view time)
{
    const WideText<10> wideDate(date);
    const WideText<8> wideTime(time);
    if (!wideDate.Fits() || !wideTime.Fits())
        return std::nullopt;
    const auto day = ParseDayMonthYear(wideDate.View());
    const auto seconds = ParseTimeOfDay(wideTime.View());
    if (!day || !seconds)
        return std::nullopt;
    return day->AddSeconds(*seconds);
}

struct DataLineStart {
    DateTime time;
    std::string_view valueArea;
};

// The logger pads its dates, so the date stands in characters 1 to 10, the
// time in 12 to 19 and the values from 21 on, whatever characters 11 and 20
// hold. A line whose date or time is written without padding ("7/6/2013,
// 8:05:00,...") cannot be read by position; it is read by its first two
// comma-terminated fields instead, and its values start after the second comma.
std::optional<DataLineStart> ReadDataLineStart(std::string_view line)
{
    const std::string_view date = line.substr(0, 10);
    const std::string_view time = line.size() > 11 ? line.substr(11, 8) : std::string_view();
    if (const auto t = ReadDateTime(date, time))
        return DataLineStart{*t, line.size() > 20 ? line.substr(20) : std::string_view()};

    const std::size_t dateEnd = line.find(',');
    if (dateEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view afterDate = line.substr(dateEnd + 1);
    const std::size_t timeEnd = afterDate.find(',');
    const auto t = ReadDateTime(line.substr(0, dateEnd), afterDate.substr(0, timeEnd));
    if (!t)
        return std::nullopt;
    return DataLineStart{*t, timeEnd == std::string_view::npos ? std::string_view() : afterDate.substr(timeEnd + 1)};
}

// Values are comma-terminated: text after the last comma is never read, and
// a value without its comma reads as 0.
std::array<double, kValueCount> ReadValues(std::string_view area)
{
    std::array<double, kValueCount> values{};
    for (double& value : values) {
        const std::size_t comma = area.find(',');
        if (comma == std::string_view::npos)
            break;
        value = ParseLoggerValue(area.substr(0, comma));
        area.remove_prefix(comma + 1);
    }
    return values;
}

// The rules of the fields. Each gives the value to store, or nothing when the
// number does not fit the field even after its rule; such a line is refused
// rather than stored with a wrapped number. "Rounded in 32 bits" means the
// number must first fit a signed 32-bit integer.

constexpr int32_t kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int32_t kInt16Max = std::numeric_limits<int16_t>::max();

// Nearly every logger value is a whole number, which needs no rounding.
std::optional<int32_t> RoundIn32Bits(double value)
{
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        const auto whole = static_cast<int32_t>(value);
        if (whole == value)
            return whole;
    }
    return RoundToInt32(value);
}

// The logger writes 65535 for no data.
std::optional<int16_t> Marker65535(double value)
{
    const auto rounded = RoundIn32Bits(value);
    if (!rounded)
        return std::nullopt;
    if (*rounded == 65535)
        return int16_t{-1};
    if (*rounded < kInt16Min || *rounded > kInt16Max)
        return std::nullopt;
    return static_cast<int16_t>(*rounded);
}

// Anything above the 16-bit range becomes the given value: a no-data mark or a clamp.
std::optional<int16_t> AboveRangeGives(double value, int16_t replacement)
{
    const auto rounded = RoundIn32Bits(value);
    if (!rounded || *rounded < kInt16Min)
        return std::nullopt;
    if (*rounded > kInt16Max)
        return replacement;
    return static_cast<int16_t>(*rounded);
}

// Engine speed: anything above 8000 rpm is no data, whatever its size.
std::optional<int16_t> EngineSpeed(double value)
{
    const double rounded = value == std::trunc(value) ? value : RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < kInt16Min)
        return std::nullopt;
    if (rounded > 8000)
        return int16_t{-1};
    return static_cast<int16_t>(rounded);
}

std::optional<int32_t> Int32AboveRangeIsNoData(double value)
{
    const auto rounded = RoundIn32Bits(value);
    if (!rounded)
        return std::nullopt;
    if (*rounded > kInt16Max)
        return -1;
    return *rounded;
}

// The logger writes 26214 for no data; the comparison is made in single precision.
std::optional<float> Single26214(double value)
{
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    const float single = static_cast<float>(value);
    return single == 26214.0f ? -1.0f : single;
}

std::optional<double> Finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The position within the recording, from 0; a recording longer than the 16-bit
// field saturates rather than wrapping to a false trip start.
int16_t RecordingPosition(float recordingIndex)
{
    const double rounded = RoundHalfEven(recordingIndex);
    if (!(rounded <= kInt16Max))
        return kInt16Max;
    return rounded > 0 ? static_cast<int16_t>(rounded) : int16_t{0};
}

// Fills the record from the values; the number of the first value that does
// not fit (F0 is 0), or -1 when all fit.
int FillValues(const std::array<double, kValueCount>& f, LogRecord& record)
{
    int firstMisfit = -1;
    auto put = [&](int index, auto converted, auto& field) {
        if (converted)
            field = *converted;
        else if (firstMisfit < 0)
            firstMisfit = index;
    };
    put(0, Marker65535(f[0]), record.Dato0);
    put(1, Marker65535(f[1]), record.Dato1);
    put(2, Single26214(f[2]), record.Dato2);
    put(3, EngineSpeed(f[3]), record.Dato3);
    put(4, AboveRangeGives(f[4], 0), record.Dato4);
    put(5, AboveRangeGives(f[5], -1), record.Dato5);
    put(6, Single26214(f[6]), record.Dato6);
    put(7, AboveRangeGives(f[7], -1), record.Dato7);
    put(8, Int32AboveRangeIsNoData(f[8]), record.Dato8);
    put(9, Int32AboveRangeIsNoData(f[9]), record.Dato9);
    put(10, Finite(f[10]), record.Dato10);
    put(11, Finite(f[11]), record.Dato11);
    put(12, AboveRangeGives(f[12], -1), record.Dato12);
    put(13, Single26214(f[13]), record.Dato13);
    put(14, AboveRangeGives(f[14], -1), record.Dato14);
    put(15, AboveRangeGives(f[15], kInt16Max), record.Dato16);
    record.Dato15 = 0;
    return firstMisfit;
}

} // namespace

double ParseLoggerValue(std::string_view text)
{
    // A plain decimal of at most 15 digits is an exact integer over an exact
    // power of ten, and one division of two exact doubles rounds correctly:
    // the very number the full parse gives. Anything else takes the full parse.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++pos;
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool sawPoint = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            if (++digits > 15)
                return ParseNumber(text);
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            decimals += sawPoint;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            return ParseNumber(text);
        }
    }
    if (digits == 0)
        return ParseNumber(text);
    const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    return negative ? -magnitude : magnitude;
}

ParsedLoggerLine ParseLoggerLine(std::string_view line, float recordingIndex)
{
    ParsedLoggerLine parsed;
    if (line.substr(0, kRecordingHeaderStart.size()) == kRecordingHeaderStart) {
        parsed.kind = LoggerLineKind::RecordingHeader;
        parsed.status = kStatusRecordingHeader;
        return parsed;
    }
    if (line.size() > kMaxLoggerLineLength) {
        parsed.kind = LoggerLineKind::Refused;
        parsed.status = kStatusLineTooLong + LoggerLineText(line, kTooLongShownChars);
        return parsed;
    }
    const auto start = ReadDataLineStart(line);
    if (!start) {
        const bool header = IsColumnHeader(line);
        parsed.kind = header ? LoggerLineKind::ColumnHeader : LoggerLineKind::Other;
        parsed.status = header ? kStatusColumnHeader : LoggerLineText(line);
        return parsed;
    }

    LogRecord& record = parsed.record;
    record.TimeDate = start->time;
    record.TimeDateLH = start->time;
    record.DatoPT = RecordingPosition(recordingIndex);
    const int misfit = FillValues(ReadValues(start->valueArea), record);
    if (misfit >= 0) {
        parsed.kind = LoggerLineKind::Refused;
        parsed.status = kStatusValueOutOfRange + PlainNumberText(misfit) + QStringLiteral(": ") + LoggerLineText(line);
        return parsed;
    }
    parsed.kind = LoggerLineKind::DataLine;
    return parsed;
}

QString LoggerLineStatus(const ParsedLoggerLine& parsed, int16_t addLogRecordResult)
{
    if (parsed.kind != LoggerLineKind::DataLine)
        return parsed.status;
    return addLogRecordResult == 1 ? kStatusDuplicateRecord : kStatusRecordSaved;
}
