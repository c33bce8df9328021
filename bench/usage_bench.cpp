/*
 * Measures the usage window's month scan of March 2013 beside the sqlite3 shell answering the same
 * quarter-hour question, then splits the scan into phases and reports peak resident memory. With
 * no database argument, main runs this program again with --write to build one in a temporary
 * folder, so the writing stays out of this process's peak memory. Measure then clicks the window's
 * button and times two shell queries in turns, and Phases works on the log table directly.
 * LogsRecordset is shared global state: each OpenLogTableRange is paired with CloseLogTable before
 * the next one.
 */
#include "analysis/usage/chart_grid.h"
#include "analysis/usage/month_scan.h"
#include "analysis/usage/pelmora_analisi_utilizzo2.h"
#include "bench/bench_app.h"
#include "bench/bench_support.h"

#include "core/store/log_record.h"
#include "core/store/log_table.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Funzioni;

namespace {

constexpr char kHelp[] = R"(Usage: pelmo_usage_bench [database]

The usage chart's month scan over a month of one-second records, beside the
sqlite3 shell finding the same quarter-hours, and the memory of the scan.
  speed: Analyse in the window (open the month's range, clear the chart, scan
  and paint, close) beside ".timer on" and, over the same month, a "SELECT ...
  GROUP BY" of day, hour and quarter, which lists the cells, and a "SELECT
  count(DISTINCT TimeDate / 900) ... BETWEEN", which only counts them. Each is
  the median of 5 runs, taken in turns, with the ratio.
  phases (medians of 5): opening the range (which lists its keys), the scan
  alone, the same on all 20 fields, and a pass that reads every record's
  TimeDate, the cost the jumps of 60 avoid.
  counts: records read, cells painted, pauses for the event loop.
  memory: the process's peak resident memory before and after the scans.
The database has to hold March 2013; by default a fresh one is written with
every second of that month (2,678,400 records) and the last and first hour of
the months around it.
  --write <database>  only writes that fresh database; the benchmark runs
                      itself so, to keep the writing out of its peak memory.
)";

// Each median below is taken over this many runs.
constexpr int kRepeats = 5;

// FromParts cannot come back empty for these valid parts, so it is dereferenced directly; both
// bounds are inclusive.
const DateTime kMonthStart = *DateTime::FromParts(2013, 3, 1);
const DateTime kMonthEnd = *DateTime::FromParts(2013, 3, 31, 23, 59, 59);

// Run in a child process, so the writing leaves no trace in the peak memory
// of the scans.
int WriteMonth(const QString& path)
{
    if (!OpenNewLogDatabase(path))
        return 1;
    // Counts one record per second from an hour before the month to an hour after it: 31 × 86400 +
    // 7200 = 2,685,600.
    int64_t rows = 0;
    {
        // The batch lives in its own block, so it is destroyed before CloseLogTable runs.
        LogWriteBatch batch;
        for (DateTime t = kMonthStart.AddSeconds(-3600); t <= kMonthEnd.AddSeconds(3600); t = t.AddSeconds(1)) {
            LogRecord r;
            r.TimeDate = r.TimeDateLH = t;
            r.Dato3 = 1200;
            AddLogRecord(r);
            ++rows;
        }
    }
    CloseLogTable();
    std::printf("  wrote %lld records\n", static_cast<long long>(rows));
    return 0;
}

// Drops every cell and only counts pauses, so the scan's timings leave painting out.
struct QuietSink : MonthScanSink {
    void NewCell(int, int, int) override {}
    void Pause() override { ++pauses; }
    int64_t pauses = 0;
};

// The month's quarter-hours with records, one line each.
QString GroupByCellsSql()
{
    // TimeDate is whole seconds, so integer division splits it: for 10:20 into a day, % 86400 /
    // 3600 gives hour 10 and % 3600 / 900 gives quarter 1.
    return QStringLiteral("SELECT TimeDate / 86400 AS day, TimeDate % 86400 / 3600 AS hour, TimeDate % 3600 / 900 AS "
                          "quarter FROM Logs WHERE TimeDate BETWEEN %1 AND %2 GROUP BY day, hour, quarter;")
        .arg(kMonthStart.Seconds())
        .arg(kMonthEnd.Seconds());
}

// Only the number of those quarter-hours.
QString CountQuartersSql()
{
    // TimeDate / 900 numbers every quarter-hour, and 86400 is a multiple of 900, so the distinct
    // values are the cells that GroupByCellsSql lists.
    return QStringLiteral("SELECT count(DISTINCT TimeDate / 900) FROM Logs WHERE TimeDate BETWEEN %1 AND %2;")
        .arg(kMonthStart.Seconds())
        .arg(kMonthEnd.Seconds());
}

// The lines of a query's answer, leaving out the timer's.
qsizetype AnswerLines(const ShellRun& run)
{
    qsizetype lines = 0;
    // Adds 1 only for a line that is not the timer's; SkipEmptyParts already drops blank lines.
    for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts))
        lines += !line.startsWith(QLatin1String("Run Time:"));
    return lines;
}

