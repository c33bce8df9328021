// The usage chart's month scan over a month of one-second records, beside
// one query in the sqlite3 shell that finds the same quarter-hours, and the
// memory of the scan.
//   speed: Analyse in the window (open the month's range, clear the chart,
//   scan and paint, close), best of five; its phases: opening the range (which
//   lists its keys), the scan alone, and a pass that reads every record's
//   TimeDate, the cost the jumps of 60 avoid; against
//   ".timer on" and "SELECT count(DISTINCT TimeDate / 900) ... BETWEEN".
//   counts: records read, cells painted, pauses for the event loop.
//   memory: the process's peak resident memory before and after the scans.
// Usage: pelmo_usage_bench [database]
//   default: a fresh database with every second of March 2013 (2,678,400
//   records) and the last and first hour of the months around it.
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

const DateTime kMonthStart = *DateTime::FromParts(2013, 3, 1);
const DateTime kMonthEnd = *DateTime::FromParts(2013, 3, 31, 23, 59, 59);

// Run in a child process, so the writing leaves no trace in the peak memory
// of the scans.
int WriteMonth(const QString& path)
{
    if (!OpenNewLogDatabase(path))
        return 1;
    int64_t rows = 0;
    {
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

struct QuietSink : MonthScanSink {
    void NewCell(int, int, int) override {}
    void Pause() override { ++pauses; }
    int64_t pauses = 0;
};

BestShellQuery ShellQuery(const QString& path)
{
    return BestOfShellQuery(
        path, QStringLiteral("SELECT count(DISTINCT TimeDate / 900) FROM Logs WHERE TimeDate BETWEEN %1 AND %2;")
                  .arg(kMonthStart.Seconds())
                  .arg(kMonthEnd.Seconds()));
}

void Phases(const QString& path)
{
    const double open = BestSeconds([&] {
        OpenLogTableRange(path, kMonthStart, kMonthEnd, MonthScanFields());
        CloseLogTable();
    });
    OpenLogTableRange(path, kMonthStart, kMonthEnd, MonthScanFields());
    MonthScan scan;
    QuietSink sink;
    const double jumps = BestSeconds([&] {
        sink = {};
        LogsRecordset->MoveFirst();
        scan = AnalisiTrackmese2(*LogsRecordset, sink);
    });
    int64_t every = 0;
    const double pass = BestSeconds([&] {
        every = 0;
        for (LogsRecordset->MoveFirst(); !LogsRecordset->Eof(); LogsRecordset->MoveNext())
            every += LogsRecordset->FieldInt(kTimeDate) != 0;
    });
    CloseLogTable();
    OpenLogTableRange(path, kMonthStart, kMonthEnd);
    QuietSink ignored;
    const double allFields = BestSeconds([&] {
        LogsRecordset->MoveFirst();
        AnalisiTrackmese2(*LogsRecordset, ignored);
    });
    CloseLogTable();

    int marked = 0;
    for (const auto& day : scan.cells)
        for (const auto& hour : day)
            marked += static_cast<int>(std::count(hour.begin(), hour.end(), true));
    std::printf("  open the month's range      %.3f s\n", open);
    std::printf("  scan with jumps of 60       %.3f s  (%lld records read of %lld, %d cells marked, %lld pauses)\n",
                jumps, static_cast<long long>(scan.recordsRead), static_cast<long long>(every), marked,
                static_cast<long long>(sink.pauses));
    std::printf("  the same, all 20 fields     %.3f s\n", allFields);
    std::printf("  read every record           %.3f s\n", pass);
}

void Measure(const QString& path)
{
    PelmoraAnalisiUtilizzo2& window = Form<PelmoraAnalisiUtilizzo2>();
    window.Show();
    window.DbPath = path;
    window.Cmb_mese->setCurrentIndex(2);
    window.Cmb_anno->setCurrentIndex(2013 - 2010);
    const long before = PeakResidentKb();
    const double analyse = BestSeconds([&] { window.Cmd_TrackMese->click(); });
    const long peak = PeakResidentKb();
    const auto [shell, answer] = ShellQuery(path);
    int green = 0;
    for (int row = 1; row < window.Grid1->rowCount(); ++row)
        for (int column = 1; column < window.Grid1->columnCount(); ++column)
            green += window.Grid1->CellColour(row, column) == QColor(0, 255, 0);
    std::printf("  Analyse (window path)       %.3f s  (%d green cells)\n", analyse, green);
    std::printf("  sqlite3 shell, query        %.3f s  (%s quarter-hours)\n", shell, qPrintable(answer));
    std::printf("  ratio to the query          %.2fx\n", analyse / shell);
    Phases(path);
    std::printf("Memory (peak resident, kB): %ld before the scans, %ld after them, growth %ld\n", before, peak,
                peak - before);
}

} // namespace

int main(int argc, char** argv)
{
    DrawWindowsOffScreen();
    QApplication app(argc, argv);
    UseApplicationFolder(QStringLiteral(PELMO_APP_DIR));
    if (argc == 3 && QByteArray(argv[1]) == "--write")
        return WriteMonth(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("month.mdb"));
    if (argc <= 1) {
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
