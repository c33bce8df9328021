#pragma once

#include "core/store/log_record.h"

#include <QString>

#include <cstdint>
#include <string_view>

// One line of a logger file, read as Latin-1 bytes without its line end.

enum class LoggerLineKind {
    RecordingHeader, // "Data,Ora,ID=...": a new recording starts
    DataLine,        // one second of data, to be stored
    ColumnHeader,    // "Data,Ora,N Status,L..."
    Other,           // anything else; reported as it stands
    Refused,         // looks like data but cannot be stored safely; reported
};

// The status texts the import counts on.
inline const QString kStatusRecordingHeader = QStringLiteral("Prima riga");
inline const QString kStatusColumnHeader = QStringLiteral("intestazione");
inline const QString kStatusRecordSaved = QStringLiteral("Record salvato");
inline const QString kStatusDuplicateRecord = QStringLiteral("Errore record duplicato");
inline const QString kStatusRecordNotStored = QStringLiteral("Record non salvato: ");
// Refused lines: the reason, then the line ("Valore fuori limite F5: <line>",
// naming the first value that does not fit its field, or "Riga troppo lunga: "
// and the first 80 characters).
inline const QString kStatusValueOutOfRange = QStringLiteral("Valore fuori limite F");
inline const QString kStatusLineTooLong = QStringLiteral("Riga troppo lunga: ");

// The longest line the log format allows.
inline constexpr std::size_t kMaxLoggerLineLength = 32767;

struct ParsedLoggerLine {
    LoggerLineKind kind = LoggerLineKind::Other;
    LogRecord record;   // a data line's record
    QString status;     // every kind but a data line, whose status comes from storing it
};

// Classifies the line and, for a data line, builds its record. The recording
// index is the position of the record within its recording; the caller keeps
// it. Never fails: whatever the bytes, the result is one of the kinds.
ParsedLoggerLine ParseLoggerLine(std::string_view line, float recordingIndex);

// The status of a parsed line once a data line has been handed to
// AddLogRecord (0 stored, 1 refused); other kinds keep their own status.
QString LoggerLineStatus(const ParsedLoggerLine& parsed, int16_t addLogRecordResult);

// One logger value (the text before its terminating comma) read as the numeric
// parse of the conversions module reads it, faster for plain decimals.
double ParseLoggerValue(std::string_view text);
