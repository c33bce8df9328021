/*
 * Times the import code against plain tools in two modes, both using a temporary copy of the
 * shipped files and a message hook that prints every non-information message and answers Ok. By
 * default it generates one logger CSV and a quarter-size one, records the peak memory of importing
 * each, then alternates five timed RunImport calls with five runs of the sqlite3 shell's .import
 * of the same file and prints the medians side by side. With --files it writes folders of one-line
 * files, imports them through the import window by a simulated click on Cmd_Import, and alternates
 * each import with a plain copy-and-remove of a fresh set of the same files. It then compares the
 * per-file import cost at each count with the first count. Any step that cannot produce its data
 * ends the program with status 1 rather than printing a partial figure.
 */
#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "import/import_run.h"
#include "import/pelmoravin_import.h"
#include "tools/loggergen/logger_files.h"

#include "core/message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// main hands this to BenchArguments with --files as the only flag and refuses more than one
// positional itself outside --files mode.
constexpr char kHelp[] = R"(Usage: pelmo_import_bench [lines]
       pelmo_import_bench --files [count...]

The import run beside the sqlite3 shell on the same logger file: import the
generated lines (default 1,000,000) into a new log database, with the report
and the counts, vs the shell's ".import --csv" of the file into a table of the
file's column count (the whole shell process). Each is the median of 5 runs,
taken in turns, with the ratio (target <= 1.0). Before them, the peak memory
of the import for a quarter of the lines and for all of them.

--files: many one-line logger files imported through the import window, as the
user does it: a click on Cmd_Import with the folder of count files listed
(default 300, 3,000 and 10,000), timed from the click to the closed summary
(the move into the archive folder, the import run, the lists), beside a move
of the same files with Qt (QFile::copy, which syncs each copy's data to disk,
then QFile::remove, one by one). For each count the median of 5 runs per file,
taken in turns, with the ratio; then the cost per file at each count beside
the first (target <= 1.3) and the total at 10,000 files (target < 15 s).
)";

// Runs per median in both modes, each run taken in turn with its peer.
constexpr int kRepeats = 5;
// The import's time may be at most the shell's.
constexpr double kTargetRatio = 1.0;
// The logger's lines end with a comma: date, time, 16 values and an empty field.
constexpr int kCsvColumns = 19;

