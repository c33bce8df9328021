#include "support/app_folder_test.h"

#include "analysis/usage/month_scan.h"
#include "consumption/log_fixture.h"

#include "core/store/log_table.h"

#include <QRandomGenerator>

#include <set>
#include <tuple>

using namespace Funzioni;

namespace {

using Cell = std::tuple<int, int, int>;

struct RecordingSink : MonthScanSink {
    void NewCell(int day, int hour, int quarter) override { painted.insert({day, hour, quarter}); }
    void Pause() override { ++pauses; }
    std::set<Cell> painted;
    int64_t pauses = 0;
};

std::vector<LogRecord> RecordsAt(const std::vector<DateTime>& times)
{
    std::vector<LogRecord> records;
    for (DateTime t : times) {
        LogRecord r;
        r.TimeDate = r.TimeDateLH = t;
        records.push_back(r);
    }
    return records;
}

// Every second from the first to the last, both included.
std::vector<DateTime> EverySecond(DateTime first, DateTime last)
{
    std::vector<DateTime> times;
    for (DateTime t = first; t <= last; t = t.AddSeconds(1))
        times.push_back(t);
    return times;
}

std::set<Cell> CellsOf(const std::vector<DateTime>& times)
{
    std::set<Cell> cells;
    for (DateTime t : times)
        cells.insert({t.Day(), t.Hour(), QuarterOfMinute(t.Minute())});
    return cells;
}

std::set<Cell> MarkedCells(const ActivityMap& map)
{
    std::set<Cell> cells;
    for (int day = 0; day < 32; ++day)
        for (int hour = 0; hour < 25; ++hour)
            for (int quarter = 0; quarter < 5; ++quarter)
                if (map[day][hour][quarter])
                    cells.insert({day, hour, quarter});
    return cells;
}

class MonthScanTest : public AppFolderTest {
protected:
    // Writes the records (in time order) and scans March 2013 of them.
    MonthScan Scan(std::vector<DateTime> times, int month = 3)
    {
        std::sort(times.begin(), times.end());
        const QString path = PathIn("DATA/scan.mdb");
        WriteLogDatabase(path, RecordsAt(times));
        const DateTime first = At(2013, month, 1);
        EXPECT_TRUE(OpenLogTableRange(path, first, At(2013, month, first.DaysInMonth(), 23, 59, 59), MonthScanFields()));
        MonthScan scan = AnalisiTrackmese2(*LogsRecordset, sink);
        EXPECT_TRUE(LogsRecordset->Eof());
        CloseLogTable();
        return scan;
    }

    // The scan marks exactly the quarter-hours of the month's records, paints
    // those and only those, and pauses once per painted cell.
    void ExpectMarks(const MonthScan& scan, const std::set<Cell>& expected)
    {
        EXPECT_FALSE(scan.empty);
        EXPECT_EQ(MarkedCells(scan.cells), expected);
        EXPECT_EQ(sink.painted, expected);
        EXPECT_EQ(sink.pauses, scan.newCells);
    }

