#pragma once

#include "db_error.h"
#include "db_statement.h"

#include <QString>

#include <vector>

class LockWait;
class Recordset;

// One open database file (a SQLite file under the program's ".mdb" names).
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database for reading and writing (reading only when
    // the file is write-protected). Never creates a file. Every commit on it
    // is on the disk, the journal's removal included, when Commit returns.
    // The open reads the file, so a lock another program holds is met there,
    // and waited out by `wait` as SetLockWait says.
    DbResult Open(const QString& path, LockWait* wait = nullptr);
    // Closes the recordsets opened on it first. A transaction still open is
    // rolled back: writers commit before they close.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const QString& Path() const { return path_; }

    // An explicit transaction groups many writes into one commit; rows written
    // inside it are readable on this connection at once, by others after Commit.
    DbResult Begin();
    // Begins a transaction that takes the file's write lock at once, so that
    // a lock another program holds is met here, where it can be waited out:
    // a transaction that has read and then finds the file locked for its
    // first write fails at once, whatever the wait.
    DbResult BeginWrite();
    // Begins a transaction that starts reading at once: until Commit, it reads
    // one committed state of the file, whatever others try to commit.
    DbResult BeginRead();
    DbResult Commit();
    DbResult Rollback();
    bool InTransaction() const;

    // From now until the connection closes, a lock that another program
    // holds on the file is waited out by `wait` (not owned; null takes it
    // away). Without one, a statement gives up after a short wait.
    void SetLockWait(LockWait* wait);

    struct ColumnInfo {
        QString name;
        QString type;   // as declared
        int primaryKey; // 1-based place in the primary key; 0 when not part of it
    };
    // The columns of a table in their order; empty when there is no such table.
    DbResult TableColumns(const QString& table, std::vector<ColumnInfo>& columns);

    sqlite3* Handle() const { return db_; }

private:
    friend class Recordset;
    DbResult Run(Statement& statement, const char* sql);
    void Attach(Recordset* recordset);
    void Detach(Recordset* recordset);
    static int OnBusy(void* connection, int attempts);

    sqlite3* db_ = nullptr;
    LockWait* lockWait_ = nullptr;
    QString path_;
    std::vector<Recordset*> recordsets_;
    Statement begin_;
    Statement beginWrite_;
    Statement readLock_;
    Statement commit_;
    Statement rollback_;
};
