#pragma once

#include "core/activity_map.h"

#include <cstdint>
#include <vector>

class Recordset;

// What a month scan hands to the window while it goes.
class MonthScanSink {
public:
    virtual ~MonthScanSink() = default;
    // A quarter-hour with records that is not the one of the record before.
    virtual void NewCell(int day, int hour, int quarter) = 0;
    // Once after every new cell: the window may let the event loop run.
    virtual void Pause() = 0;
};

struct MonthScan {
    bool empty = false; // the recordset held no records
    ActivityMap cells{};
    int64_t recordsRead = 0; // times a record's TimeDate was read
    int64_t newCells = 0;    // NewCell calls, cells visited again included
};

// The fields of Logs the scan reads: TimeDate only.
std::vector<int> MonthScanFields();

// Marks every quarter-hour that holds a record of a recordset on the Logs of
// one calendar month, ascending by TimeDate. Inside a run of records of one
// quarter-hour it jumps 60 records at a time, steps back when a jump lands in
// another quarter-hour and takes the records one at a time from there, so a
// busy quarter-hour of 900 records costs about 90 reads. The recordset is left
// at its end.
MonthScan AnalisiTrackmese2(Recordset& logs, MonthScanSink& sink);
