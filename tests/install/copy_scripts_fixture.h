#pragma once

#include "install/bash_lines.h"
#include "install/user_files.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// The folders of one run of scripts/backup or scripts/restore: the
// application folder, the home folder where the copies go, the folder the
// script is started from, and its temporary folder.
struct CopyFolders {
    QString root;

    QString App() const { return root + QStringLiteral("/app"); }
    QString Home() const { return root + QStringLiteral("/home"); }
    QString Cwd() const { return root + QStringLiteral("/cwd"); }
    QString Tmp() const { return root + QStringLiteral("/tmp"); }
};

// Waits up to half a minute for the condition; whether it came.
bool WaitUntil(const std::function<bool()>& condition);

// The journal SQLite keeps beside the database, when there is one.
QString JournalBeside(const QString& database);

// Another program writing a database: a sqlite3 shell inside a write
// transaction. With large changes its small page cache spills them into the
// database file, and it holds the lock that keeps every reader out until the
// transaction ends; with a small one it holds only the lock that keeps other
// writers out, and its journal, not yet synced, lies beside the database.
class SqliteShellWriter {
public:
    enum class Changes { Large, Small };
    SqliteShellWriter(const QString& database, Changes changes);
    ~SqliteShellWriter();
    SqliteShellWriter(const SqliteShellWriter&) = delete;
    SqliteShellWriter& operator=(const SqliteShellWriter&) = delete;

    // Inside its transaction; else what the shell said.
    ::testing::AssertionResult Holding();
    // Ends the transaction undone, as the program does after a failed write,
    // and waits for the shell to end.
    void RollBack();
    // Ends the shell as a crash does, leaving its journal hot.
    void Crash();

private:
    QProcess shell_;
};

// Kills the log writer child in the middle of a transaction, once it has
// written uncommitted pages into the database: the journal left beside it is
// hot, and only SQLite's rollback makes the database whole again.
void LeaveHotJournal(const QString& database);

// Runs the scripts as the user runs them, each case in folders of its own
// under a temporary folder.
class CopyScriptsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The empty folders of a case named `name`, the application folder
    // seeded as after some use when `seeded`. Use with ASSERT_NO_FATAL_FAILURE.
    void MakeFolders(const QString& name, CopyFolders& folders, bool seeded = true, bool programClosed = true);

    // bash started in the case's current folder, with HOME, TMPDIR and
    // PELMO_HOME naming the case's folders.
    static BashRun InFolders(const CopyFolders& folders);

    // scripts/backup with the arguments, as bash runs it.
    static BashResult Backup(const BashRun& run, const QString& arguments = QString());
    // scripts/restore on the archive.
    static BashResult Restore(const BashRun& run, const QString& archive);

    // A backup into the home folder that succeeded: the path it printed, the
    // one archive there; empty, with a failure, otherwise.
    static QString BackupToHome(const CopyFolders& folders);

    // The archive's members, unpacked into a folder of the case: that
    // folder.
    static QString Unpack(const QString& archive, const QString& folder);

    QString Path(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// The script ended with a sentence and a status other than 0, and left
// nothing of its own: the home folder holds what it held, the application
// folder is as it was, byte for byte, and the current and temporary folders
// are empty.
void ExpectFailedLeavingNothing(const BashResult& result, const CopyFolders& folders, const FileContents& appBefore,
                                const QStringList& homeBefore = {});