    RecordingSink sink;
};

TEST_F(MonthScanTest, AMonthWithoutRecordsMarksNothing)
{
    const MonthScan scan = Scan({At(2013, 2, 28, 23, 59, 59), At(2013, 4, 1)});
    EXPECT_TRUE(scan.empty);
    EXPECT_TRUE(MarkedCells(scan.cells).empty());
    EXPECT_TRUE(sink.painted.empty());
    EXPECT_EQ(sink.pauses, 0);
}

TEST_F(MonthScanTest, MarksTheQuarterHoursOfTheRecordsAndNothingElse)
{
    const std::vector<std::vector<DateTime>> cases = {
        {At(2013, 3, 3, 10, 14, 59)},
        {At(2013, 3, 3, 10, 0, 0), At(2013, 3, 3, 10, 14, 59)},
        {At(2013, 3, 31, 23, 45, 0), At(2013, 3, 31, 23, 59, 59)},
        // Neighbours of the month stay out of its scan.
        {At(2013, 2, 28, 23, 59, 59), At(2013, 3, 1), At(2013, 3, 31, 23, 59, 59), At(2013, 4, 1)},
    };
    const std::vector<std::set<Cell>> expected = {
        {{3, 10, 0}}, {{3, 10, 0}}, {{31, 23, 3}}, {{1, 0, 0}, {31, 23, 3}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        sink = {};
        SCOPED_TRACE(i);
        ExpectMarks(Scan(cases[i]), expected[i]);
    }
}

TEST_F(MonthScanTest, JumpsOverBusyQuarterHours)
{
    const MonthScan scan = Scan(EverySecond(At(2013, 3, 5, 10, 0, 0), At(2013, 3, 5, 10, 29, 59)));
    ExpectMarks(scan, {{5, 10, 0}, {5, 10, 1}});
    // About 90 reads per quarter-hour of 900 records, not 900.
    EXPECT_LE(scan.recordsRead, 2 * 100);
}

TEST_F(MonthScanTest, ARunEndingNearTheEndOfTheTableGoesBackAndStepsToTheEnd)
{
    // The last jump from inside 10:15 runs past the end: 30 records remain.
    std::vector<DateTime> times = EverySecond(At(2013, 3, 5, 10, 14, 0), At(2013, 3, 5, 10, 14, 59));
    for (DateTime t : EverySecond(At(2013, 3, 5, 10, 15, 0), At(2013, 3, 5, 10, 17, 29)))
        times.push_back(t);
    ExpectMarks(Scan(times), {{5, 10, 0}, {5, 10, 1}});
}

TEST_F(MonthScanTest, AShortTableStartsAgainFromItsFirstRecord)
{
    std::vector<DateTime> times = {At(2013, 3, 9, 8, 0, 0), At(2013, 3, 9, 8, 0, 1)};
    for (int i = 0; i < 20; ++i)
        times.push_back(At(2013, 3, 9, 9, 50, i));
    times.push_back(At(2013, 3, 20, 17, 30, 0));
    ExpectMarks(Scan(times), {{9, 8, 0}, {9, 9, 3}, {20, 17, 2}});
}

// Runs of one-second records of random lengths and gaps, random single
// records and the month's edges: the jumps give what a record-by-record scan
// gives.
TEST_F(MonthScanTest, RandomMonthsGiveTheSameMapAsReadingEveryRecord)
{
    for (quint32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        std::set<int64_t> seconds;
        const DateTime first = At(2013, 3, 1);
        const int monthSeconds = 31 * 86400;
        for (int run = 0; run < 25; ++run) {
            const int start = random.bounded(monthSeconds);
            const int length = random.bounded(1, 2500);
            for (int s = start; s < std::min(start + length, monthSeconds); ++s)
                if (random.bounded(50) != 0)
                    seconds.insert(s);
        }
        for (int single = 0; single < 40; ++single)
            seconds.insert(random.bounded(monthSeconds));
        if (seed % 2)
            seconds.insert({0, monthSeconds - 1});
        std::vector<DateTime> times;
        for (int64_t s : seconds)
            times.push_back(first.AddSeconds(s));
        sink = {};
        ExpectMarks(Scan(times), CellsOf(times));
    }
}

TEST_F(MonthScanTest, ABusyDayCostsAboutNinetyReadsPerQuarterHour)
{
    const MonthScan scan = Scan(EverySecond(At(2013, 3, 12), At(2013, 3, 12, 23, 59, 59)));
    EXPECT_EQ(MarkedCells(scan.cells).size(), 96u);
    EXPECT_EQ(scan.newCells, 96);
    EXPECT_EQ(sink.pauses, 96);
    EXPECT_LE(scan.recordsRead, 96 * 100);
    EXPECT_GE(scan.recordsRead, 96 * 30);
}

} // namespace
