#pragma once

#include "logger_line_parser.h"

#include <QString>

#include <string_view>

// Hands one logger line (its bytes, without its line end) to the open log
// table: a data line becomes one record appended through AddLogRecord. The
// status tells what became of the line: "Prima riga", "Record salvato",
// "Errore record duplicato", "Record non salvato: " with the database's reason
// for any other failure to store it, "intestazione", a refusal with its
// reason, or the line's text (LoggerLineText). RecordingIndex is the position
// of the record within its recording; counting and resetting it is the
// caller's work. Gives the kind of line: a line that merely reads like a
// status is no record or recording.
LoggerLineKind StringCSV_to_DB(std::string_view line, QString& status, float RecordingIndex);
