// The graph viewer near the read limit, each figure the median of several runs
// beside its peer's median from the same run.
#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "graph/crt_screen.h"
#include "graph/graph_drawing.h"
#include "graph/graph_loader.h"
#include "graph/graph_pictures.h"
#include "graph/pelmora_graph.h"

#include "core/app_folder.h"
#include "core/conversions.h"
#include "core/store/log_record.h"
#include "core/store/log_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>

using namespace Funzioni;

namespace {

// main hands this text to BenchArguments with at most three positionals and the flags it collects,
// so an option added here must also be read there.
constexpr char kHelp[] = R"(Usage: pelmo_graph_bench [database [rows [runs]]] [--spacings]

The graph viewer on a large log database; every figure is the median of the
runs, beside its peer's median from the same run, with the ratio.
  block load: the loader alone on an open table, beside a plain sqlite3_step
    loop over the same 14,399 rows and five fields (one prepared SELECT over
    their key range); Carica4hGrafico (open, load, close) beside opening the
    file, the same loop and closing it; the jump (open, find, load, redraw).
  drawing: one curve of 720, 2,877 and 7,191 points swinging over the full
    height at every point, beside a recorded-like one; the full redraw at
    zoom 1 and 10 with four channels of such worst-case data, beside the
    loaded (realistic) data.
  replay: one tick inside a block beside a full redraw; one tick that flips
    to the next block beside a block load plus a full redraw, on the
    database's data and on a small database of random values.
  spacings (with --spacings): a block load after the first, Carica4hGrafico
    on the middle block, on databases of as many records two seconds apart
    and 1 to 5 seconds apart at random, each beside the same load on the
    database; and the first such load on each, which lists its keys.
  memory: the peak resident memory before and after.

  database  the database to read; when no file is there, the records are
            written to it first, so later runs can reuse it (default: a
            fresh one in a temporary folder)
  rows      records of a database written (default 9,000,000; at least
            30,000): one a second, a minute's gap every 10,000 records
  runs      runs per median (default 9, at least 5)
  --spacings  adds the spacings; their databases are written beside the
            database, "-2s" and "-irregular" added to its name before
            ".mdb", unless they are there from an earlier run
)";

// The default for the second positional, the records a written database gets.
constexpr int64_t kDefaultRows = 9'000'000;
// The least rows accepted: Count's floor for rows written, the size of the random database, and
// the count under which main refuses a given database.
constexpr int64_t kMinRows = 30'000;
// RecordTime adds 60 s once per this many records, so at one a second record 10,000 lies 10,060 s
// after kFirst.
constexpr int64_t kGapEvery = 10'000;
// The time of record 0 in every database written here; the jump in MeasureLoads derives its target
// from it through RecordTime.
const DateTime kFirst = *DateTime::FromParts(2013, 1, 1);

// main replaces it from the third positional (at least 5) before any Med runs, so every median
// uses the same count.
int g_runs = 9;

// What the figures should come to: a block load within 1.3 times the plain
// loop, a redraw within 8 ms, a flip within 1.2 times the load and redraw it
// is made of.
constexpr double kLoadTarget = 1.3;
// In seconds; it is only printed as the target line in MeasureDrawing, not handed to PrintBeside
// as a ratio.
constexpr double kRedrawTarget = 0.008;
// Compared with the flip's time over the sum of the next block's load and its redraw.
constexpr double kFlipTarget = 1.2;
// A block load on records that are not one a second within 1.5 times the
// same load on records that are.
constexpr double kSpacingTarget = 1.5;

// A figure with no peer, in the column of those that have one.
void PrintAlone(const char* what, double seconds)
{
    // Duration formats the seconds; the label is left-aligned in 40 columns.
    std::printf("  %-40s median %10s\n", what, qPrintable(Duration(seconds)));
}

// Reads g_runs at call time, so it follows main's setting.
double Med(const std::function<void()>& work) { return MedianSeconds(work, g_runs); }

