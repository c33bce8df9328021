#include "log_table.h"

#include "core/app_folder.h"
#include "core/conversions.h"
#include "core/program_end.h"
#include "db_lock_wait.h"
#include "db_messages.h"
#include "db_statement.h"

#include <array>
#include <set>

namespace Funzioni {

std::unique_ptr<Connection> LogsConnection;
std::unique_ptr<Recordset> LogsRecordset;

} // namespace Funzioni

using namespace Funzioni;

namespace {

using Clock = std::chrono::steady_clock;

const std::array<QString, kLogFieldCount> kLogFieldNames = {
    QStringLiteral("TimeDate"), QStringLiteral("TimeDateLH"), QStringLiteral("DatoPT"), QStringLiteral("Dato0"),
    QStringLiteral("Dato1"),    QStringLiteral("Dato2"),      QStringLiteral("Dato3"),  QStringLiteral("Dato4"),
    QStringLiteral("Dato5"),    QStringLiteral("Dato6"),      QStringLiteral("Dato7"),  QStringLiteral("Dato8"),
    QStringLiteral("Dato9"),    QStringLiteral("Dato10"),     QStringLiteral("Dato11"), QStringLiteral("Dato12"),
    QStringLiteral("Dato13"),   QStringLiteral("Dato14"),     QStringLiteral("Dato15"), QStringLiteral("Dato16")};

// What the writer keeps between rows: the batch and its transaction, and the
// failures told since the table opened.
struct WriterState {
    int batchDepth = 0;
    int64_t maxRows = 0;
    Clock::duration maxAge{};
    int64_t rowsInTransaction = 0; // lost if the transaction is rolled back
    int64_t rowsLost = 0;          // over the process's life
    QString lossReason;            // of the last failure that lost rows
    QString rowFailure;            // why AddLogRecord last refused a row; empty for a duplicate
    // Why the database refused a row or a commit of the batch for another
    // reason than a duplicate (a read-only file, a full disk, an I/O error):
    // the batch's writer stops there, as after the user's Annulla.
    QString refusal;
    int64_t rowsSinceAttempt = 0;
    Clock::time_point lastAttempt;
    // Set once a failure has rolled a transaction back: from then on each row
    // is committed on its own, so no further row reported stored is lost.
    bool rowByRow = false;
    std::set<int32_t> told;
    std::unique_ptr<LockWait> lockWait; // of the outermost batch
};

WriterState& Writer()
{
    static WriterState state;
    return state;
}

// Failures that come back for every row until something outside changes.
bool Repeats(int32_t number)
{
    switch (number & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_MISUSE:
        return true;
    default:
        return false;
    }
}

// Whether, and why, the batch's writer stopped writing: the user, asked after
// a long wait for another program's lock, chose to, or the program is ending.
LockWait::Stop WriterStop()
{
    const std::unique_ptr<LockWait>& wait = Writer().lockWait;
    return wait ? wait->Stopped() : LockWait::Stop::No;
}

bool WriterGaveUp() { return WriterStop() != LockWait::Stop::No || !Writer().refusal.isEmpty(); }

// Why the batch's writer stopped, in words.
QString StopText()
{
    const LockWait::Stop stop = WriterStop();
    return stop != LockWait::Stop::No ? LockWait::StopReason(stop) : Writer().refusal;
}

// What stopped a write: once the writer stopped, why it did.
QString FailureText(const DbError& error) { return WriterGaveUp() ? StopText() : error.description; }

// Inside a batch, a failure that is no duplicate stops the writer: each row
// after it would fail for the same reason, or be stored beside a gap that
// nobody would notice.
void StopOnRefusal(const DbError& error)
{
    if (Writer().batchDepth > 0 && !WriterGaveUp())
        Writer().refusal = error.description;
}

void TellFailure(const DbError& error)
{
    // The user has just chosen to stop writing: the writer says what was not
    // stored, without a box for each failure that follows.
    if (WriterGaveUp())
        return;
    if (Repeats(error.number) && !Writer().told.insert(error.number).second)
        return;
    ShowDatabaseError(error);
}

// Rows of a transaction that SQLite rolled back on a failure are gone though
// they were reported stored: the message says so. It gives no count: the
// caller's own summary counts every line not stored, this transaction's
// rows among them, and the two would disagree.
void TellFailure(DbError error, int64_t lostRows)
{
    if (lostRows > 0) {
        Writer().lossReason = FailureText(error);
        error.description += QStringLiteral(" (record non salvati)");
        Writer().told.erase(error.number);
    }
    TellFailure(error);
}

int64_t RowsLostIfRolledBack()
{
    WriterState& writer = Writer();
    if (writer.rowsInTransaction == 0 || (LogsConnection && LogsConnection->InTransaction()))
        return 0;
    writer.rowByRow = true;
    const int64_t lost = std::exchange(writer.rowsInTransaction, 0);
    writer.rowsLost += lost;
    return lost;
}

bool CommitRows()
{
    WriterState& writer = Writer();
    writer.rowsSinceAttempt = 0;
    writer.lastAttempt = Clock::now();
    if (!LogsConnection || !LogsConnection->InTransaction()) {
        writer.rowsInTransaction = 0;
        return true;
    }
    const DbResult committed = LogsConnection->Commit();
    // Timed from the attempt's end: a commit that waited for a busy file
    // must not make every following row wait again.
    writer.lastAttempt = Clock::now();
    if (!committed) {
        // A commit whose lock the user gave up waiting for keeps its
        // transaction open: its rows go now. One left open by another
        // failure is tried again later.
        if (WriterGaveUp() && LogsConnection->InTransaction())
            (void)LogsConnection->Rollback();
        TellFailure(committed.Error(), RowsLostIfRolledBack());
        StopOnRefusal(committed.Error());
        return false;
    }
    writer.rowsInTransaction = 0;
    return true;
}

bool CommitDue()
{
    const WriterState& writer = Writer();
    return writer.rowsSinceAttempt >= writer.maxRows || Clock::now() - writer.lastAttempt >= writer.maxAge;
}

// Closes the table, committing its pending rows; a transaction still open
// after a failed commit is rolled back with the connection, and told.
void CloseLog()
{
    if (LogsConnection && LogsConnection->InTransaction() && !CommitRows() && LogsConnection->InTransaction()) {
        (void)LogsConnection->Rollback();
        TellFailure(DbError{SQLITE_ABORT, QStringLiteral("chiusura del database")}, RowsLostIfRolledBack());
    }
    LogsRecordset.reset();
    LogsConnection.reset();
    Writer().rowsInTransaction = 0;
    Writer().rowByRow = false;
    Writer().told.clear();
}

const QString kNoLogDatabase = QStringLiteral(", non è un database dei log utilizzabile");

// A file of no bytes opens as a database without tables.
bool IsEmptyFile(Connection& connection)
{
    Statement pages;
    return pages.Prepare(connection.Handle(), QStringLiteral("PRAGMA page_count")) &&
           sqlite3_step(pages.get()) == SQLITE_ROW && sqlite3_column_int64(pages.get(), 0) == 0;
}

// SQLite's rule: a declared type that holds "INT" keeps whole numbers as
// integers. A REAL or TEXT key would turn the seconds into another type, and
// the table could not be read back by its keys.
bool IsIntegerType(const QString& declared) { return declared.contains(QStringLiteral("INT"), Qt::CaseInsensitive); }

// Logs must hold every field, with TimeDate the whole primary key and an
// integer, so the rows have one key each and a second record for a second is
// refused. Checked before any row is written.
bool HasUsableLogsTable(Connection& connection, QString& reason)
{
    std::vector<Connection::ColumnInfo> columns;
    if (DbResult read = connection.TableColumns(QStringLiteral("Logs"), columns); !read) {
        reason = read.Error().description;
        return false;
    }
    if (columns.empty()) {
        reason = IsEmptyFile(connection) ? QStringLiteral("il file è vuoto") + kNoLogDatabase
                                         : QStringLiteral("la tabella Logs non esiste");
        return false;
    }
    int keyColumns = 0;
    const Connection::ColumnInfo* timeDateKey = nullptr;
    for (const Connection::ColumnInfo& column : columns) {
        if (column.primaryKey > 0) {
            ++keyColumns;
            if (column.name.compare(kLogFieldNames[kTimeDate], Qt::CaseInsensitive) == 0)
                timeDateKey = &column;
        }
    }
    if (keyColumns != 1 || !timeDateKey) {
        reason = QStringLiteral("nella tabella Logs TimeDate non è la chiave");
        return false;
    }
    if (!IsIntegerType(timeDateKey->type)) {
        reason = QStringLiteral("nella tabella Logs la chiave TimeDate non è di tipo INTEGER") + kNoLogDatabase;
        return false;
    }
    return true;
}

bool OpenLog(const QString& dbPath, std::optional<KeyRange> span, LogFieldSet readFields, QString* whyNot)
{
    CloseLog();
    auto connection = std::make_unique<Connection>();
    QString reason;
    if (DbResult opened = connection->Open(dbPath, Writer().lockWait.get()); !opened)
        reason = opened.Error().description;
    else
        HasUsableLogsTable(*connection, reason);
    auto recordset = std::make_unique<Recordset>(*connection);
    if (reason.isEmpty())
        if (DbResult opened = recordset->Open(LogTableSource(span, std::move(readFields))); !opened)
            reason = opened.Error().description;
    if (!reason.isEmpty()) {
        if (WriterGaveUp())
            reason = StopText();
        if (whyNot)
            *whyNot = reason;
        else
            ShowCannotOpenDatabase(dbPath, reason);
        return false;
    }
    recordset->SetReadErrorHandler([](const DbError& error) { TellFailure(error); });
    LogsConnection = std::move(connection);
    LogsRecordset = std::move(recordset);
    return true;
}

} // namespace

