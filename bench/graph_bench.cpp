// The graph viewer on a large log database: loading a block, a page flip and
// a jump through the window, the redraw and the drawing of the curves, beside
// the sqlite3 shell reading the same block, and the memory.
//   load: opening the whole table (OpenLogTable: it lists every key), the
//   loader alone on an open table at the first, a middle and the last block,
//   a page flip through the window (open, load, close), a jump (open, find,
//   load, redraw); best of five each; against ".timer on" and a SELECT of the
//   same 14,399 rows' five fields with LIMIT and OFFSET.
//   drawing: one curve of 720, 2,877 and 7,191 points onto an image the size
//   of the screen picture, recorded-like (a few pixels from point to point)
//   and swinging over the full height at every point, mean of 1,000; the full
//   redraw of four channels
//   with the red marks at zoom 1 and 10, and a drag step, mean of 100.
//   memory: the process's peak resident memory before and after.
// Usage: pelmo_graph_bench [database]
//   default: a fresh database of 9,000,000 one-second records (a gap of a
//   minute every 10,000 records) written through AddLogRecord in batches.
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
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Funzioni;

namespace {

constexpr int64_t kRows = 9'000'000;
constexpr int64_t kGapEvery = 10'000;
const DateTime kFirst = *DateTime::FromParts(2013, 1, 1);

double MeanSeconds(const std::function<void()>& run, int repeats)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        run();
    return timer.nsecsElapsed() / 1e9 / repeats;
}

// The time of record i: one a second, a minute's gap every 10,000 records.
DateTime RecordTime(int64_t i) { return kFirst.AddSeconds(i + i / kGapEvery * 60); }

// Run in a child process, so the writing leaves no trace in the peak memory.
int WriteDatabase(const QString& path)
{
    if (!OpenNewLogDatabase(path))
        return 1;
    {
        LogWriteBatch batch;
        for (int64_t i = 0; i < kRows; ++i) {
            LogRecord r;
            r.TimeDate = r.TimeDateLH = RecordTime(i);
            r.Dato2 = static_cast<float>(40 + i % 600 / 10.0);
            r.Dato3 = static_cast<int16_t>(800 + i % 1700);
            r.Dato5 = static_cast<int16_t>(i % 97 == 0 ? -1 : i % 90);
            r.Dato14 = static_cast<int16_t>(i % 50 == 0 ? -1 : 150 + i % 200);
            AddLogRecord(r);
        }
    }
    CloseLogTable();
    return 0;
}

BestShellQuery ShellBlock(const QString& path, int64_t startRow)
{
    return BestOfShellQuery(
        path, QStringLiteral("SELECT count(*), sum(Dato3) FROM (SELECT TimeDate, Dato2, Dato3, Dato5, Dato14 FROM Logs "
                             "ORDER BY TimeDate LIMIT %1 OFFSET %2);")
                  .arg(kBlockSampleLimit)
                  .arg(startRow));
}

void MeasureLoads(const QString& path, PelmoraGraph& window)
{
    const double open = BestSeconds([&] {
        OpenLogTable(path);
        CloseLogTable();
    });
    std::printf("  open and close the whole table        %.3f s\n", open);

    auto samples = std::make_unique<GraphSamples>();
    OpenLogTable(path);
    const int64_t middle = kRows / 2 / kBlockRows * kBlockRows;
    const int64_t last = (kRows - 1) / kBlockRows * kBlockRows;
    for (const int64_t row : {int64_t{1}, middle, last}) {
        int16_t read = 0;
        const double load = BestSeconds([&] { read = LoadGraphSamples(*LogsRecordset, row, *samples); });
        std::printf("  loader alone from row %-9lld       %.4f s  (%d samples)\n", static_cast<long long>(row), load,
                    read);
    }
    CloseLogTable();

    const auto [shell, answer] = ShellBlock(path, middle);
    std::printf("  sqlite3 shell, the middle block       %.4f s  (count, sum of rpm: %s)\n", shell, qPrintable(answer));

    window.CmdOpenDBGraph = path;
    const double flip = BestSeconds([&] { window.Carica4hGrafico(static_cast<double>(middle)); });
    std::printf("  page flip through the window          %.3f s  (open, load, close)\n", flip);

    const DateTime target = RecordTime(middle + 123);
    const DateTime minute = target.AddSeconds(-target.Second());
    window.Txt_DisplayStartH->setText(PlainNumberText(minute.Hour()));
    window.Txt_DisplayStartMin->setText(PlainNumberText(minute.Minute()));
    window.DTP_DisplayStartDate->setDate(QDate(minute.Year(), minute.Month(), minute.Day()));
    const double jump = BestSeconds([&] { window.Cmd_carica_Click(); });
    std::printf("  jump to %s        %.3f s  (open, find, load, redraw; block %d)\n",
                qPrintable(DateTimeText(minute)), jump, window.View.BlockIndex);
}

