#pragma once

#include "db_error.h"
#include "db_statement.h"

#include <QString>

#include <vector>

class Recordset;

// One open database file (a SQLite file under the program's ".mdb" names).
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database for reading and writing (reading only when
    // the file is write-protected). Never creates a file.
    DbResult Open(const QString& path);
    // Closes the recordsets opened on it first. A transaction still open is
    // rolled back: writers commit before they close.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const QString& Path() const { return path_; }

    // An explicit transaction groups many writes into one commit; rows written
    // inside it are readable on this connection at once, by others after Commit.
    DbResult Begin();
    // Begins a transaction that starts reading at once: until Commit, it reads
    // one committed state of the file, whatever others try to commit.
    DbResult BeginRead();
    DbResult Commit();
    DbResult Rollback();
    bool InTransaction() const;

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

    sqlite3* db_ = nullptr;
    QString path_;
    std::vector<Recordset*> recordsets_;
    Statement begin_;
    Statement readLock_;
    Statement commit_;
    Statement rollback_;
};