// How far apart the records of a database written are: step seconds apart,
// and with jitter 0 to 2 seconds more at random, so 1 to 5 seconds apart
// for a step of 3.
struct Spacing {
    const char* flag;   // of the child that writes such a database
    const char* suffix; // of its file name, beside the database
    // The words used in the printed lines, after "Wrote ... records" and "records".
    const char* what;
    // Seconds between neighbouring records before jitter, the multiplier of i in RecordTime.
    int64_t step;
    // When set, RecordTime adds 0 to 2 s per record from a scramble of i.
    bool jitter;
};
// The spacing of the main database and the random one; its empty flag makes WriteInChild pass no
// spacing flag, so the child writes one a second too.
constexpr Spacing kOneSecond{"", "", "one a second", 1, false};
// Each flag here is added to main's accepted flags and picked in --write mode; each suffix names
// the file SpacedPath builds.
constexpr std::array<Spacing, 2> kOtherSpacings = {{
    {"--two-seconds", "-2s", "two seconds apart", 2, false},
    {"--irregular", "-irregular", "1 to 5 s apart at random", 3, true},
}};

// The time of record i: records spaced so, a minute's gap every 10,000.
DateTime RecordTime(int64_t i, const Spacing& spacing = kOneSecond)
{
    // Multiplying by the odd constant and keeping the high 32 bits spreads neighbouring i apart,
    // so the jitter is the same for a given i on every run yet varies between records, with no
    // random state.
    const uint64_t scrambled = (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15u) >> 32;
    // With step 3 the gap between neighbours is 3 plus a jitter difference of -2 to 2, so it never
    // reaches 0 and records stay strictly in time order.
    const int64_t jitter = spacing.jitter ? static_cast<int64_t>(scrambled % 3) : 0;
    // Integer division adds the minute once per 10,000 records: record 25,000 at one a second
    // lands 25,000 + 2 * 60 = 25,120 s after kFirst.
    return kFirst.AddSeconds(i * spacing.step + jitter + i / kGapEvery * 60);
}

using RecordValues = std::function<void(int64_t, LogRecord&)>;

// A recorded-like drive: levels, engine and road speed that move a little
// from one second to the next, with a missing speed now and then.
void RecordedValues(int64_t i, LogRecord& r)
{
    // (i % 600) / 10.0 climbs from 40 to 99.9 in steps of 0.1 and drops back every 600 records.
    r.Dato2 = static_cast<float>(40 + i % 600 / 10.0);
    // 800 to 2,499, starting over every 1,700 records.
    r.Dato3 = static_cast<int16_t>(800 + i % 1700);
    // -1 on every 97th record, record 0 included, otherwise 0 to 89.
    r.Dato5 = static_cast<int16_t>(i % 97 == 0 ? -1 : i % 90);
    // -1 on every 50th record, otherwise 150 to 349.
    r.Dato14 = static_cast<int16_t>(i % 50 == 0 ? -1 : 150 + i % 200);
}

// Every field anywhere in its channel's default view at every second.
void RandomValues(int64_t i, LogRecord& r)
{
    // Fixed seed and a static engine: the values repeat from one run of the program to the next,
    // but a second database written in the same process would continue the sequence rather than
    // restart it.
    static std::mt19937 random(13);
    (void)i;
    // The bounds are those of SwingingSamples' ends in the same order, apart from the last low end
    // of 1 rather than 0.
    r.Dato2 = static_cast<float>(std::uniform_real_distribution<>(0, 100)(random));
    r.Dato3 = static_cast<int16_t>(std::uniform_int_distribution<>(400, 3600)(random));
    r.Dato5 = static_cast<int16_t>(std::uniform_int_distribution<>(0, 100)(random));
    r.Dato14 = static_cast<int16_t>(std::uniform_int_distribution<>(1, 800)(random));
}

bool WriteDatabase(const QString& path, int64_t rows, const RecordValues& values,
                   const Spacing& spacing = kOneSecond)
{
    // Fails before writing any record; main then exits with 1.
    if (!OpenNewLogDatabase(path))
        return false;
    {
        // The inner braces end the batch's life before CloseLogTable, so it is done with while the
        // table is still open.
        LogWriteBatch batch;
        for (int64_t i = 0; i < rows; ++i) {
            // A fresh record each pass, so any field the values function leaves alone keeps its
            // default.
            LogRecord r;
            r.TimeDate = r.TimeDateLH = RecordTime(i, spacing);
            values(i, r);
            AddLogRecord(r);
        }
    }
    CloseLogTable();
    return true;
}

