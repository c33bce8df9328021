/*
 * Sets the project's log store beside direct calls to the SQLite C API on identical rows. It
 * compares appending, a full ordered pass, and moves and finds against key lookups. It then
 * measures the memory and opening times of a recordset, and of the keyset on its own. Every
 * database is a fresh copy of the shipped prototype in a temporary folder, filled from timestamps
 * generated with fixed seeds, so each run sees the same data.
 */
#include "bench/bench_support.h"

#include "core/store/db_keyset.h"
#include "core/store/log_table.h"
#include "core/message_box.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Funzioni;

namespace {

constexpr char kHelp[] = R"(Usage: pelmo_datastore_bench [rows] [memory rows] [--sparse]

The data store beside plain SQLite on the same data: each figure is the median
of 5 runs, beside the plain figure's median from the same run, with the ratio.
  - append the rows (default 1,000,000) through AddLogRecord with a commit each
    second, and also each 50,000 rows, vs a prepared insert loop in one
    transaction;
  - a full ordered pass reading all 20 fields vs a sqlite3_step loop;
  - Move +-60 and Find, reading the row, vs one key lookup per row, each in
    its own read transaction and all in one.
Then the memory of a recordset on the memory rows (default 9,000,000; 0 leaves
it out), with the time of its first opening (which lists the keys), of
opening it again (which reuses them) and of opening it after a write (which
lists them anew).
  --sparse  adds the same for the memory rows two seconds apart and 1 to 5
            seconds apart at random, then the keyset alone on as many keys of
            several shapes, up to keys at random over the whole 64-bit range:
            the time it takes to take them in, and its memory.
)";

constexpr int kRepeats = 5;

// How far apart the rows of a trip are.
enum class Spacing { kOneSecond, kTwoSeconds, kIrregular };

const char* SpacingText(Spacing spacing)
{
    // The final return covers a value outside the three enumerators, which the switch does not
    // handle.
    switch (spacing) {
    case Spacing::kOneSecond:
        return "(trips)";
    case Spacing::kTwoSeconds:
        return "(two seconds apart)";
    case Spacing::kIrregular:
        return "(1 to 5 s apart at random)";
    }
    return "";
}

// Trips of half an hour to three hours with pauses between, rows spaced so.
std::vector<DateTime> TripTimes(int64_t rows, Spacing spacing)
{
    // Fixed seeds make trips, pauses and jitter the same on every run. trip draws a count of rows,
    // not seconds, so at two seconds apart the same trips last twice as long; pause is in seconds.
    std::mt19937_64 random(2013);
    std::uniform_int_distribution<int64_t> trip(1800, 10800);
    std::uniform_int_distribution<int64_t> pause(300, 36000);
    // Its own generator, so the trips are the same whatever the spacing.
    std::mt19937_64 jitter(5);
    std::uniform_int_distribution<int64_t> irregular(1, 5);
    std::vector<DateTime> times;
    times.reserve(static_cast<size_t>(rows));
    DateTime t = *DateTime::FromParts(2013, 1, 1, 6);
    while (static_cast<int64_t>(times.size()) < rows) {
        // The row count is checked inside the trip too, so the last trip is cut short once rows is
        // reached.
        for (int64_t n = trip(random); n > 0 && static_cast<int64_t>(times.size()) < rows; --n) {
            times.push_back(t);
            t = t.AddSeconds(spacing == Spacing::kOneSecond  ? 1
                             : spacing == Spacing::kTwoSeconds ? 2
                                                               : irregular(jitter));
        }
        t = t.AddSeconds(pause(random));
    }
    return times;
}

