// Any bytes as one logger line: the parser must classify them without a
// crash or undefined behaviour, never produce a record a field cannot hold
// nor a status that would not show on one line, and its fast value reading
// must give the very number of the full parse.

#include "core/conversions.h"
#include "core/one_line_text.h"
#include "import/logger_line_parser.h"
#include "import/logger_line_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckValueReading(std::string_view text)
{
    const double full = ParseNumber(text);
    Check(SameBits(ParseLoggerValue(text), full));
    Check(SameBits(ParseNumber(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))), full));
}

void CheckRecord(const LogRecord& r)
{
    Check(r.TimeDate == r.TimeDateLH);
    Check(r.DatoPT >= 0);
    Check(r.Dato3 <= 8000);
    Check(r.Dato15 == 0);
    Check(std::isfinite(r.Dato2) && std::isfinite(r.Dato6) && std::isfinite(r.Dato13));
    Check(std::isfinite(r.Dato10) && std::isfinite(r.Dato11));
    Check(r.Dato8 <= 32767 && r.Dato9 <= 32767);
}

// Whatever the line holds, its status shows on one line of the report: no
// character but a tab that would not show as itself.
void CheckOneLine(const QString& status)
{
    for (const char32_t character : status.toUcs4())
        Check(character == U'\t' || !ShowsEscaped(character));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // The length picks the recording index, so halves and indexes past the
    // 16-bit range come up too.
    const float index = static_cast<float>(size) * 37.5f;
    const ParsedLoggerLine parsed = ParseLoggerLine(line, index);
    switch (parsed.kind) {
    case LoggerLineKind::DataLine:
        CheckRecord(parsed.record);
        Check(parsed.status.isNull());
        Check(LoggerLineStatus(parsed, 0) == kStatusRecordSaved);
        break;
    case LoggerLineKind::Other:
        Check(parsed.status == LoggerLineText(line));
        break;
    case LoggerLineKind::RecordingHeader:
    case LoggerLineKind::ColumnHeader:
    case LoggerLineKind::Refused:
        Check(!parsed.status.isEmpty());
        break;
    }
    CheckOneLine(parsed.status);

    // Every comma-terminated piece, as the value area splits it, and the rest.
    std::string_view rest = line;
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        CheckValueReading(rest.substr(0, comma));
    CheckValueReading(rest);
    return 0;
}