QString LogDatabaseName(const QString& plate, int year) { return plate + u'_' + NumberText(year); }

QString LogDatabasePath(const QString& plate, int year)
{
    return AppPath(QStringLiteral("DATA/") + LogDatabaseName(plate, year) + QStringLiteral(".mdb"));
}

QString LogDatabasePath(const QString& plate, const QString& year)
{
    return AppPath(QStringLiteral("DATA/") + plate + QStringLiteral("_ ") + year + QStringLiteral(".mdb"));
}

QString LogTemplatePath(int16_t tipoDB)
{
    switch (tipoDB) {
    case 0:
        return AppPath(QStringLiteral("DB/proto97.mdb"));
    case 1:
        return AppPath(QStringLiteral("DB/proto2k.mdb"));
    case 2:
        return AppPath(QStringLiteral("DB/proto2k2.mdb"));
    default:
        return {};
    }
}

RecordSource LogTableSource(std::optional<KeyRange> span, LogFieldSet readFields)
{
    return {QStringLiteral("Logs"), kLogFieldNames[kTimeDate], QStringList(kLogFieldNames.begin(), kLogFieldNames.end()),
            span, std::move(readFields)};
}

LogRecord ReadLogRecord(const Recordset& logs)
{
    const auto i16 = [&logs](int pos) { return static_cast<int16_t>(logs.FieldInt(pos)); };
    const auto i32 = [&logs](int pos) { return static_cast<int32_t>(logs.FieldInt(pos)); };
    LogRecord r;
    r.TimeDate = logs.FieldDate(kTimeDate);
    r.TimeDateLH = logs.FieldDate(kTimeDateLH);
    r.DatoPT = i16(kDatoPT);
    r.Dato0 = i16(kDato0);
    r.Dato1 = i16(kDato1);
    r.Dato2 = logs.FieldFloat(kDato2);
    r.Dato3 = i16(kDato3);
    r.Dato4 = i16(kDato4);
    r.Dato5 = i16(kDato5);
    r.Dato6 = logs.FieldFloat(kDato6);
    r.Dato7 = i16(kDato7);
    r.Dato8 = i32(kDato8);
    r.Dato9 = i32(kDato9);
    r.Dato10 = logs.FieldDouble(kDato10);
    r.Dato11 = logs.FieldDouble(kDato11);
    r.Dato12 = i16(kDato12);
    r.Dato13 = logs.FieldFloat(kDato13);
    r.Dato14 = i16(kDato14);
    r.Dato15 = logs.FieldFloat(kDato15);
    r.Dato16 = i16(kDato16);
    return r;
}

