#pragma once

#include "core/date_time.h"

#include <optional>

class Recordset;

// The times of the first and the last record of a log table recordset.
struct RecordSpan {
    DateTime first;
    DateTime last;
};

// None when the recordset has no rows; otherwise it is left on its last row.
std::optional<RecordSpan> ReadRecordSpan(Recordset& logs);
