#pragma once

#include "core/store/log_record.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

// Helpers of the data-store tests: databases made from the built templates,
// and plain SQLite access that checks what our layer wrote.

// Copies a template of the application folder (e.g. "DB/proto97.mdb") to a
// new file in it; the path of the copy.
inline QString CopyTemplate(const QString& folder, const QString& templ, const QString& copy)
{
    const QString path = folder + u'/' + copy;
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(folder + u'/' + templ, path)) << qPrintable(templ);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Runs SQL of the test on its own connection.
inline void ExecSql(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << qPrintable(sql);
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row of a query on an open connection, as
// text ("" when no row).
inline QString QueryText(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    QString text;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << qPrintable(sql);
    sqlite3_finalize(stmt);
    return text;
}

// The same on the test's own connection, which rolls back what a killed
// writer left behind.
inline QString QueryText(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QString text = QueryText(db, sql);
    sqlite3_close(db);
    return text;
}

inline int64_t RowCount(const QString& path, const QString& table = QStringLiteral("Logs"))
{
    return QueryText(path, QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

// A log record at a time with every field set from one number, so records
// differ from each other in every field.
inline LogRecord SampleRecord(DateTime at, int n)
{
    LogRecord r;
    r.TimeDate = at;
    r.TimeDateLH = at;
    r.DatoPT = static_cast<int16_t>(n % 30000);
    r.Dato0 = static_cast<int16_t>(n % 7);
    r.Dato1 = -1;
    r.Dato2 = static_cast<float>(n % 1000) / 10.0f + 0.05f;
    r.Dato3 = static_cast<int16_t>(n % 3000);
    r.Dato4 = 0;
    r.Dato5 = static_cast<int16_t>(n % 130);
    r.Dato6 = -1.5f;
    r.Dato7 = static_cast<int16_t>(-(n % 100));
    r.Dato8 = n * 1000;
    r.Dato9 = -n;
    r.Dato10 = 123456.789 + n;
    r.Dato11 = 0.1 * n;
    r.Dato12 = 12;
    r.Dato13 = 1.0f / 3.0f;
    r.Dato14 = static_cast<int16_t>(n % 250);
    r.Dato15 = 0;
    r.Dato16 = 32767;
    return r;
}