namespace Funzioni {

bool OpenLogTable(const QString& dbPath, QString* whyNot) { return OpenLog(dbPath, std::nullopt, std::nullopt, whyNot); }

bool OpenLogTableRange(const QString& dbPath, DateTime dateFrom, DateTime dateTo, LogFieldSet readFields)
{
    return OpenLog(dbPath, KeyRange{dateFrom.Seconds(), dateTo.Seconds()}, std::move(readFields), nullptr);
}

void CloseLogTable() { CloseLog(); }

int16_t AddLogRecord(const LogRecord& record)
{
    WriterState& writer = Writer();
    // The rows stored until the program was asked to end are committed, and
    // no more: it ends as soon as the writer has seen this.
    if (writer.batchDepth > 0 && ProgramEnding() && !WriterGaveUp()) {
        CommitRows();
        writer.lockWait->StopForProgramEnd();
    }
    if (WriterGaveUp()) {
        writer.rowFailure = StopText();
        return 1;
    }
    if (!LogsRecordset) {
        writer.rowFailure = NotOpenError().description;
        TellFailure(NotOpenError());
        StopOnRefusal(NotOpenError());
        return 1;
    }
    if (writer.batchDepth > 0 && !writer.rowByRow && !LogsConnection->InTransaction()) {
        if (DbResult began = LogsConnection->BeginWrite(); !began) {
            writer.rowFailure = FailureText(began.Error());
            TellFailure(began.Error());
            StopOnRefusal(began.Error());
            return 1;
        }
        writer.rowsSinceAttempt = 0;
        writer.lastAttempt = Clock::now();
    }
    const std::array<DbValue, kLogFieldCount> values = {
        record.TimeDate.Seconds(),     record.TimeDateLH.Seconds(),  int64_t{record.DatoPT},
        int64_t{record.Dato0},         int64_t{record.Dato1},        double{record.Dato2},
        int64_t{record.Dato3},         int64_t{record.Dato4},        int64_t{record.Dato5},
        double{record.Dato6},          int64_t{record.Dato7},        int64_t{record.Dato8},
        int64_t{record.Dato9},         record.Dato10,                record.Dato11,
        int64_t{record.Dato12},        double{record.Dato13},        int64_t{record.Dato14},
        double{record.Dato15},         int64_t{record.Dato16}};
    const DbResult added = LogsRecordset->AddNew(kLogFieldNames, values);
    if (added) {
        if (LogsConnection->InTransaction()) {
            ++writer.rowsInTransaction;
            ++writer.rowsSinceAttempt;
            if (CommitDue())
                CommitRows();
        }
        return 0;
    }
    // A refused row leaves nothing pending behind.
    if (added.Error().number == kMultipleStepError) {
        writer.rowFailure.clear();
        return 1;
    }
    writer.rowFailure = FailureText(added.Error());
    // The message waits for the user: the rows before it are committed first.
    const int64_t lost = RowsLostIfRolledBack();
    if (writer.rowsInTransaction > 0)
        CommitRows();
    TellFailure(added.Error(), lost);
    StopOnRefusal(added.Error());
    return 1;
}

} // namespace Funzioni