// The key range of the block that starts at a 0-based row: what the peer's
// SELECT reads.
std::optional<KeyRange> BlockKeys(const QString& path, int64_t startRow)
{
    // nullopt when the file cannot be opened and, below, when startRow lies past the last row.
    if (!OpenLogTable(path))
        return std::nullopt;
    Recordset& logs = *LogsRecordset;
    std::optional<KeyRange> keys;
    logs.Move(startRow);
    if (!logs.Eof()) {
        const int64_t first = logs.FieldInt(kTimeDate);
        // Moves on by the block's rows, capped at kBlockSampleLimit and at the rows left, less the
        // row already current, to reach the block's last row: with 100 rows left and a larger
        // limit it moves 99 on.
        logs.Move(std::min<int64_t>(kBlockSampleLimit, logs.RecordCount() - startRow) - 1);
        // The first and last TimeDate of the block become the inclusive bounds of StepLoop's
        // BETWEEN.
        keys = KeyRange{first, logs.FieldInt(kTimeDate)};
    }
    // Closed again, so each caller opens the table itself for its own timed work.
    CloseLogTable();
    return keys;
}

// The peer of a block load: one prepared SELECT of the loader's five fields
// over the block's keys, stepped to its end. The sum keeps the reads.
double StepLoop(sqlite3* db, KeyRange keys)
{
    sqlite3_stmt* stmt = nullptr;
    // Prepared inside every timed call, so preparing is part of the peer's figure.
    sqlite3_prepare_v2(db,
                       "SELECT TimeDate, Dato2, Dato3, Dato5, Dato14 FROM Logs WHERE TimeDate BETWEEN ?1 AND ?2 "
                       "ORDER BY TimeDate",
                       -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, keys.first);
    sqlite3_bind_int64(stmt, 2, keys.last);
    double sum = 0;
    // Any result other than SQLITE_ROW ends the loop; the sum goes unused by the callers and
    // serves only to make each column be read.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sum += static_cast<double>(sqlite3_column_int64(stmt, 0)) + sqlite3_column_double(stmt, 1)
               + sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3) + sqlite3_column_double(stmt, 4);
    sqlite3_finalize(stmt);
    return sum;
}