void MeasureDrawing(PelmoraGraph& window)
{
    // A recorded-like curve moves a few pixels from one sample to the next;
    // the worst case swings over the whole height at every point.
    auto smooth = std::make_unique<PixelTable>();
    auto swinging = std::make_unique<PixelTable>();
    for (int j = 0; j <= kLastPixelIndex; ++j) {
        (*smooth)[j] = static_cast<int16_t>(200 + 150 * std::sin(j / 300.0) + j * 7 % 5);
        (*swinging)[j] = static_cast<int16_t>(j % 2 == 0 ? 0 : 400);
    }
    QImage canvas = CrtPicture();
    for (const int zoom : {1, 4, 10}) {
        const auto curve = [&](const PixelTable& pixels) {
            return MeanSeconds(
                [&] {
                    QPainter painter(&canvas);
                    painter.translate(-22, 0);
                    DrawCurve(painter, pixels, zoom, QColor(255, 255, 0));
                },
                1000);
        };
        std::printf("  one curve of %5d points               %.3f ms recorded-like, %.3f ms worst case\n",
                    (kPlotColumns - 1) * zoom + 1, curve(*smooth) * 1e3, curve(*swinging) * 1e3);
    }

    window.Channels[kC4].Chk->setChecked(true);
    for (const int zoom : {1, 10}) {
        window.View.ScalaX = static_cast<int16_t>(zoom);
        window.View.WindowStart = 3000;
        const double redraw = MeanSeconds([&] { window.Disegna_Grafici_Selezionati(); }, 100);
        std::printf("  full redraw at zoom %-2d, four channels   %.3f ms  (with the trace-log entry)\n", zoom,
                    redraw * 1e3);
    }
    window.View.ScalaX = 1;
    window.View.CursorX = 400;
    window.View.WindowStart = 3000;
    int step = 0;
    const double drag = MeanSeconds(
        [&] {
            const int px = 400 + (step++ % 2 == 0 ? -1 : 1);
            window.Img_CRT_MouseMove(Qt::LeftButton, px);
        },
        100);
    std::printf("  drag step within a block at zoom 1     %.3f ms\n", drag * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    DrawWindowsOffScreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    UseApplicationFolder(QStringLiteral(PELMO_APP_DIR));
    if (argc == 3 && QByteArray(argv[1]) == "--write")
        return WriteDatabase(QString::fromLocal8Bit(argv[2]));

    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("big.mdb"));
    if (argc <= 1) {
        const std::optional<double> seconds = RunThisProgram({QStringLiteral("--write"), path});
        if (!seconds)
            return 1;
        std::printf("Wrote %lld records in %.1f s\n", static_cast<long long>(kRows), *seconds);
    }
    std::printf("Graph viewer on %s\n", qPrintable(path));
    PelmoraGraph& window = Form<PelmoraGraph>();
    window.Show();
    // Every redraw appends to the trace log: into the temporary folder, not
    // the application folder.
    SetApplicationFolder(dir.path());
    const long before = PeakResidentKb();
    MeasureLoads(path, window);
    MeasureDrawing(window);
    const long peak = PeakResidentKb();
    std::printf("Memory (peak resident, kB): %ld with the window shown, %ld after, growth %ld\n", before, peak,
                peak - before);
    FormWindow::DestroyAll();
    return 0;
}
