#include "core/db_test_support.h"
#include "install/copy_scripts_fixture.h"
#include "install/used_app_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>

namespace {

using BackupScriptTest = CopyScriptsTest;

// The copy lands in the home folder under its name of the day and the time,
// readable by the user alone, and holds the user's data and nothing else:
// each database with every row, the other files byte for byte. The settings
// and the trace log go in when the program has written them. The
// application folder is left as it was.
TEST_F(BackupScriptTest, TheCopyHoldsTheUsersDataAndNothingElse)
{
    for (const bool programClosed : {false, true}) {
        SCOPED_TRACE(programClosed ? "with the settings and the trace log" : "before the program first closed");
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(programClosed ? "closed" : "first", folders, true, programClosed));
        const FileContents before = AllFiles(folders.App());

        const QString archive = BackupToHome(folders);
        ASSERT_FALSE(archive.isEmpty());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/pelmoravin-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.tar\\.gz$"))
                        .match(archive)
                        .hasMatch())
            << qPrintable(archive);
        EXPECT_EQ(QFileInfo(archive).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_EQ(Changes(before, AllFiles(folders.App())), std::vector<std::string>{});
        EXPECT_EQ(Entries(folders.Cwd()), QStringList{});
        EXPECT_EQ(Entries(folders.Tmp()), QStringList{});

        const QString unpacked = Unpack(archive, folders.root + "/unpacked");
        EXPECT_EQ(Changes(UserData(folders.App()), UserData(unpacked)), std::vector<std::string>{});
        FileContents everything = AllFiles(unpacked);
        for (const char* folder : {"DB", "DATA", "REPORT"})
            EXPECT_EQ(everything.erase(QString::fromLatin1(folder)), 1u) << folder;
        EXPECT_EQ(Changes(UserFiles(unpacked), everything), std::vector<std::string>{});
    }
}

// A database that another program is writing, or that a crash left torn
// with its journal, goes into the copy whole and consistent: alone, without
// a journal, it passes SQLite's integrity check and holds the committed
// rows and nothing else. The copy waits while the writer holds its lock.
TEST_F(BackupScriptTest, ADatabaseBeingWrittenOrLeftTornGoesInWithItsCommittedRowsOnly)
{
    enum class Writer { RollsBack, Crashes, CrashedBefore };
    const std::pair<const char*, Writer> writers[] = {
        {"a sqlite3 shell that rolls back while the copy waits", Writer::RollsBack},
        {"a sqlite3 shell killed while the copy waits", Writer::Crashes},
        {"a log writer killed before the copy", Writer::CrashedBefore},
    };
    int run = 0;
    for (const auto& [what, writer] : writers) {
        SCOPED_TRACE(what);
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::number(++run), folders));
        const QString database = folders.App() + u'/' + kLogDatabase;
        QByteArray committed = Dump(database);
        std::optional<SqliteShellWriter> shell;
        BashRun bash = InFolders(folders);
        if (writer == Writer::CrashedBefore) {
            ASSERT_NO_FATAL_FAILURE(LeaveHotJournal(database));
            // What SQLite rolls back to, on copies of the two files.
            const QString scratch = folders.root + "/committed.mdb";
            ASSERT_TRUE(QFile::copy(database, scratch));
            ASSERT_TRUE(QFile::copy(database + "-journal", scratch + "-journal"));
            EXPECT_EQ(QueryText(scratch, QStringLiteral("PRAGMA integrity_check")), "ok");
            committed = Dump(scratch);
            ASSERT_TRUE(QFile::remove(scratch));
        } else {
            ASSERT_TRUE(shell.emplace(database, SqliteShellWriter::Changes::Large).Holding());
            bash.meanwhile = [&](pid_t) {
                EXPECT_TRUE(WaitUntil([&] { return !Entries(folders.Home()).isEmpty(); }));
                QThread::msleep(1000);
                EXPECT_EQ(Entries(folders.Home()).filter(QRegularExpression(QStringLiteral("^pelmoravin-"))),
                          QStringList{})
                    << "the copy did not wait for the writer";
                if (writer == Writer::RollsBack)
                    shell->RollBack();
                else
                    shell->Crash();
            };
        }

        const BashResult backup = Backup(bash);
        ASSERT_EQ(backup.status, 0) << backup.output.constData();
        const QStringList archives = Entries(folders.Home());
        ASSERT_EQ(archives.size(), 1);
        const QString unpacked = Unpack(folders.Home() + u'/' + archives[0], folders.root + "/unpacked");
        EXPECT_EQ(Entries(unpacked + "/DATA").filter(QStringLiteral("-journal")), QStringList{});
        const QString copy = unpacked + u'/' + kLogDatabase;
        EXPECT_EQ(QueryText(copy, QStringLiteral("PRAGMA integrity_check")), "ok");
        EXPECT_EQ(Dump(copy), committed);
        EXPECT_EQ(RowCount(copy) % kLogRows, 0);
    }
}

