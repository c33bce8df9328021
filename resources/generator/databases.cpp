/*
 * Creates empty SQLite files from schema files. CreateDatabase replaces a file by running its
 * schema in a new database, and CopyFile replaces one file with a copy of another. WriteDatabases
 * builds the log template once and copies it under the two other names before making the registry.
 */
#include "databases.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

bool CreateDatabase(const QString& path, const QString& schemaFile)
{
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pelmo_resgen: cannot read %s\n", qPrintable(schemaFile));
        return false;
    }
    const QByteArray sql = schema.readAll();
    // The old file is removed first, so the schema runs in a new, empty database.
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
              == SQLITE_OK;
    char* error = nullptr;
    // sqlite3_exec runs each statement of the schema in turn, and it is skipped when opening
    // failed.
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "pelmo_resgen: cannot make %s: %s\n", qPrintable(path),
                     error ? error : sqlite3_errmsg(db));
    // Both calls accept null, so cleanup runs on every path; a handle from a failed open still
    // needs closing.
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

bool CopyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(to);
    if (QFile::copy(from, to))
        return true;
    std::fprintf(stderr, "pelmo_resgen: cannot write %s\n", qPrintable(to));
    return false;
}

} // namespace

bool WriteDatabases(const QString& dbFolder, const QString& schemaFolder)
{
    const QString logTemplate = dbFolder + QStringLiteral("/proto97.mdb");
    // The chain stops at the first failure and leaves the later files unmade.
    return CreateDatabase(logTemplate, schemaFolder + QStringLiteral("/logs.sql"))
           && CopyFile(logTemplate, dbFolder + QStringLiteral("/proto2k.mdb"))
           && CopyFile(logTemplate, dbFolder + QStringLiteral("/proto2k2.mdb"))
           && CreateDatabase(dbFolder + QStringLiteral("/Anagrafica97.mdb"), schemaFolder + QStringLiteral("/anagrafica.sql"));
}