void Phases(const QString& path)
{
    // Times an open with only the scan's fields plus its close, and nothing else.
    const double open = MedianSeconds([&] {
        OpenLogTableRange(path, kMonthStart, kMonthEnd, MonthScanFields());
        CloseLogTable();
    });
    // Stays open for the next two timings, which both rewind with MoveFirst because a run leaves
    // the cursor at the end.
    OpenLogTableRange(path, kMonthStart, kMonthEnd, MonthScanFields());
    MonthScan scan;
    QuietSink sink;
    const double jumps = MedianSeconds([&] {
        // Reset on each run, so the printed pauses belong to a single scan.
        sink = {};
        LogsRecordset->MoveFirst();
        scan = AnalisiTrackmese2(*LogsRecordset, sink);
    });
    int64_t every = 0;
    // Reads TimeDate from every record; every counts the records whose TimeDate is non-zero.
    const double pass = MedianSeconds([&] {
        every = 0;
        for (LogsRecordset->MoveFirst(); !LogsRecordset->Eof(); LogsRecordset->MoveNext())
            every += LogsRecordset->FieldInt(kTimeDate) != 0;
    });
    CloseLogTable();
    // Reopened without a field list; that is the run the output labels "all 20 fields".
    OpenLogTableRange(path, kMonthStart, kMonthEnd);
    QuietSink ignored;
    const double allFields = MedianSeconds([&] {
        LogsRecordset->MoveFirst();
        AnalisiTrackmese2(*LogsRecordset, ignored);
    });
    CloseLogTable();

    // Counts the true entries in the last scan's cells.
    int marked = 0;
    for (const auto& day : scan.cells)
        for (const auto& hour : day)
            marked += static_cast<int>(std::count(hour.begin(), hour.end(), true));
    std::printf("  phases (medians):\n");
    std::printf("  open the month's range      %s\n", qPrintable(Duration(open)));
    std::printf("  scan with jumps of 60       %s  (%lld records read of %lld, %d cells marked, %lld pauses)\n",
                qPrintable(Duration(jumps)), static_cast<long long>(scan.recordsRead), static_cast<long long>(every),
                marked, static_cast<long long>(sink.pauses));
    std::printf("  the same, all 20 fields     %s\n", qPrintable(Duration(allFields)));
    std::printf("  read every record           %s\n", qPrintable(Duration(pass)));
}

void Measure(const QString& path)
{
    // The month combo is set to index 2, and the year combo to 2013 - 2010, so its index counts
    // from 2010.
    PelmoraAnalisiUtilizzo2& window = Form<PelmoraAnalisiUtilizzo2>();
    window.Show();
    window.DbPath = path;
    window.Cmb_mese->setCurrentIndex(2);
    window.Cmb_anno->setCurrentIndex(2013 - 2010);
    // Read before the first click, so the growth printed at the end covers the window scans and
    // the shell runs.
    const long before = PeakResidentKb();
    std::vector<double> analyse, grouped, counted;
    qsizetype listed = 0;
    QString quarters;
    // Within each repeat the window scan, the GROUP BY and the count run in turn; listed and
    // quarters keep the last repeat's answers.
    for (int i = 0; i < kRepeats; ++i) {
        analyse.push_back(Seconds([&] { window.Cmd_TrackMese->click(); }));
        const ShellRun byCell = TimeShellQuery(path, GroupByCellsSql());
        grouped.push_back(byCell.reportedSeconds);
        listed = AnswerLines(byCell);
        const ShellRun count = TimeShellQuery(path, CountQuartersSql());
        counted.push_back(count.reportedSeconds);
        // The first line of the count query's output is the count itself.
        quarters = count.output.section(u'\n', 0, 0);
    }
    // Read before Phases, so the phase timings add nothing to the peak that is reported.
    const long peak = PeakResidentKb();
    int green = 0;
    // Row 0 and column 0 are skipped; a cell counts only when it is exactly green.
    for (int row = 1; row < window.Grid1->rowCount(); ++row)
        for (int column = 1; column < window.Grid1->columnCount(); ++column)
            green += window.Grid1->CellColour(row, column) == QColor(0, 255, 0);
    std::printf("  %d green cells; the GROUP BY lists %lld, count(DISTINCT) counts %s\n", green,
                static_cast<long long>(listed), qPrintable(quarters));
    PrintBeside("month scan through the window", Median(analyse), "sqlite3 GROUP BY day, hour, quarter",
                Median(grouped));
    PrintBeside("month scan through the window", Median(analyse), "sqlite3 count(DISTINCT TimeDate / 900)",
                Median(counted));
    Phases(path);
    std::printf("Memory (peak resident, kB): %ld before the scans, %ld after them, growth %ld\n", before, peak,
                peak - before);
}

} // namespace

int main(int argc, char** argv)
{
    // At most one positional argument, the database, plus the --write flag.
    const BenchArguments arguments(argc, argv, kHelp, 1, {QStringLiteral("--write")});
    const bool writeOnly = arguments.Has(QStringLiteral("--write"));
    if (writeOnly && arguments.Text(0).isEmpty())
        arguments.Refuse(QStringLiteral("--write needs the database to write"));
    // Called before QApplication is constructed.
    DrawWindowsOffScreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!UseCopyOfShippedFiles(dir.filePath(QStringLiteral("app"))))
        return 1;
    if (writeOnly)
        return WriteMonth(arguments.Text(0));

    // Without an argument, the database goes into the temporary folder and is deleted with it.
    const QString path = arguments.Text(0, dir.filePath(QStringLiteral("month.mdb")));
    if (arguments.Text(0).isEmpty()) {
        // The child writes the database; its running time comes back in seconds, and an empty
        // result stops the benchmark.
        const std::optional<double> seconds = RunThisProgram({QStringLiteral("--write"), path});
        if (!seconds)
            return 1;
        std::printf("  in %.1f s\n", *seconds);
    }
    std::printf("Month scan of March 2013 in %s\n", qPrintable(path));
    Measure(path);
    FormWindow::DestroyAll();
    return 0;
}
