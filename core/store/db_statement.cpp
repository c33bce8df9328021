/*
 * Maps a connection's failures to DbError, prepares statements, quotes identifiers and binds
 * DbValue alternatives by their index.
 */
#include "db_statement.h"

#include "db_file_open.h"

DbError LastDbError(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    const QString description = QString::fromUtf8(sqlite3_errmsg(db));
    // Key conflicts become kMultipleStepError, so callers can tell a duplicate row from other
    // failures.
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
        || code == SQLITE_CONSTRAINT_ROWID)
        return {kMultipleStepError, description};
    // SQLite does not say which file, nor why.
    if ((code & 0xFF) == SQLITE_CANTOPEN && !LastDatabaseFileFailure().isEmpty())
        return {code, description + QStringLiteral(" (") + LastDatabaseFileFailure() + u')'};
    return {code, description};
}

DbError NotOpenError() { return {SQLITE_MISUSE, QStringLiteral("database non aperto")}; }

DbResult Statement::Prepare(sqlite3* db, const QString& sql)
{
    // A statement already held is finalized first. sqlite3_finalize accepts null, and on a failed
    // prepare stmt_ stays null.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK)
        return LastDbError(db);
    return {};
}

QString QuotedName(const QString& name)
{
    QString quoted = name;
    // Inner quotes are doubled: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void BindValue(sqlite3_stmt* stmt, int param, const DbValue& value)
{
    // Indices follow DbValue's order. Index 0, the monostate, reaches default and binds NULL.
    switch (value.index()) {
    case 1:
        sqlite3_bind_int64(stmt, param, *std::get_if<int64_t>(&value));
        break;
    case 2:
        sqlite3_bind_double(stmt, param, *std::get_if<double>(&value));
        break;
    case 3: {
        const QByteArray utf8 = std::get_if<QString>(&value)->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since utf8 is destroyed at the end of this
        // case.
        sqlite3_bind_text(stmt, param, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(stmt, param);
    }
}
