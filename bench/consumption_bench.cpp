/*
 * Measures the consumption analysis as a user drives it. A synthetic log database is written into
 * a temporary copy of the shipped files, opened in the analysis window through an open-file hook,
 * and analysed by clicking the window's button, with each click timed. Each click alternates with
 * an aggregate query over the same rows in the sqlite3 shell, and the medians are printed side by
 * side. Then the analysis's phases are timed directly on the log table, and its peak memory is
 * measured for each requested size.
 */
#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/consumption/period_analysis.h"
#include "analysis/consumption/record_span.h"
#include "bench/bench_app.h"
#include "bench/bench_support.h"

#include "core/store/log_table.h"
#include "core/ui/open_file_dialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Funzioni;

namespace {

constexpr char kHelp[] = R"(Usage: pelmo_consumption_bench [speed rows] [memory rows...]

The consumption analysis through its window beside one aggregate scan of the
same rows in the sqlite3 shell, and the memory of the analysis.
  speed: Analyse over every record of a database of the speed rows (default
  1,000,000): opening the range, the period labels, the analysis and the
  report file; beside ".timer on" and "SELECT count(*), sums, max ...
  BETWEEN" in sqlite3 <db>, its query time (target <= 1.5x) and its whole
  process. Each is the median of 5 runs, taken in turns, with the ratio. Then
  the medians of Analyse's phases: opening the range, the first and last
  record, the pass with its report.
  memory: the peak resident memory of Analyse on a database of each of the
  memory rows (default 100,000 and 9,000,000).
)";

constexpr int kRepeats = 5;
// Analyse may take at most half as long again as the shell's query.
constexpr double kTargetRatio = 1.5;
const DateTime kFirstRecord = *DateTime::FromParts(2013, 1, 1, 6, 0, 0);

// Trips of two hours, one record a second, with speeds, flows, a slowly
// emptying tank and rising counters, and a no-data marker now and then.
LogRecord SyntheticRecord(int64_t n)
{
    // One trip is 7200 records, two hours at one a second, so inTrip counts from 0 at each trip's
    // first record. The first 60 records of each trip get the low Dato3 and a zero Dato5.
    const int64_t inTrip = n % 7200;
    LogRecord r;
    r.TimeDate = r.TimeDateLH = kFirstRecord.AddSeconds(n);
    r.DatoPT = static_cast<int16_t>(inTrip);
    // Steps down by one every 600 records and wraps after 70 steps: n = 600 gives 89.25, and n =
    // 42,000 gives 90.25 again.
    r.Dato2 = static_cast<float>(90 - (n / 600) % 70) + 0.25f;
    r.Dato3 = static_cast<int16_t>(inTrip < 60 ? 700 : 1400 + n % 300);
    // n = 0 is a multiple of both 997 and 1009, so the very first record carries -1 in both Dato5
    // and Dato8.
    r.Dato5 = static_cast<int16_t>(n % 997 == 0 ? -1 : (inTrip < 60 ? 0 : 40 + n % 61));
    r.Dato8 = static_cast<int32_t>(n % 1009 == 0 ? -1 : 300 + n % 400);
    r.Dato10 = 125000 + static_cast<double>(n) / 50;
    r.Dato11 = 41000 + static_cast<double>(n) / 400;
    return r;
}

QString WriteDatabase(const QString& folder, int64_t rows)
{
    const QString path = folder + QStringLiteral("/DATA/bench_%1.mdb").arg(rows);
    bool opened = false;
    const double seconds = Seconds([&] {
        // The time covers opening, generating every record and closing. The inner braces end the
        // batch before CloseLogTable runs.
        if (!(opened = OpenNewLogDatabase(path)))
            return;
        {
            LogWriteBatch batch;
            for (int64_t n = 0; n < rows; ++n)
                AddLogRecord(SyntheticRecord(n));
        }
        CloseLogTable();
    });
    // An empty path tells the caller the database could not be created.
    if (!opened)
        return {};
    std::printf("  wrote %lld rows in %.1f s\n", static_cast<long long>(rows), seconds);
    return path;
}

// Chooses the database in the window, which presets the period to all of it.
PelmoraAnalisiConsumi& WindowOn(const QString& path)
{
    PelmoraAnalisiConsumi& window = Form<PelmoraAnalisiConsumi>();
    window.Show();
    // The hook answers any open-file request with this path, so the click opens it without a
    // dialog; the hook stays set after return.
    SetOpenFileHook([path](const OpenFileRequest&) { return path; });
    window.Cmd_ApriDati->click();
    return window;
}

double AnalyseSeconds(PelmoraAnalisiConsumi& window)
{
    return Seconds([&] { window.Cmd_Analizza2->click(); });
}

