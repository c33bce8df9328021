#include "bench/bench_support.h"
#include "import/import_run.h"
#include "tools/loggergen/logger_files.h"

#include "core/app_folder.h"
#include "core/message_box.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr char kHelp[] = R"(Usage: pelmo_import_bench [lines]

The import run beside the sqlite3 shell on the same logger file: import the
generated lines (default 1,000,000) into a new log database, with the report
and the counts, vs the shell's ".import --csv" of the file into a table of the
file's column count (the whole shell process). Each is the median of 5 runs,
taken in turns, with the ratio (target <= 1.0). Before them, the peak memory
of the import for a quarter of the lines and for all of them.
)";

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
    options.days = static_cast<int>(lines / 30000) + 2;
    LoggerFileOptions files;
    files.folder = folder + QStringLiteral("/gen");
    files.onePerDay = false;
    files.maxLinesPerFile = lines;
    QDir().mkpath(files.folder);
    const auto paths = WriteLoggerFiles(options, files);
    if (!paths || paths->isEmpty() || !QFile::rename(paths->first(), folder + u'/' + name)) {
        std::fprintf(stderr, "cannot write the logger file\n");
        std::exit(1);
    }
    QDir(files.folder).removeRecursively();
    std::ifstream in((folder + u'/' + name).toStdString(), std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

struct NoProgress : ImportProgress {};

ImportTotals Import(const QString& dataFolder, const QString& archive, const QString& name)
{
    QFile::remove(dataFolder + QStringLiteral("BENCH_ 2013.mdb"));
    ImportJob job{dataFolder, QStringLiteral("BENCH_ 2013"), archive, {name}, 0, DateTime::Now(), {}};
    NoProgress progress;
    const ImportResult result = RunImport(job, progress);
    if (!result.completed) {
        std::fprintf(stderr, "the import stopped\n");
        std::exit(1);
    }
    return result.totals;
}

// The whole shell process: its start is part of what an import costs.
double ShellImportSeconds(const QString& folder, const QString& csv)
{
    const QString db = folder + QStringLiteral("/shell.db");
    QFile::remove(db);
    QString columns;
    for (int i = 0; i < kCsvColumns; ++i)
        columns += (i ? QStringLiteral(", c") : QStringLiteral("c")) + QString::number(i);
    const ShellRun run =
        RunSqliteShell(db, QStringLiteral("CREATE TABLE t (%1);\n.import --csv '%2' t\n").arg(columns, csv));
    if (!run.ok) {
        std::fprintf(stderr, "the sqlite3 shell failed: %s\n", qPrintable(run.errors));
        std::exit(1);
    }
    return run.seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchArguments arguments(argc, argv, kHelp, 1);
    const int64_t lines = arguments.Count(0, 1'000'000, 4);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString appFolder = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(appFolder + QStringLiteral("/DB"));
    QDir().mkpath(appFolder + QStringLiteral("/DATA/archive"));
    QFile::copy(QStringLiteral(PELMO_SHIPPED_DIR "/DB/proto97.mdb"), appFolder + QStringLiteral("/DB/proto97.mdb"));
    QFile::copy(QStringLiteral(PELMO_SHIPPED_DIR "/IT.lan"), appFolder + QStringLiteral("/IT.lan"));
    SetApplicationFolder(appFolder);
    Funzioni::InitDefaults();
    Funzioni::CodiceLingua = QStringLiteral("IT");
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
    for (int r = 0; r < kRepeats; ++r) {
        ours.push_back(Seconds([&] { totals = Import(dataFolder, archive, QStringLiteral("big.csv")); }));
        shell.push_back(ShellImportSeconds(dir.path(), archive + QStringLiteral("/big.csv")));
    }
    const double medianOurs = Median(ours);
    std::printf("import of %lld records, %.0f lines reported, %d trips\n", static_cast<long long>(totals.records),
                totals.errorLines, totals.trips);
    PrintBeside("import run", medianOurs, "sqlite3 .import --csv", Median(shell), kTargetRatio);
    std::printf("  throughput %.0f lines/s\n", static_cast<double>(bigLines) / medianOurs);
    return 0;
}