int64_t LogRowsLost() { return Writer().rowsLost; }

QString LogRowsLostReason() { return Writer().lossReason; }

QString LastLogRecordFailure() { return Writer().rowFailure; }

LogWriteBatch::LogWriteBatch(std::chrono::milliseconds maxAge, int64_t maxRows,
                             std::function<void()> serveWhileWaiting)
{
    WriterState& writer = Writer();
    if (writer.batchDepth++ == 0) {
        writer.refusal.clear();
        writer.maxRows = maxRows;
        writer.maxAge = maxAge;
        writer.lockWait = std::make_unique<LockWait>(std::move(serveWhileWaiting));
        if (LogsConnection)
            LogsConnection->SetLockWait(writer.lockWait.get());
    }
}

LogWriteBatch::~LogWriteBatch()
{
    WriterState& writer = Writer();
    if (--writer.batchDepth > 0)
        return;
    CommitRows();
    if (LogsConnection)
        LogsConnection->SetLockWait(nullptr);
    writer.lockWait.reset();
    writer.refusal.clear();
}

bool LogWriteBatch::Commit() { return CommitRows(); }

bool LogWriteBatch::GaveUp() const { return WriterGaveUp(); }

LockWait::Stop LogWriteBatch::Stopped() const { return WriterStop(); }

QString LogWriteBatch::Refusal() const { return Writer().refusal; }

QString LogWriteBatch::StopReason() const { return StopText(); }