// Past a minute of waiting for another program's lock, the copy gives up,
// says which database was locked, and leaves nothing behind.
TEST_F(BackupScriptTest, ADatabaseLockedForMoreThanAMinuteFailsTheCopy)
{
    CopyFolders folders;
    ASSERT_NO_FATAL_FAILURE(MakeFolders(QStringLiteral("locked"), folders));
    SqliteShellWriter shell(folders.App() + u'/' + kLogDatabase, SqliteShellWriter::Changes::Large);
    ASSERT_TRUE(shell.Holding());
    const FileContents before = AllFiles(folders.App());

    BashRun bash = InFolders(folders);
    bash.timeout = std::chrono::minutes(3);
    const BashResult backup = Backup(bash);
    ExpectFailedLeavingNothing(backup, folders, before);
    const QString database = QFileInfo(folders.App()).canonicalFilePath() + u'/' + kLogDatabase;
    EXPECT_TRUE(backup.output.contains("cannot copy the database " + database.toUtf8() + " (database is locked)"))
        << backup.output.constData();
}

// A copy that fails, or that the user stops, says so with a sentence and a
// status other than 0, and leaves nothing in the folder it writes to, the
// application folder, the folder it was started from or the temporary
// folder. A full disk is a limit on the size of the files it writes, met
// while it copies a database or while it packs; a stop is a signal to the
// whole process group, as Ctrl+C or a closed terminal sends it, while it
// packs a file too large to finish first, or while it waits for another
// program's lock.
TEST_F(BackupScriptTest, ACopyThatFailsOrIsStoppedLeavesNothingBehind)
{
    enum class Setup {
        None,
        NoAppFolder,
        UnsetAppFolder,
        MistypedAppFolder,
        Remove,
        Link,
        Damage,
        IntoAppFolder,
        Incompressible,
        Endless,
        Lock
    };
    struct Case {
        const char* what;
        Setup setup;
        QByteArray said;                // in the sentence
        const char* removed = nullptr;  // from the application folder
        rlim_t fileSizeLimit = 0;
        int signal = 0;
    };
    const Case cases[] = {
        {"without an application folder", Setup::NoAppFolder, "there is no application folder"},
        {"with PELMO_HOME unset and no default folder", Setup::UnsetAppFolder, "there is no application folder"},
        {"with PELMO_HOME mistyped", Setup::MistypedAppFolder, "there is no application folder"},
        {"without the registry", Setup::Remove, "has no registry DB/Anagrafica97.mdb", "DB/Anagrafica97.mdb"},
        {"without DATA", Setup::Remove, "has no DATA folder", "DATA"},
        {"without REPORT", Setup::Remove, "has no REPORT folder", "REPORT"},
        {"with a link in DATA", Setup::Link, "is a link, which a copy cannot hold"},
        {"with a damaged database", Setup::Damage, "is damaged"},
        {"into the application folder", Setup::IntoAppFolder, "cannot go into the application folder"},
        {"on a full disk while copying a database", Setup::None, "cannot copy the database", nullptr, 4096},
        {"on a full disk while packing", Setup::Incompressible, "cannot write the archive", nullptr, 2 << 20},
        {"stopped by Ctrl+C while packing", Setup::Endless, "stopped by SIGINT", nullptr, 0, SIGINT},
        {"stopped by SIGTERM while packing", Setup::Endless, "stopped by SIGTERM", nullptr, 0, SIGTERM},
        {"stopped by a closed terminal while packing", Setup::Endless, "stopped by SIGHUP", nullptr, 0, SIGHUP},
        {"stopped by Ctrl+C while waiting for a lock", Setup::Lock, "stopped by SIGINT", nullptr, 0, SIGINT},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::number(++run), folders, c.setup != Setup::NoAppFolder));
        BashRun bash = InFolders(folders);
        QString arguments;
        const QString endless = folders.App() + QStringLiteral("/DATA/endless.bin");
        std::optional<SqliteShellWriter> writer;
        switch (c.setup) {
        case Setup::None:
        case Setup::NoAppFolder:
            break;
        case Setup::UnsetAppFolder:
            bash.environment.remove(QStringLiteral("PELMO_HOME"));
            break;
        case Setup::MistypedAppFolder:
            bash.environment.insert(QStringLiteral("PELMO_HOME"), folders.App() + "s");
            break;
        case Setup::Remove: {
            const QFileInfo missing(folders.App() + u'/' + QString::fromLatin1(c.removed));
            ASSERT_TRUE(missing.isDir() ? QDir(missing.filePath()).removeRecursively()
                                        : QFile::remove(missing.filePath()));
            break;
        }
        case Setup::Link:
            ASSERT_TRUE(QFile::link(folders.Home(), folders.App() + QStringLiteral("/DATA/elsewhere")));
            break;
        case Setup::Damage: {
            // A page of the table's tree overwritten with zeros.
            QFile database(folders.App() + u'/' + kLogDatabase);
            ASSERT_TRUE(database.open(QIODevice::ReadWrite) && database.seek(database.size() / 2));
            ASSERT_EQ(database.write(QByteArray(4096, '\0')), 4096);
            break;
        }
        case Setup::IntoAppFolder:
            arguments = QStringLiteral("\"$PELMO_HOME/REPORT\"");
            break;
        case Setup::Incompressible: {
            // Larger than the limit once packed, where each database is smaller.
            QFile pages(folders.App() + QStringLiteral("/REPORT/Stampa_AB123CD_2026-03-06 10-00-00.pdf"));
            ASSERT_TRUE(pages.open(QIODevice::WriteOnly));
            QByteArray noise(3 << 20, '\0');
            for (char& byte : noise)
                byte = static_cast<char>(QRandomGenerator::global()->generate());
            ASSERT_EQ(pages.write(noise), noise.size());
            break;
        }
        case Setup::Endless:
            break;
        case Setup::Lock:
            ASSERT_TRUE(writer.emplace(folders.App() + u'/' + kLogDatabase, SqliteShellWriter::Changes::Large)
                            .Holding());
            break;
        }
        if (c.fileSizeLimit != 0) {
            bash.inChild = [limit = c.fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit size{limit, limit};
                setrlimit(RLIMIT_FSIZE, &size);
            };
        }
        if (c.signal != 0) {
            // Stopped once the copy has begun: packing, or waiting.
            bash.meanwhile = [&folders, &c](pid_t group) {
                EXPECT_TRUE(WaitUntil([&] {
                    const QStringList staging = Entries(folders.Home());
                    return !staging.isEmpty() &&
                           (c.setup == Setup::Lock ||
                            QFileInfo::exists(folders.Home() + u'/' + staging[0] + QStringLiteral("/archive")));
                }));
                QThread::msleep(300);
                kill(-group, c.signal);
            };
            // Well within the minute the copy would wait for the lock.
            bash.timeout = std::chrono::seconds(30);
        }
        const FileContents before = AllFiles(folders.App());
        if (c.setup == Setup::Endless) {
            // Sparse, and left out of the comparison: the copy reads its
            // zeros for far longer than the test waits.
            QFile sparse(endless);
            ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64{64} << 30));
        }

        const BashResult backup = Backup(bash, arguments);
        writer.reset();
        QFile::remove(endless);
        ExpectFailedLeavingNothing(backup, folders, before);
        EXPECT_FALSE(QFileInfo::exists(folders.App() + "s"));
        EXPECT_TRUE(backup.output.startsWith("backup: ")) << backup.output.constData();
        EXPECT_TRUE(backup.output.contains(c.said)) << backup.output.constData();
    }
}

