#include "string_csv_to_db.h"

#include "logger_line_parser.h"

#include "core/store/log_table.h"

LoggerLineKind StringCSV_to_DB(std::string_view line, QString& status, float RecordingIndex)
{
    const ParsedLoggerLine parsed = ParseLoggerLine(line, RecordingIndex);
    const int16_t stored = parsed.kind == LoggerLineKind::DataLine ? Funzioni::AddLogRecord(parsed.record) : int16_t{0};
    status = LoggerLineStatus(parsed, stored);
    // Only a duplicate is a duplicate: a row the database could not take for
    // another reason (a full disk) says so.
    if (stored == 1 && !LastLogRecordFailure().isEmpty())
        status = kStatusRecordNotStored + LastLogRecordFailure();
    return parsed.kind;
}
