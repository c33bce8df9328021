#pragma once

#include "install/user_files.h"

#include <QString>

// The log database of the vehicle the copy tests write to, in the
// application folder, and its rows once seeded.
inline const QString kLogDatabase = QStringLiteral("DATA/AB123CD_ 2026.mdb");
inline constexpr int kLogRows = 20000;

// Lays out at `app` an application folder after some use: the shipped files,
// a registry holding two vehicles, a log database for each, an import's
// archive folder and report, a consumption report, names with blanks among
// them; and, once the program has closed, the settings and the trace log.
// Use with ASSERT_NO_FATAL_FAILURE.
void SeedUsedAppFolder(const QString& app, bool programClosed);

// The user's files as UserFiles gives them, each database (the registry and
// the log databases) by its sqlite3 dump rather than its bytes: a copy holds
// the same rows in pages of its own.
FileContents UserData(const QString& appFolder);

// The sqlite3 shell's dump of the database, read-only; the shell's complaint
// when it cannot read it.
QByteArray Dump(const QString& database);