sqlite3* OpenPlain(const QString& path)
{
    sqlite3* db = nullptr;
    // READWRITE without CREATE: a missing file is not created by this open.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

void MeasureLoads(const QString& path, int64_t rows, PelmoraGraph& window)
{
    std::printf("Block load\n");
    // Open and close alone, printed without a peer, to read beside the Carica4hGrafico figure that
    // includes them.
    const double open = Med([&] {
        OpenLogTable(path);
        CloseLogTable();
    });
    PrintAlone("open and close the whole table", open);

    // Rounds half the rows down to a block boundary: 9,000,000 rows give the largest multiple of
    // kBlockRows not above 4,500,000.
    const int64_t middle = rows / 2 / kBlockRows * kBlockRows;
    const std::optional<KeyRange> keys = BlockKeys(path, middle);
    if (!keys) {
        std::printf("  no block at row %lld\n", static_cast<long long>(middle));
        return;
    }
    // Held on the heap rather than on the stack, like the copies in MeasureDrawing.
    auto samples = std::make_unique<GraphSamples>();
    // The plain connection and the table stay open across both medians, so neither the loader nor
    // the loop figure includes opening.
    sqlite3* db = OpenPlain(path);
    OpenLogTable(path);
    // The loader starts at the first row of the block whose keys BlockKeys took, so both sides
    // read the same block.
    const double loader = Med([&] { LoadGraphSamples(*LogsRecordset, static_cast<double>(middle), *samples); });
    const double loop = Med([&] { StepLoop(db, *keys); });
    CloseLogTable();
    sqlite3_close(db);
    PrintBeside("loader alone, the middle block", loader, "sqlite3_step loop, same rows", loop, kLoadTarget);

    // The file the window loads from, set again before each load in MeasureReplay and
    // MeasureSpacings.
    window.CmdOpenDBGraph = path;
    const double block = Med([&] { window.Carica4hGrafico(static_cast<double>(middle)); });
    // The peer opens and closes its own connection inside each run, matching the open and close in
    // the figure beside it.
    const double plain = Med([&] {
        sqlite3* each = OpenPlain(path);
        StepLoop(each, *keys);
        sqlite3_close(each);
    });
    PrintBeside("Carica4hGrafico: open, load, close", block, "open, step loop, close", plain, kLoadTarget);

    // A time 123 records past the block's start, less its seconds, since the form takes only hour
    // and minute; it is worked out at one a second, the spacing of the databases main writes.
    const DateTime target = RecordTime(middle + 123);
    const DateTime minute = target.AddSeconds(-target.Second());
    window.Txt_DisplayStartH->setText(PlainNumberText(minute.Hour()));
    window.Txt_DisplayStartMin->setText(PlainNumberText(minute.Minute()));
    window.DTP_DisplayStartDate->setDate(QDate(minute.Year(), minute.Month(), minute.Day()));
    // Each run makes the same jump from the fields set above.
    const double jump = Med([&] { window.Cmd_carica_Click(); });
    PrintAlone("jump: open, find, load, redraw", jump);
}

// Each channel's samples swinging between the bottom and the top of the
// screen under its default view, from one sample to the next.
void SwingingSamples(GraphSamples& samples)
{
    // Per channel a bottom and a top value; even samples take the first and odd ones the second,
    // so every step spans the whole range.
    const std::array<std::array<int16_t, 2>, kChannelCount> ends = {{{0, 100}, {400, 3600}, {0, 100}, {0, 800}}};
    for (int c = 0; c < kChannelCount; ++c)
        for (int k = 0; k <= kLastSampleIndex; ++k)
            samples.Values[c][k] = ends[c][k % 2];
}

double Redraw(PelmoraGraph& window, int zoom)
{
    window.View.ScalaX = static_cast<int16_t>(zoom);
    // Fixed so the realistic and the worst-case data are drawn from the same place.
    window.View.WindowStart = 3000;
    return Med([&] { window.Disegna_Grafici_Selezionati(); });
}

void MeasureDrawing(PelmoraGraph& window)
{
    std::printf("Drawing\n");
    auto smooth = std::make_unique<PixelTable>();
    auto swinging = std::make_unique<PixelTable>();
    // smooth rises and falls slowly, 200 + 150 * sin(j / 300), about 50 to 350, plus 0 to 4 from j
    // * 7 % 5; swinging alternates 0 and 400 at every pixel.
    for (int j = 0; j <= kLastPixelIndex; ++j) {
        (*smooth)[j] = static_cast<int16_t>(200 + 150 * std::sin(j / 300.0) + j * 7 % 5);
        (*swinging)[j] = static_cast<int16_t>(j % 2 == 0 ? 0 : 400);
    }
    QImage canvas = CrtPicture();
    for (const int zoom : {1, 4, 10}) {
        const auto curve = [&](const PixelTable& pixels) {
            return Med([&] {
                // The painter is made inside the timed work, so its setup counts in each run.
                QPainter painter(&canvas);
                painter.translate(-22, 0);
                DrawCurve(painter, pixels, zoom, QColor(255, 255, 0));
            });
        };
        const QByteArray what = QStringLiteral("one curve, zoom %1, worst case").arg(zoom).toLatin1();
        PrintBeside(what.constData(), curve(*swinging), "the same, recorded-like", curve(*smooth));
    }

    // Turns the channel kC4 on, so the full redraws below draw four channels.
    window.Channels[kC4].Chk->setChecked(true);
    // A copy of the samples the loads in MeasureLoads left in the window, put back before each
    // zoom because SwingingSamples overwrites them.
    auto realistic = std::make_unique<GraphSamples>(window.Samples);
    for (const int zoom : {1, 10}) {
        window.Samples = *realistic;
        // Realistic data is timed first, before SwingingSamples replaces it.
        const double recorded = Redraw(window, zoom);
        SwingingSamples(window.Samples);
        const double worst = Redraw(window, zoom);
        const QByteArray what = QStringLiteral("full redraw, zoom %1, worst case").arg(zoom).toLatin1();
        PrintBeside(what.constData(), worst, "the same, realistic data", recorded);
    }
    std::printf("  target: a full redraw at zoom 10 within %s, worst case and realistic\n",
                qPrintable(Duration(kRedrawTarget)));
    // Leaves the window with the loaded data it had on entry.
    window.Samples = *realistic;
}

// One replay tick from the view's present place, which it then takes back.
double Tick(PelmoraGraph& window, int16_t block, int16_t start)
{
    std::vector<double> seconds;
    for (int run = 0; run < g_runs; ++run) {
        // Reset before every run since the tick moves the view; otherwise later runs would start
        // elsewhere and a flip would be timed only once.
        window.View.BlockIndex = block;
        // The block's first row, block * kBlockRows, as a double.
        window.View.BlockStartRow = block * static_cast<double>(kBlockRows);
        window.View.WindowStart = start;
        // Only the timer call is timed, not the resets around it.
        seconds.push_back(Seconds([&] { window.Tmr_Play_Timer(); }));
    }
    return Median(std::move(seconds));
}

void MeasureReplay(const QString& path, int64_t rows, const char* data, PelmoraGraph& window)
{
    std::printf("Replay at zoom 10, %s\n", data);
    window.CmdOpenDBGraph = path;
    // The middle block, unless that sits too near the end: block * kBlockRows stays at most rows -
    // 3 * kBlockRows, so the next block the flip loads starts at least two block lengths before
    // the last row.
    const auto block = static_cast<int16_t>(std::min<int64_t>(rows / 2, rows - 3 * kBlockRows) / kBlockRows);
    const double startRow = block * static_cast<double>(kBlockRows);
    // Zoom 10 is set before the block is loaded and kept for every figure here.
    window.View.ScalaX = 10;
    window.Carica4hGrafico(startRow);
    // The same start Redraw uses, the tick staying inside the block.
    const double inside = Tick(window, block, 3000);
    window.View.WindowStart = 3000;
    const double redraw = Med([&] { window.Disegna_Grafici_Selezionati(); });
    PrintBeside("tick inside a block", inside, "full redraw", redraw);

    // Starting at kLastStartInBlock, the tick has to move to the next block.
    const double flip = Tick(window, block, kLastStartInBlock);
    const double next = (block + 1) * static_cast<double>(kBlockRows);
    // After these runs the window holds the next block, drawn below from its start.
    const double load = Med([&] { window.Carica4hGrafico(next); });
    window.View.WindowStart = 0;
    const double redrawNext = Med([&] { window.Disegna_Grafici_Selezionati(); });
    PrintBeside("tick that flips to the next block", flip, "block load + full redraw", load + redrawNext,
                kFlipTarget);
}

// In a child process, so the writing leaves no trace in the peak memory.
bool WriteInChild(const QString& path, int64_t rows, const Spacing& spacing = kOneSecond)
{
    // The child is this program in --write mode, where main writes the file with RecordedValues at
    // the spacing the flag names.
    QStringList arguments = {QStringLiteral("--write"), path, QString::number(rows)};
    // kOneSecond's flag is empty, so no flag is passed and the child writes one a second.
    if (*spacing.flag)
        arguments << QString::fromLatin1(spacing.flag);
    // nullopt when the child fails; otherwise the seconds its run took.
    const std::optional<double> seconds = RunThisProgram(arguments);
    if (!seconds)
        return false;
    std::printf("Wrote %lld records %s in %.1f s\n", static_cast<long long>(rows), spacing.what, *seconds);
    return true;
}

QString SpacedPath(const QString& path, const Spacing& spacing)
{
    // "big.mdb" becomes "big-2s.mdb"; a path not ending in ".mdb" keeps its whole name and gains
    // the suffix and ".mdb".
    const QString base = path.endsWith(QStringLiteral(".mdb")) ? path.chopped(4) : path;
    return base + QString::fromLatin1(spacing.suffix) + QStringLiteral(".mdb");
}

void MeasureSpacings(const QString& path, int64_t rows, PelmoraGraph& window)
{
    std::printf("Block load after the first, by spacing of the records\n");
    // The same middle block as MeasureLoads, as a row number.
    const auto middle = static_cast<double>(rows / 2 / kBlockRows * kBlockRows);
    const auto load = [&](const QString& file) {
        window.CmdOpenDBGraph = file;
        window.Carica4hGrafico(middle);
    };
    for (const Spacing& spacing : kOtherSpacings) {
        const QString spaced = SpacedPath(path, spacing);
        // A file left from an earlier run is reused whatever its row count; a failed write stops
        // here, leaving later spacings unmeasured.
        if (!QFileInfo::exists(spaced) && !WriteInChild(spaced, rows, spacing))
            return;
        // Timed once, outside Med, because only the first load on a file lists its keys.
        const double first = Seconds([&] { load(spaced); });
        std::printf("  first load, %s: %s (one run; it lists the keys)\n", spacing.what, qPrintable(Duration(first)));
        const double theirs = Med([&] { load(spaced); });
        // Loads on the main database after those on the spaced one, so each median is of repeated
        // loads of one file.
        const double ours = Med([&] { load(path); });
        const QByteArray what = QStringLiteral("records %1").arg(spacing.what).toLatin1();
        PrintBeside(what.constData(), theirs, "the same on the database", ours, kSpacingTarget);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // --write and each spacing flag are accepted; the spacing flags are only read in --write mode.
    QStringList flags = {QStringLiteral("--write"), QStringLiteral("--spacings")};
    for (const Spacing& spacing : kOtherSpacings)
        flags << QString::fromLatin1(spacing.flag);
    const BenchArguments arguments(argc, argv, kHelp, 3, flags);
    // The second positional, kDefaultRows when absent and never below kMinRows.
    const int64_t rowsToWrite = arguments.Count(1, kDefaultRows, kMinRows);
    g_runs = static_cast<int>(arguments.Count(2, g_runs, 5));
    const bool writeOnly = arguments.Has(QStringLiteral("--write"));
    // --write has no default file, since a temporary folder would vanish with the child.
    if (writeOnly && arguments.Text(0).isEmpty())
        arguments.Refuse(QStringLiteral("--write needs the database to write"));
    // Before the QApplication is made.
    DrawWindowsOffScreen();
    QApplication app(argc, argv);
    // Removed with its contents when main returns, together with the default database and the
    // random one.
    QTemporaryDir dir;
    if (!UseCopyOfShippedFiles(dir.filePath(QStringLiteral("app"))))
        return 1;
    if (writeOnly) {
        // The first spacing flag given wins; with none the child writes one a second.
        const auto spaced = std::find_if(kOtherSpacings.begin(), kOtherSpacings.end(), [&](const Spacing& spacing) {
            return arguments.Has(QString::fromLatin1(spacing.flag));
        });
        return WriteDatabase(arguments.Text(0), rowsToWrite, RecordedValues,
                             spaced == kOtherSpacings.end() ? kOneSecond : *spaced)
                   ? 0
                   : 1;
    }

    const QString path = arguments.Text(0, dir.filePath(QStringLiteral("big.mdb")));
    // An existing file is used as it is; its row count is checked below instead.
    if (!QFileInfo::exists(path) && !WriteInChild(path, rowsToWrite))
        return 1;
    const QString randomPath = dir.filePath(QStringLiteral("random.mdb"));
    // Written in this process, kMinRows random records one a second, fresh on each run.
    if (!WriteDatabase(randomPath, kMinRows, RandomValues))
        return 1;
    std::printf("Graph viewer on %s, medians of %d runs\n", qPrintable(path), g_runs);

    PelmoraGraph& window = Form<PelmoraGraph>();
    window.Show();
    // Taken after the window is shown, so the growth printed at the end covers the measurements.
    const long before = PeakResidentKb();
    OpenLogTable(path);
    // The count comes from the table, not rowsToWrite, because an existing database may hold any
    // number; 0 when it cannot be opened.
    const int64_t rows = LogsRecordset ? LogsRecordset->RecordCount() : 0;
    CloseLogTable();
    if (rows < kMinRows) {
        std::fprintf(stderr, "pelmo_graph_bench: %s holds %lld records, fewer than %lld\n", qPrintable(path),
                     static_cast<long long>(rows), static_cast<long long>(kMinRows));
        return 1;
    }
    // Order matters: MeasureLoads leaves loaded samples in the window, which MeasureDrawing keeps
    // as its realistic data.
    MeasureLoads(path, rows, window);
    if (arguments.Has(QStringLiteral("--spacings")))
        MeasureSpacings(path, rows, window);
    MeasureDrawing(window);
    MeasureReplay(path, rows, "recorded-like data", window);
    MeasureReplay(randomPath, kMinRows, "random data", window);
    const long peak = PeakResidentKb();
    std::printf("Memory (peak resident, kB): %ld with the window shown, %ld after, growth %ld\n", before, peak,
                peak - before);
    // Destroys the windows before the QApplication goes out of scope.
    FormWindow::DestroyAll();
    return 0;
}
