#include "month_scan.h"

#include "core/store/log_record.h"
#include "core/store/record_set.h"

namespace {

constexpr int64_t kJump = 60;
// Single steps after a jump that landed in another quarter-hour, and after a
// jump past the last record.
constexpr int kStepsAfterStepBack = 60;
constexpr int kStepsAfterEnd = 120;

struct Cell {
    int day = 0;
    int hour = 0;
    int quarter = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class CellReader {
public:
    explicit CellReader(Recordset& logs, int64_t& reads) : logs_(logs), reads_(reads) {}

    Cell Current() const
    {
        ++reads_;
        const DateTime t = logs_.FieldDate(kTimeDate);
        return {t.Day(), t.Hour(), QuarterOfMinute(t.Minute())};
    }

private:
    Recordset& logs_;
    int64_t& reads_;
};

} // namespace

std::vector<int> MonthScanFields() { return {kTimeDate}; }

MonthScan AnalisiTrackmese2(Recordset& logs, MonthScanSink& sink)
{
    MonthScan scan;
    if (logs.Eof() || logs.Bof()) {
        scan.empty = true;
        return scan;
    }
    const CellReader reader(logs, scan.recordsRead);
    logs.MoveFirst();
    Cell previous; // no record lies on day 0
    int skip = 0;
    while (!logs.Eof()) {
        const Cell cell = reader.Current();
        if (cell != previous) {
            sink.NewCell(cell.day, cell.hour, cell.quarter);
            scan.cells[cell.day][cell.hour][cell.quarter] = true;
            ++scan.newCells;
            previous = cell;
            sink.Pause();
        } else if (skip > 0) {
            --skip;
        } else {
            logs.Move(kJump);
            if (logs.Eof() || logs.Bof()) {
                // Back to the 60th record from the end, or before the first
                // one in a shorter table, and on one record at a time.
                skip = kStepsAfterEnd;
                logs.Move(-kJump);
            } else if (reader.Current() != previous) {
                logs.Move(-kJump);
                skip = kStepsAfterStepBack;
            }
            // Otherwise the records passed over lie in this quarter-hour too:
            // the rows of one month are in time order.
        }
        logs.MoveNext();
    }
    return scan;
}