// A name taken, by a copy made in the same second, is never replaced: the
// new copy takes the name with "-2" instead, and the first stays as it was.
TEST_F(BackupScriptTest, ASecondCopyInTheSameSecondKeepsTheFirst)
{
    CopyFolders folders;
    ASSERT_NO_FATAL_FAILURE(MakeFolders(QStringLiteral("twice"), folders));
    const QString first = BackupToHome(folders);
    ASSERT_FALSE(first.isEmpty());
    // The first copy stands in for one made in each second the next may end in.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int second = 0; second < 120; ++second) {
        const QString name = QStringLiteral("pelmoravin-%1.tar.gz").arg(now.addSecs(second).toString("yyyy-MM-dd-HHmmss"));
        if (folders.Home() + u'/' + name != first) {
            ASSERT_TRUE(QFile::copy(first, folders.Home() + u'/' + name));
        }
        taken << name;
    }
    const FileContents before = AllFiles(folders.Home());

    const BashResult second = Backup(InFolders(folders));
    ASSERT_EQ(second.status, 0) << second.output.constData();
    const QString made = QString::fromUtf8(second.output.trimmed());
    const QString name = QFileInfo(made).fileName();
    EXPECT_TRUE(name.endsWith(QStringLiteral("-2.tar.gz")) && taken.contains(name.chopped(9) + ".tar.gz"))
        << qPrintable(made);
    FileContents after = AllFiles(folders.Home());
    EXPECT_EQ(after.erase(name), 1u);
    EXPECT_EQ(Changes(before, after), std::vector<std::string>{});
}

} // namespace
