#include "db_connection.h"

#include "db_file_open.h"
#include "db_lock_wait.h"
#include "record_set.h"

#include "core/regular_file.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Without a LockWait, another program holding the file makes a statement
// wait this long before it gives up.
constexpr int kBusyTimeoutMs = 2000;

} // namespace

Connection::~Connection() { Close(); }

DbResult Connection::Open(const QString& path, LockWait* wait)
{
    Close();
    OpenOnlyRegularDatabaseFiles();
    ForgetDatabaseFileFailure();
    const QFileInfo file(path);
    if (!file.exists())
        return DbError{SQLITE_CANTOPEN, QStringLiteral("il file non esiste")};
    if (!file.isFile())
        return DbError{SQLITE_CANTOPEN, kNotARegularFile};
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const DbError error = db ? LastDbError(db) : DbError{rc, QString::fromUtf8(sqlite3_errstr(rc))};
        sqlite3_close(db);
        return error;
    }
    sqlite3_extended_result_codes(db, 1);
    // A misspelt name in double quotes must fail, not turn into a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    db_ = db;
    path_ = path;
    SetLockWait(wait);
    // Deleting the rollback journal is what commits: EXTRA syncs its folder
    // after that, or a power cut can bring the journal back and undo a commit
    // already reported. The pragma reads the schema, so a lock another
    // program holds is met, and waited out, here.
    if (sqlite3_exec(db_, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const DbError error = LastDbError(db_);
        Close();
        return error;
    }
    return {};
}

void Connection::Close()
{
    while (!recordsets_.empty())
        recordsets_.back()->Close();
    begin_ = {};
    beginWrite_ = {};
    readLock_ = {};
    commit_ = {};
    rollback_ = {};
    sqlite3_close_v2(db_);
    db_ = nullptr;
    lockWait_ = nullptr;
    path_.clear();
}

void Connection::SetLockWait(LockWait* wait)
{
    lockWait_ = wait;
    if (!db_)
        return;
    if (wait)
        sqlite3_busy_handler(db_, &Connection::OnBusy, this);
    else
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

int Connection::OnBusy(void* connection, int attempts)
{
    auto* self = static_cast<Connection*>(connection);
    return self->lockWait_->KeepWaiting(attempts, self->path_) ? 1 : 0;
}

DbResult Connection::Run(Statement& statement, const char* sql)
{
    if (!db_)
        return NotOpenError();
    if (!statement.IsPrepared())
        if (DbResult prepared = statement.Prepare(db_, QString::fromLatin1(sql)); !prepared)
            return prepared;
    const int rc = sqlite3_step(statement.get());
    sqlite3_reset(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        return LastDbError(db_);
    return {};
}

DbResult Connection::Begin() { return Run(begin_, "BEGIN"); }
DbResult Connection::BeginWrite() { return Run(beginWrite_, "BEGIN IMMEDIATE"); }
DbResult Connection::BeginRead()
{
    if (DbResult began = Begin(); !began)
        return began;
    // Any read of the main database takes the lock; this one reads a header field.
    if (DbResult locked = Run(readLock_, "PRAGMA main.schema_version"); !locked) {
        (void)Rollback();
        return locked;
    }
    return {};
}

DbResult Connection::Commit() { return Run(commit_, "COMMIT"); }
DbResult Connection::Rollback() { return Run(rollback_, "ROLLBACK"); }

bool Connection::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

DbResult Connection::TableColumns(const QString& table, std::vector<ColumnInfo>& columns)
{
    columns.clear();
    if (!db_)
        return NotOpenError();
    Statement query;
    if (DbResult prepared = query.Prepare(db_, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
        !prepared)
        return prepared;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(query.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        columns.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0))),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 1))),
                           sqlite3_column_int(query.get(), 2)});
    }
    if (rc != SQLITE_DONE) {
        columns.clear();
        return LastDbError(db_);
    }
    return {};
}

void Connection::Attach(Recordset* recordset) { recordsets_.push_back(recordset); }

void Connection::Detach(Recordset* recordset)
{
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), recordset), recordsets_.end());
}