LogRecord Record(DateTime at, int64_t i)
{
    // Every field is a plain function of the index i, so the append through the store and the
    // plain insert loop write identical values and the passes can be compared by checksum.
    LogRecord r;
    r.TimeDate = at;
    r.TimeDateLH = at;
    r.DatoPT = static_cast<int16_t>(i % 20000);
    r.Dato0 = static_cast<int16_t>(i % 5);
    r.Dato1 = static_cast<int16_t>(i % 11);
    r.Dato2 = static_cast<float>(i % 1000) * 0.1f;
    r.Dato3 = static_cast<int16_t>(600 + i % 1800);
    r.Dato4 = 0;
    r.Dato5 = static_cast<int16_t>(i % 110);
    r.Dato6 = -1;
    r.Dato7 = static_cast<int16_t>(i % 3);
    r.Dato8 = static_cast<int32_t>(i % 50000);
    r.Dato9 = -1;
    r.Dato10 = 250000.0 + static_cast<double>(i) * 0.02;
    r.Dato11 = 90000.0 + static_cast<double>(i) * 0.005;
    r.Dato12 = -1;
    r.Dato13 = static_cast<float>(i % 77) * 0.25f;
    r.Dato14 = static_cast<int16_t>(i % 400);
    r.Dato15 = 0;
    r.Dato16 = static_cast<int16_t>(i % 32768);
    return r;
}

