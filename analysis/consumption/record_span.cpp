/*
 * Reads the times of the first and last rows of a log recordset, moving it to its first and then
 * its last row.
 */
#include "record_span.h"

#include "core/store/log_record.h"
#include "core/store/record_set.h"

std::optional<RecordSpan> ReadRecordSpan(Recordset& logs)
{
    // Being at Bof or Eof on entry is taken to mean the recordset has no rows.
    if (logs.Bof() || logs.Eof())
        return std::nullopt;
    RecordSpan span;
    logs.MoveFirst();
    span.first = logs.FieldDate(kTimeDate);
    logs.MoveLast();
    span.last = logs.FieldDate(kTimeDate);
    return span;
}