// One logger file of at least the given number of lines (whole trips of
// realistic data, cut after a data line); its line count.
int64_t WriteLoggerFile(const QString& folder, const QString& name, int64_t lines)
{
    LoggerOptions options;
    // Days grow with the lines wanted: 1,000,000 lines ask for 35 days, 250,000 for 10.
    options.days = static_cast<int>(lines / 30000) + 2;
    LoggerFileOptions files;
    files.folder = folder + QStringLiteral("/gen");
    // Not one file per day, so files are cut at maxLinesPerFile lines.
    files.onePerDay = false;
    files.maxLinesPerFile = lines;
    QDir().mkpath(files.folder);
    // Generated into a gen subfolder so only the first file is kept, under the given name; the
    // rest go with the folder.
    const auto paths = WriteLoggerFiles(options, files);
    // Any failure ends the program with 1, since nothing can be measured without the file.
    if (!paths || paths->isEmpty() || !QFile::rename(paths->first(), folder + u'/' + name)) {
        std::fprintf(stderr, "cannot write the logger file\n");
        std::exit(1);
    }
    QDir(files.folder).removeRecursively();
    // Counts newline bytes in the file as written; main prints this count and divides it by the
    // import time for the throughput.
    std::ifstream in((folder + u'/' + name).toStdString(), std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

// No member is overridden, so the run gets ImportProgress's own behaviour for every report.
struct NoProgress : ImportProgress {};

ImportTotals Import(const QString& dataFolder, const QString& archive, const QString& name)
{
    // The run's database is deleted first so every import writes a new one rather than adding to
    // the previous run's records.
    QFile::remove(dataFolder + QStringLiteral("BENCH_ 2013.mdb"));
    // One file, its name in the file system's encoding; the other members are zero, now and empty
    // as given.
    ImportJob job{dataFolder, QStringLiteral("BENCH_ 2013"), archive, {FileName(QFile::encodeName(name))}, 0,
                  DateTime::Now(), {}, {}};
    NoProgress progress;
    const ImportResult result = RunImport(job, progress);
    // An import that does not complete ends the program, so no time is taken from a partial run.
    if (!result.completed) {
        std::fprintf(stderr, "the import stopped\n");
        std::exit(1);
    }
    return result.totals;
}

// The whole shell process: its start is part of what an import costs.
double ShellImportSeconds(const QString& folder, const QString& csv)
{
    // Removed first because the script's CREATE TABLE would fail on the table a previous run left.
    const QString db = folder + QStringLiteral("/shell.db");
    QFile::remove(db);
    QString columns;
    // Builds "c0, c1, ..., c18", one column per field of a line.
    for (int i = 0; i < kCsvColumns; ++i)
        columns += (i ? QStringLiteral(", c") : QStringLiteral("c")) + QString::number(i);
    const ShellRun run =
        RunSqliteShell(db, QStringLiteral("CREATE TABLE t (%1);\n.import --csv '%2' t\n").arg(columns, csv));
    if (!run.ok) {
        std::fprintf(stderr, "the sqlite3 shell failed: %s\n", qPrintable(run.errors));
        std::exit(1);
    }
    // The shell's whole run, its start included.
    return run.seconds;
}

// ---- Many small files through the import window

const QString kPlate = QStringLiteral("BENCH");
// Per file, the most files may cost at most this much more than the fewest.
constexpr double kFlatTargetRatio = 1.3;
// Also the count whose total ManyFiles compares with kTargetFilesSeconds; if it is not among the
// counts, that line is not printed.
constexpr int64_t kTargetFiles = 10000;
constexpr double kTargetFilesSeconds = 15;

// count logger files of one data line each, a second apart.
void WriteOneLineFiles(const QString& folder, int64_t count)
{
    QDir().mkpath(folder);
    // The first file's time; file i is i seconds later.
    const DateTime first = *DateTime::FromParts(2013, 6, 17, 6, 0, 0);
    for (int64_t i = 0; i < count; ++i) {
        // L000000.csv, L000001.csv and so on, padded to six digits so name order is also time
        // order.
        QFile file(folder + QStringLiteral("/L%1.csv").arg(i, 6, 10, QChar(u'0')));
        // DateTimeText's space becomes a comma, giving separate date and time fields, then three
        // values and a trailing comma, ended with CR LF.
        const QByteArray line =
            (DateTimeText(first.AddSeconds(i)).replace(u' ', u',') + QStringLiteral(",1,2,3,\r\n")).toLatin1();
        if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
    }
}

// A click on Cmd_Import of a fresh window listing the folder; the data folder
// is emptied afterwards for the next run.
double ImportThroughWindow(const QString& appFolder, const QString& key, int64_t count)
{
    PelmoravinImport& window = Form<PelmoravinImport>();
    window.Show();
    // The window lists key, where WriteOneLineFiles put the files.
    window.Dir->SetPath(key);
    window.Cmb_Targa->setEditText(kPlate);
    // Only the click is timed, not the setup above or the cleanup below.
    const double seconds = Seconds([&] { QTest::mouseClick(window.Cmd_Import, Qt::LeftButton); });
    // The list must show every file and key must hold none, so a partial import cannot pass for a
    // fast one.
    if (window.Lst_File->count() != count || !QDir(key).isEmpty(QDir::Files)) {
        std::fprintf(stderr, "the import did not take every file\n");
        std::exit(1);
    }
    window.Unload();
    // Emptied so the next run starts without the database and archived files this one left.
    const QString data = appFolder + QStringLiteral("/DATA");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    return seconds;
}

// The same files moved by Qt's own copy, which syncs each copy's data to disk,
// and deleted, one by one.
double PlainMoveSeconds(const QString& from, const QString& to)
{
    // Listed before timing, so only the copies and removes count.
    const QStringList names = QDir(from).entryList(QDir::Files, QDir::Name);
    QDir().mkpath(to);
    const double seconds = Seconds([&] {
        for (const QString& name : names) {
            if (!QFile::copy(from + u'/' + name, to + u'/' + name) || !QFile::remove(from + u'/' + name)) {
                std::fprintf(stderr, "the plain move of %s failed\n", qPrintable(name));
                std::exit(1);
            }
        }
    });
    // The moved copies are deleted outside the timing so the next run starts from an empty folder.
    QDir(to).removeRecursively();
    return seconds;
}

int ManyFiles(const BenchArguments& arguments, int argc, char** argv)
{
    // Counts from the positionals, by default 300, 3,000 and kTargetFiles.
    const std::vector<int64_t> counts = arguments.Counts(0, {300, 3000, kTargetFiles});
    DrawWindowsOffScreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!UseCopyOfShippedFiles(dir.path()))
        return 1;
    // Non-information messages go to stderr and every message is answered Ok, so no dialog waits
    // for a click.
    SetMessageHook([](const MessageRequest& request) {
        if (request.icon != MsgIcon::Information)
            std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return MsgResult::Ok;
    });
    const QString key = dir.filePath(QStringLiteral("key"));

    // The median per-file import time for each count, in the order of counts, so perFile[0] is the
    // baseline.
    std::vector<double> perFile;
    // -1 marks that kTargetFiles was not among the counts.
    double targetTotal = -1;
    for (const int64_t count : counts) {
        std::vector<double> ours;
        std::vector<double> peer;
        std::vector<double> totals;
        for (int r = 0; r < kRepeats; ++r) {
            // The files are written again before each import and each move, because both leave key
            // empty.
            WriteOneLineFiles(key, count);
            totals.push_back(ImportThroughWindow(dir.path(), key, count));
            // Per file: a total of 3 s over 3,000 files is 1 ms.
            ours.push_back(totals.back() / static_cast<double>(count));
            WriteOneLineFiles(key, count);
            peer.push_back(PlainMoveSeconds(key, dir.filePath(QStringLiteral("moved"))) / static_cast<double>(count));
        }
        std::printf("%lld one-line files, total %s\n", static_cast<long long>(count),
                    qPrintable(Duration(Median(totals))));
        PrintBeside("  import through the window, per file", Median(ours), "QFile::copy and remove, per file",
                    Median(peer));
        perFile.push_back(Median(ours));
        if (count == kTargetFiles)
            targetTotal = Median(totals);
    }
    for (std::size_t i = 1; i < counts.size(); ++i) {
        // Each count's per-file median over the first count's: 1.2 means a file costs 20% more
        // among this many.
        std::printf("per file, %lld files cost %.2fx what %lld do (target <= %.1f)\n",
                    static_cast<long long>(counts[i]), perFile[i] / perFile[0], static_cast<long long>(counts[0]),
                    kFlatTargetRatio);
    }
    if (targetTotal >= 0)
        std::printf("%lld files in %.1f s (target < %.0f s)\n", static_cast<long long>(kTargetFiles), targetTotal,
                    kTargetFilesSeconds);
    FormWindow::DestroyAll();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchArguments arguments(argc, argv, kHelp, -1, {QStringLiteral("--files")});
    // Handled before the positional check because --files takes several counts.
    if (arguments.Has(QStringLiteral("--files")))
        return ManyFiles(arguments, argc, argv);
    if (arguments.Positionals() > 1)
        arguments.Refuse(QStringLiteral("too many arguments"));
    // At least 4 lines, so the quarter file asks for at least one.
    const int64_t lines = arguments.Count(0, 1'000'000, 4);
    // A QCoreApplication, as this mode opens no window.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString appFolder = dir.filePath(QStringLiteral("app"));
    if (!UseCopyOfShippedFiles(appFolder))
        return 1;
    // The logger files are written to the archive folder and imported from there.
    QDir().mkpath(appFolder + QStringLiteral("/DATA/archive"));
    SetMessageHook([](const MessageRequest& request) {
        if (request.icon != MsgIcon::Information)
            std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return MsgResult::Ok;
    });
    const QString dataFolder = appFolder + QStringLiteral("/DATA/");
    const QString archive = dataFolder + QStringLiteral("archive");

    const int64_t bigLines = WriteLoggerFile(archive, QStringLiteral("big.csv"), lines);
    const int64_t smallLines = WriteLoggerFile(archive, QStringLiteral("small.csv"), lines / 4);
    const qint64 bytes = QFileInfo(archive + QStringLiteral("/big.csv")).size();
    std::printf("logger file: %lld lines, %.1f MB\n", static_cast<long long>(bigLines), bytes / 1e6);

    // Memory first, before the timed runs have grown any cache.
    const long base = ResidentKb();
    // Reset before each import, so each peak belongs to that import alone, measured above base.
    ResetPeakResident();
    Import(dataFolder, archive, QStringLiteral("small.csv"));
    const long smallPeak = PeakResidentKb() - base;
    ResetPeakResident();
    Import(dataFolder, archive, QStringLiteral("big.csv"));
    const long bigPeak = PeakResidentKb() - base;
    std::printf("peak memory above the start (%ld kB): %ld kB for %lld lines, %ld kB for %lld lines\n", base,
                smallPeak, static_cast<long long>(smallLines), bigPeak, static_cast<long long>(bigLines));

    std::vector<double> ours;
    std::vector<double> shell;
    ImportTotals totals;
    // Our import and the shell alternate in each repeat, so a slow spell of the machine falls on
    // both.
    for (int r = 0; r < kRepeats; ++r) {
        // totals keeps the last run's counts for the line printed below.
        ours.push_back(Seconds([&] { totals = Import(dataFolder, archive, QStringLiteral("big.csv")); }));
        shell.push_back(ShellImportSeconds(dir.path(), archive + QStringLiteral("/big.csv")));
    }
    const double medianOurs = Median(ours);
    std::printf("import of %lld records, %.0f lines reported, %d trips\n", static_cast<long long>(totals.records),
                totals.errorLines, totals.trips);
    PrintBeside("import run", medianOurs, "sqlite3 .import --csv", Median(shell), kTargetRatio);
    // Lines per second: the file's newline count over the median import time.
    std::printf("  throughput %.0f lines/s\n", static_cast<double>(bigLines) / medianOurs);
    return 0;
}
