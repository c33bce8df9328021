#pragma once

#include "db_error.h"

#include <sqlite3.h>

#include <QString>

#include <cstdint>
#include <variant>

// The last failure of a connection as a DbError; a refused key becomes
// kMultipleStepError.
DbError LastDbError(sqlite3* db);
// An operation on a connection or recordset that is not open.
DbError NotOpenError();

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept
    {
        std::swap(stmt_, other.stmt_);
        return *this;
    }

    DbResult Prepare(sqlite3* db, const QString& sql);
    sqlite3_stmt* get() const { return stmt_; }
    bool IsPrepared() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A field value as stored: null, integer, floating point or text. A single is
// stored as the double of its float value.
using DbValue = std::variant<std::monostate, int64_t, double, QString>;

// Binds a value to a parameter (1-based).
void BindValue(sqlite3_stmt* stmt, int param, const DbValue& value);

// An identifier of our own inside double quotes, for SQL texts built from
// table and column names.
QString QuotedName(const QString& name);