QString FreshDatabase(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    // Removing first lets the copy succeed, since QFile::copy does not overwrite an existing file.
    // The permissions then make the copy writable by its owner whatever the shipped file allows.
    QFile::remove(path);
    QFile::copy(QStringLiteral(PELMO_SHIPPED_DIR "/DB/proto97.mdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void AppendThroughAddLogRecord(const QString& path, const std::vector<DateTime>& times,
                               int64_t rowsPerCommit = LogWriteBatch::kNoRowLimit)
{
    // A store that cannot open the file ends the benchmark with exit code 1.
    if (!OpenLogTable(path))
        std::exit(1);
    {
        // Commits each second, and also each rowsPerCommit rows when a limit is given. The braces
        // end the batch before the table is closed.
        LogWriteBatch batch(std::chrono::seconds(1), rowsPerCommit);
        for (size_t i = 0; i < times.size(); ++i)
            AddLogRecord(Record(times[i], static_cast<int64_t>(i)));
    }
    CloseLogTable();
}

void AppendThroughSqlite(const QString& path, const std::vector<DateTime>& times)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Every insert runs inside one explicit transaction, committed once at the end.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Logs (TimeDate, TimeDateLH, DatoPT, Dato0, Dato1, Dato2, Dato3, Dato4, Dato5, "
                       "Dato6, Dato7, Dato8, Dato9, Dato10, Dato11, Dato12, Dato13, Dato14, Dato15, Dato16) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    for (size_t i = 0; i < times.size(); ++i) {
        const LogRecord r = Record(times[i], static_cast<int64_t>(i));
        // Binding indices are 1-based, in the order of the INSERT's column list. Dato6 and Dato15
        // go in as doubles, as ReadRow reads them back.
        sqlite3_bind_int64(insert, 1, r.TimeDate.Seconds());
        sqlite3_bind_int64(insert, 2, r.TimeDateLH.Seconds());
        sqlite3_bind_int64(insert, 3, r.DatoPT);
        sqlite3_bind_int64(insert, 4, r.Dato0);
        sqlite3_bind_int64(insert, 5, r.Dato1);
        sqlite3_bind_double(insert, 6, r.Dato2);
        sqlite3_bind_int64(insert, 7, r.Dato3);
        sqlite3_bind_int64(insert, 8, r.Dato4);
        sqlite3_bind_int64(insert, 9, r.Dato5);
        sqlite3_bind_double(insert, 10, r.Dato6);
        sqlite3_bind_int64(insert, 11, r.Dato7);
        sqlite3_bind_int64(insert, 12, r.Dato8);
        sqlite3_bind_int64(insert, 13, r.Dato9);
        sqlite3_bind_double(insert, 14, r.Dato10);
        sqlite3_bind_double(insert, 15, r.Dato11);
        sqlite3_bind_int64(insert, 16, r.Dato12);
        sqlite3_bind_double(insert, 17, r.Dato13);
        sqlite3_bind_int64(insert, 18, r.Dato14);
        sqlite3_bind_double(insert, 19, r.Dato15);
        sqlite3_bind_int64(insert, 20, r.Dato16);
        sqlite3_step(insert);
        // Resetting after each step readies the same prepared statement for the next row's
        // bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The plain reading of a row, as a caller of the C API would write it.
LogRecord ReadRow(sqlite3_stmt* s)
{
    LogRecord r;
    // Column indices are 0-based, in the order of kColumns, so the two must change together.
    r.TimeDate = DateTime::FromSeconds(sqlite3_column_int64(s, 0));
    r.TimeDateLH = DateTime::FromSeconds(sqlite3_column_int64(s, 1));
    r.DatoPT = static_cast<int16_t>(sqlite3_column_int64(s, 2));
    r.Dato0 = static_cast<int16_t>(sqlite3_column_int64(s, 3));
    r.Dato1 = static_cast<int16_t>(sqlite3_column_int64(s, 4));
    r.Dato2 = static_cast<float>(sqlite3_column_double(s, 5));
    r.Dato3 = static_cast<int16_t>(sqlite3_column_int64(s, 6));
    r.Dato4 = static_cast<int16_t>(sqlite3_column_int64(s, 7));
    r.Dato5 = static_cast<int16_t>(sqlite3_column_int64(s, 8));
    r.Dato6 = static_cast<float>(sqlite3_column_double(s, 9));
    r.Dato7 = static_cast<int16_t>(sqlite3_column_int64(s, 10));
    r.Dato8 = static_cast<int32_t>(sqlite3_column_int64(s, 11));
    r.Dato9 = static_cast<int32_t>(sqlite3_column_int64(s, 12));
    r.Dato10 = sqlite3_column_double(s, 13);
    r.Dato11 = sqlite3_column_double(s, 14);
    r.Dato12 = static_cast<int16_t>(sqlite3_column_int64(s, 15));
    r.Dato13 = static_cast<float>(sqlite3_column_double(s, 16));
    r.Dato14 = static_cast<int16_t>(sqlite3_column_int64(s, 17));
    r.Dato15 = static_cast<float>(sqlite3_column_double(s, 18));
    r.Dato16 = static_cast<int16_t>(sqlite3_column_int64(s, 19));
    return r;
}

constexpr const char* kColumns = "TimeDate, TimeDateLH, DatoPT, Dato0, Dato1, Dato2, Dato3, Dato4, Dato5, Dato6, "
                                 "Dato7, Dato8, Dato9, Dato10, Dato11, Dato12, Dato13, Dato14, Dato15, Dato16";

// A sum over every field, so no read can be left out.
double Checksum(const LogRecord& r)
{
    // The integer fields are summed as 64-bit integers first, so that part is exact; the floating
    // fields are added afterwards. A floating sum depends on the order of its terms, so two passes
    // agree only if they visit the rows in the same order.
    return static_cast<double>(r.TimeDate.Seconds() + r.TimeDateLH.Seconds() + r.DatoPT + r.Dato0 + r.Dato1 + r.Dato3
                               + r.Dato4 + r.Dato5 + r.Dato7 + r.Dato8 + r.Dato9 + r.Dato12 + r.Dato14 + r.Dato16)
           + r.Dato2 + r.Dato6 + r.Dato10 + r.Dato11 + r.Dato13 + r.Dato15;
}

double PassThroughRecordset(const QString& path)
{
    double sum = 0;
    OpenLogTable(path);
    for (; !LogsRecordset->Eof(); LogsRecordset->MoveNext())
        sum += Checksum(ReadLogRecord(*LogsRecordset));
    CloseLogTable();
    return sum;
}

double PassThroughSqlite(const QString& path)
{
    double sum = 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    // ORDER BY TimeDate gives the plain pass a defined order, by key, for the checksum comparison.
    sqlite3_prepare_v2(db, (std::string("SELECT ") + kColumns + " FROM Logs ORDER BY TimeDate").c_str(), -1, &select,
                       nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        sum += Checksum(ReadRow(select));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return sum;
}

void BenchAppendAndPass(const QTemporaryDir& dir, int64_t rows)
{
    const std::vector<DateTime> times = TripTimes(rows, Spacing::kOneSecond);
    std::vector<double> ours, every50k, plain, oursPass, plainPass;
    QString ourFile, plainFile;
    for (int i = 0; i < kRepeats; ++i) {
        // Each repeat starts from fresh copies, so every append loads into the same empty
        // prototype. After the loop, ourFile holds the last repeat's rows.
        ourFile = FreshDatabase(dir, "ours.mdb");
        plainFile = FreshDatabase(dir, "plain.mdb");
        ours.push_back(Seconds([&] { AppendThroughAddLogRecord(ourFile, times); }));
        plain.push_back(Seconds([&] { AppendThroughSqlite(plainFile, times); }));
        // The row-limited variant writes a file of its own, so it leaves the two files above
        // untouched.
        const QString rowLimited = FreshDatabase(dir, "50k.mdb");
        every50k.push_back(Seconds([&] { AppendThroughAddLogRecord(rowLimited, times, 50'000); }));
    }
    double sums[2] = {};
    for (int i = 0; i < kRepeats; ++i) {
        oursPass.push_back(Seconds([&] { sums[0] = PassThroughRecordset(ourFile); }));
        // Both passes read ourFile, so the two checksums cover the same stored rows and any
        // difference comes from how they are read.
        plainPass.push_back(Seconds([&] { sums[1] = PassThroughSqlite(ourFile); }));
    }
    if (sums[0] != sums[1])
        std::printf("the passes read different values!\n");
    std::printf("%lld rows\n", static_cast<long long>(rows));
    PrintBeside("append, a commit each second", Median(ours), "prepared inserts, one transaction", Median(plain));
    PrintBeside("append, a commit each 50,000 rows", Median(every50k), "prepared inserts, one transaction",
                Median(plain));
    PrintBeside("full ordered pass, 20 fields", Median(oursPass), "sqlite3_step loop", Median(plainPass));
}

// The median time of the repeats of work, per operation.
double PerOperation(int operations, const std::function<void()>& work)
{
    // 0.4 s for 200,000 operations gives 2 microseconds each.
    return MedianSeconds(work, kRepeats) / operations;
}

void BenchMovesAndFind(const QTemporaryDir& dir)
{
    // ours.mdb is the file BenchAppendAndPass left, with at least 1000 rows because main asks for
    // that many.
    const QString path = dir.filePath("ours.mdb");
    OpenLogTable(path);
    Recordset& rs = *LogsRecordset;
    const int64_t count = rs.RecordCount();
    constexpr int kOps = 200'000;
    double sum = 0;

    // Move +60, +60, -60, ... through the table, reading the row each time.
    const auto moves = [&](std::vector<int64_t>* keys) {
        rs.MoveFirst();
        for (int i = 0; i < kOps; ++i) {
            // When a step of 60 could pass the last row, the walk starts again from the first, so
            // every move lands on a row.
            if (rs.AbsolutePosition() + 60 > count)
                rs.MoveFirst();
            // The pattern +60, +60, -60 advances a net 60 rows every three moves, mixing forward
            // and backward steps.
            rs.Move(i % 3 == 2 ? -60 : 60);
            const LogRecord r = ReadLogRecord(rs);
            sum += Checksum(r);
            if (keys)
                keys->push_back(r.TimeDate.Seconds());
        }
    };
    std::vector<int64_t> moveKeys;
    // The untimed first walk records each row's key for the lookups below.
    moves(&moveKeys);
    const double move = PerOperation(kOps, [&] { moves(nullptr); });

    // Find forward to rows spread over the table, reading the row each time.
    std::mt19937_64 random(7);
    std::vector<int64_t> targets;
    // Each position is 1 to 900 rows past the previous one, modulo the row count, so targets
    // mostly increase and wrap to the start now and then.
    for (int64_t pos = 0; static_cast<int>(targets.size()) < kOps; pos = (pos + 1 + random() % 900) % count) {
        rs.MoveFirst();
        rs.Move(pos);
        targets.push_back(rs.FieldInt(kTimeDate));
    }
    const double find = PerOperation(kOps, [&] {
        rs.MoveFirst();
        int64_t last = 0;
        for (int64_t key : targets) {
            // Find searches forward, so a key lower than the last one, which only happens after a
            // wrap, restarts from the first row.
            if (key < last)
                rs.MoveFirst();
            rs.Find(key);
            sum += Checksum(ReadLogRecord(rs));
            last = key;
        }
    });
    CloseLogTable();

    // One key lookup of the same rows.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT ") + kColumns + " FROM Logs WHERE TimeDate = ?").c_str(), -1,
                       &lookup, nullptr);
    // Each lookup binds the key, steps once and resets. Outside an explicit transaction, every
    // lookup is its own read transaction.
    const auto lookUp = [&](const std::vector<int64_t>& wanted) {
        return PerOperation(kOps, [&] {
            for (int64_t key : wanted) {
                sqlite3_bind_int64(lookup, 1, key);
                if (sqlite3_step(lookup) == SQLITE_ROW)
                    sum += Checksum(ReadRow(lookup));
                sqlite3_reset(lookup);
            }
        });
    };
    // The lookups use the very keys the moves and finds read, kOps of each, so the per-operation
    // figures compare the same rows.
    const double lookupMoves = lookUp(moveKeys);
    const double lookupFinds = lookUp(targets);
    // The same inside one read transaction: the bare key seek, without the
    // file locking that each lookup of its own pays.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const double seekMoves = lookUp(moveKeys);
    const double seekFinds = lookUp(targets);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(lookup);
    sqlite3_close(db);

    PrintBeside("Move +-60 and read the row, per move", move, "key lookup, per lookup", lookupMoves);
    PrintBeside("Move +-60 and read the row, per move", move, "key lookup in one read transaction", seekMoves);
    PrintBeside("Find forward and read the row, per find", find, "key lookup, per lookup", lookupFinds);
    PrintBeside("Find forward and read the row, per find", find, "key lookup in one read transaction", seekFinds);
    // Printing the sum makes every read's result used.
    std::printf("(checksum %g)\n", sum);
}

// A committed write to one row, which changes no key.
void RewriteFirstRow(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Changes DatoPT, not TimeDate, so the keys stay the same while the file itself is changed and
    // committed.
    sqlite3_exec(db, "UPDATE Logs SET DatoPT = DatoPT + 1 WHERE TimeDate = (SELECT min(TimeDate) FROM Logs)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

void BenchMemory(const QTemporaryDir& dir, int64_t rows, Spacing spacing)
{
    const QString path = FreshDatabase(dir, "memory.mdb");
    {
        // The block frees the timestamps before the memory is read, so they do not count in
        // before.
        const std::vector<DateTime> times = TripTimes(rows, spacing);
        AppendThroughAddLogRecord(path, times);
    }
    const long before = ResidentKb();
    ResetPeakResident();
    // The peak was reset just before, so peakOpen is the highest resident memory while opening.
    double open = Seconds([&] { OpenLogTable(path); });
    const long afterOpen = ResidentKb();
    const long peakOpen = PeakResidentKb();
    LogsRecordset->MoveLast();
    // Steps back by up to 1,000,000 rows, or rows - 1 when fewer, so the position stays inside the
    // table; with one row it does not move. The find then seeks 600 seconds past that row's key.
    LogsRecordset->Move(-std::min<int64_t>(1'000'000, rows - 1));
    LogsRecordset->Find(LogsRecordset->FieldInt(kTimeDate) + 600);
    double sum = 0;
    const double pass = Seconds([&] {
        for (LogsRecordset->MoveFirst(); !LogsRecordset->Eof(); LogsRecordset->MoveNext())
            sum += LogsRecordset->FieldDouble(kDato10);
    });
    // The peak is not reset after opening, so peakPass is the highest over the opening, the move,
    // the find and the pass.
    const long peakPass = PeakResidentKb();
    CloseLogTable();
    // The file unchanged: the keys listed at the first opening serve again.
    bool reused = false;
    // reused keeps what the last of the repeats saw.
    const double again = MedianSeconds([&] {
        OpenLogTable(path);
        reused = LogsRecordset->KeysFromCache();
        CloseLogTable();
    });
    // After a write, as after an import, the keys are listed anew.
    std::vector<double> listings;
    bool listed = true;
    // listed stays true only if no repeat took its keys from the cache.
    for (int i = 0; i < kRepeats; ++i) {
        RewriteFirstRow(path);
        listings.push_back(Seconds([&] { OpenLogTable(path); }));
        listed = listed && !LogsRecordset->KeysFromCache();
        CloseLogTable();
    }
    // kB divided by 1024 in integer arithmetic, so the MB figures are whole numbers rounded down.
    std::printf("recordset on %lld rows %s: open %.2f s, again %s (median; keys %s), after a write %s (median; keys "
                "%s), pass %.2f s; RSS %ld MB before, %ld MB open (+%ld MB), peak %ld MB while opening, %ld MB after "
                "a full pass\n",
                static_cast<long long>(rows), SpacingText(spacing), open, qPrintable(Duration(again)),
                reused ? "reused" : "listed", qPrintable(Duration(Median(listings))), listed ? "listed" : "reused",
                pass, before / 1024, afterOpen / 1024, (afterOpen - before) / 1024, peakOpen / 1024,
                peakPass / 1024);
    QFile::remove(path);
}

// The keyset alone on keys of several shapes, from the rows of a year at a
// fixed spacing to keys at random over every date there is and over the whole
// key range: how long it takes to take them in, and what it holds in memory.
void BenchKeysetShapes(int64_t count)
{
    std::mt19937_64 random(11);
    const auto first = DateTime::FromParts(2013, 1, 1)->Seconds();
    const auto firstDate = DateTime::FromParts(1, 1, 1)->Seconds();
    // Twice the mean gap that spreads the keys over the span, nearly.
    const auto spread = [&](uint64_t span) { return span / static_cast<uint64_t>(count) / 50 * 99; };
    const uint64_t datesGap = spread(static_cast<uint64_t>(DateTime::FromParts(9999, 12, 31)->Seconds() - firstDate));
    const uint64_t wholeRangeGap = spread(std::numeric_limits<uint64_t>::max());
    struct Shape {
        const char* what;
        int64_t first;
        std::function<uint64_t()> gap;
    };
    // The three random shapes draw from one generator in this order, so each shape's keys depend
    // on the draws before it.
    const std::vector<Shape> shapes = {
        {"one a second", first, [] { return 1; }},
        {"two seconds apart", first, [] { return 2; }},
        {"1 to 5 s apart at random", first, [&] { return 1 + random() % 5; }},
        {"at random over the years 1 to 9999", firstDate, [&] { return 1 + random() % datesGap; }},
        {"at random over the whole key range", INT64_MIN, [&] { return 1 + random() % wholeRangeGap; }},
    };
    for (const Shape& shape : shapes) {
        auto keys = std::make_unique<Keyset>();
        // The key advances as unsigned. Starting at INT64_MIN, it climbs past -1 to 0 and on
        // toward INT64_MAX by unsigned wraparound, with no signed overflow, and each cast back
        // gives a larger signed key.
        uint64_t key = static_cast<uint64_t>(shape.first);
        const long before = ResidentKb();
        ResetPeakResident();
        const double seconds = Seconds([&] {
            // The gap is drawn after each append, so the first key is exactly shape.first.
            for (int64_t i = 0; i < count; ++i, key += shape.gap())
                keys->Append(static_cast<int64_t>(key));
        });
        std::printf("keyset of %lld keys %s: taken in %.3f s, %.1f MB (%.2f bytes a key), peak RSS +%ld MB\n",
                    static_cast<long long>(count), shape.what, seconds, static_cast<double>(keys->Bytes()) / (1 << 20),
                    static_cast<double>(keys->Bytes()) / static_cast<double>(count),
                    (PeakResidentKb() - before) / 1024);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // At most two positionals; the only flag taken is --sparse.
    const BenchArguments arguments(argc, argv, kHelp, 2, {QStringLiteral("--sparse")});
    // rows must be at least 1000, while a memory count of 0 is allowed and leaves out the memory
    // part.
    const int64_t rows = arguments.Count(0, 1'000'000, 1000);
    const int64_t memoryRows = arguments.Count(1, 9'000'000, 0);
    const bool sparse = arguments.Has(QStringLiteral("--sparse"));
    // Every message the store would show goes to standard error and is answered Ok, so no dialog
    // waits for input.
    SetMessageHook([](const MessageRequest& request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return MsgResult::Ok;
    });
    QTemporaryDir dir;
    // Must run before BenchMovesAndFind, which reads the ours.mdb this leaves behind.
    BenchAppendAndPass(dir, rows);
    BenchMovesAndFind(dir);
    if (memoryRows > 0)
        BenchMemory(dir, memoryRows, Spacing::kOneSecond);
    // The sparse shapes run only when memory rows are given; each BenchMemory writes and removes
    // its own memory.mdb.
    if (sparse && memoryRows > 0) {
        BenchMemory(dir, memoryRows, Spacing::kTwoSeconds);
        BenchMemory(dir, memoryRows, Spacing::kIrregular);
        BenchKeysetShapes(memoryRows);
    }
    return 0;
}
