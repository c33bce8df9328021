#pragma once

#include "core/date_time.h"
#include "db_lock_wait.h"
#include "log_record.h"
#include "record_set.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The log databases: one per vehicle and year in DATA, table Logs with the
// fields of LogRecord in their order, one row per second, keyed by TimeDate
// (seconds since the zero date-time), so rows are stored in time order and a
// second record for the same second is refused.

// "AB123CD_ 2013": the plate, an underscore and the year with its leading blank.
QString LogDatabaseName(const QString& plate, int year);
// The database file in DATA of the application folder, from the year as a
// number or as the text of AnnoCorrente ("2013"): both give the same name.
QString LogDatabasePath(const QString& plate, int year);
QString LogDatabasePath(const QString& plate, const QString& year);
// The empty database a new log database is copied from, by TipoDB (0, 1 or 2);
// empty for any other value.
QString LogTemplatePath(int16_t tipoDB);

// The fields a reader of Logs uses, by LogField position, when it uses only
// some: the others read as 0 (see RecordSource::readFields). None: all.
using LogFieldSet = std::optional<std::vector<int>>;

// The rows of Logs ascending by TimeDate: all of them, or those of a span of
// keys (TimeDate seconds, both ends included).
RecordSource LogTableSource(std::optional<KeyRange> span = std::nullopt, LogFieldSet readFields = std::nullopt);
// The current row of a recordset on Logs.
LogRecord ReadLogRecord(const Recordset& logs);

namespace Funzioni {

// The one open log table.
extern std::unique_ptr<Connection> LogsConnection;
extern std::unique_ptr<Recordset> LogsRecordset;

// Opens the database and the recordset on all its rows, or on the rows from
// dateFrom to dateTo with both seconds included, replacing the table open
// before; the current row is the first. A missing file, a file that is not a
// database or one without a usable table Logs gives false, with no table
// open, and is told to the user, or given in whyNot when the caller tells
// it; no file is ever created.
bool OpenLogTable(const QString& dbPath, QString* whyNot = nullptr);
bool OpenLogTableRange(const QString& dbPath, DateTime dateFrom, DateTime dateTo,
                       LogFieldSet readFields = std::nullopt);
// Commits the rows still pending, closes the recordset, then the connection.
// Does nothing without an open table.
void CloseLogTable();
// Appends one row to the open table: 0 stored, 1 not stored. A second record
// for the same second is refused silently. Any other failure shows
// "Errore Database, comunicare Err: " with its description; a failure that
// will repeat for every row (disk full, read-only file, I/O error, no table
// open) is shown once per open table. Inside a batch, such a failure stops
// the writer (LogWriteBatch::Refusal); once the batch gave up (for that, or
// because the user gave up waiting for another program's lock, or the
// program is ending), every row is refused silently.
int16_t AddLogRecord(const LogRecord& record);

} // namespace Funzioni

// Rows that AddLogRecord reported stored and a failed commit then lost with
// its transaction, counted over the process's life; a writer that counts its
// stored rows takes the growth of this off its count.
int64_t LogRowsLost();
// The description of the last failure that lost rows.
QString LogRowsLostReason();
// Why AddLogRecord last refused a row (a full disk, a read-only file, ...);
// empty when that row was refused as a second record for its second.
QString LastLogRecordFailure();

// Held by a long writer (the import) around its AddLogRecord calls: the rows
// go into the database in transactions instead of one commit each. A
// transaction is committed when it is maxAge old or holds maxRows rows
// (checked at each row), at Commit (the writer calls it at each file end),
// when the last batch ends and when the table closes. A crash loses at most
// the rows of the last second; the database holds every committed row. Rows
// are readable on the open connection before their commit.
// While a batch is held, a lock that another program holds on the database
// is waited out (LockWait, with serveWhileWaiting run between the steps)
// at every open, row, commit and close of the log table, so no row is lost
// to it; once the user gives up waiting (GaveUp), AddLogRecord refuses every
// row at once, and the rows of a transaction that could not be committed are
// rolled back and counted in LogRowsLost, with no message: the writer says
// what was not stored. Once the program is ending on a signal, the next row
// commits the rows before it and the writer stops as after that Annulla. A
// row or a commit that the database refuses for another reason than a
// duplicate (a read-only file, a full disk) stops the writer the same way,
// after the rows before it are committed where the database lets them be.
// Batches may nest; the outermost one's limits and wait hold.
class LogWriteBatch {
public:
    static constexpr int64_t kNoRowLimit = std::numeric_limits<int64_t>::max();
    explicit LogWriteBatch(std::chrono::milliseconds maxAge = std::chrono::seconds(1), int64_t maxRows = kNoRowLimit,
                           std::function<void()> serveWhileWaiting = {});
    ~LogWriteBatch();
    LogWriteBatch(const LogWriteBatch&) = delete;
    LogWriteBatch& operator=(const LogWriteBatch&) = delete;

    // False, after telling the user, when the rows could not be committed.
    bool Commit();
    // Nothing more is written: the user chose Annulla when asked after a
    // long wait for another program's lock, the program is ending, or the
    // database refused a row or a commit.
    bool GaveUp() const;
    // Why, once it gave up for the lock or the program's end.
    LockWait::Stop Stopped() const;
    // The database's own reason, once it refused; empty otherwise.
    QString Refusal() const;
    // Why it gave up, in words, whatever the cause.
    QString StopReason() const;
};