ShellRun ShellAggregate(const QString& path)
{
    // Both bounds span 400 days from the first record, the same range Phases opens. That covers
    // every record up to 34,560,000 rows at one a second, so the shell aggregates the same rows
    // the analysis sees.
    return TimeShellQuery(
        path, QStringLiteral("SELECT count(*), sum(DatoPT = 0), sum(Dato2), sum(Dato3 > 0), sum(Dato5), max(Dato5), "
                             "sum(Dato8), max(Dato10), max(Dato11), max(TimeDate) FROM Logs WHERE TimeDate BETWEEN "
                             "%1 AND %2;")
                  .arg(kFirstRecord.Seconds())
                  .arg(kFirstRecord.Seconds() + 400LL * 24 * 3600));
}

// Discards every report of AnalysePeriod, so the timed pass produces no output.
struct QuietSink : PeriodAnalysisSink {
    void AppendAnomaly(const QString&) override {}
    void AppendRefuel(const QString&) override {}
    void Pause(int) override {}
};

// Where the time of Analyse goes: opening the range (which lists its keys),
// the first and last record, and the pass with its report.
void Phases(const QString& path)
{
    std::vector<double> open, span, pass;
    // Each repeat opens the range, reads the span and analyses on the same LogsRecordset, then
    // closes it, so every repeat starts from a closed table.
    for (int i = 0; i < kRepeats; ++i) {
        open.push_back(Seconds([&] {
            OpenLogTableRange(path, kFirstRecord, kFirstRecord.AddSeconds(400LL * 24 * 3600), PeriodAnalysisFields());
        }));
        span.push_back(Seconds([&] { ReadRecordSpan(*LogsRecordset); }));
        pass.push_back(Seconds([&] {
            QuietSink sink;
            AnalysePeriod(*LogsRecordset, QStringLiteral("BENCH"), sink);
        }));
        CloseLogTable();
    }
    std::printf("  phases (medians): open range %s, span %s, analysis %s\n", qPrintable(Duration(Median(open))),
                qPrintable(Duration(Median(span))), qPrintable(Duration(Median(pass))));
}

void Speed(const QString& folder, int64_t rows)
{
    std::printf("Speed, %lld records\n", static_cast<long long>(rows));
    const QString path = WriteDatabase(folder, rows);
    PelmoraAnalisiConsumi& window = WindowOn(path);
    std::vector<double> analyse, shellQuery, shellProcess;
    // The analysis and the shell run in turns inside one loop, so a change in the machine's load
    // during the run falls on both series rather than on one.
    for (int i = 0; i < kRepeats; ++i) {
        analyse.push_back(AnalyseSeconds(window));
        const ShellRun shell = ShellAggregate(path);
        // TimeShellQuery has already exited when no time was reported, so every entry here is a
        // real query time.
        shellQuery.push_back(shell.reportedSeconds);
        shellProcess.push_back(shell.seconds);
    }
    std::printf("  (%s)\n", qPrintable(window.Llb_NumeroAccensioni->text()));
    // Only the query time is held to the target ratio; the whole-process time is printed beside it
    // without one.
    PrintBeside("Analyse through the window", Median(analyse), "sqlite3 shell, the query", Median(shellQuery),
                kTargetRatio);
    PrintBeside("Analyse through the window", Median(analyse), "sqlite3 shell, its whole process",
                Median(shellProcess));
    Phases(path);
    QFile::remove(path);
}

void Memory(const QString& folder, const std::vector<int64_t>& sizes)
{
    std::printf("Memory of Analyse (VmRSS before, VmHWM during, kB)\n");
    for (int64_t rows : sizes) {
        const QString path = WriteDatabase(folder, rows);
        PelmoraAnalisiConsumi& window = WindowOn(path);
        // The window has already opened the database, so before includes that. Resetting the peak
        // after the database was written keeps the write's memory out of peak, and growth is what
        // the analysis itself adds.
        const long before = ResidentKb();
        ResetPeakResident();
        const double seconds = AnalyseSeconds(window);
        const long peak = PeakResidentKb();
        std::printf("  %9lld records: before %ld, peak %ld, growth %ld  (%.2f s)\n", static_cast<long long>(rows),
                    before, peak, peak - before, seconds);
        QFile::remove(path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Parsed before QApplication exists, so --help and bad input exit before any window is made.
    // -1 takes any number of positionals: speed rows must be at least 1, and every memory size,
    // through Counts, at least 1 too.
    const BenchArguments arguments(argc, argv, kHelp, -1);
    const int64_t speedRows = arguments.Count(0, 1000000);
    const std::vector<int64_t> memoryRows = arguments.Counts(1, {100000, 9000000});
    DrawWindowsOffScreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Exits with 1 when the shipped files cannot be copied into the temporary folder.
    if (!UseCopyOfShippedFiles(dir.path()))
        return 1;

    Speed(dir.path(), speedRows);
    Memory(dir.path(), memoryRows);
    FormWindow::DestroyAll();
    return 0;
}
