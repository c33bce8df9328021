#include "install/copy_scripts_fixture.h"

#include "install/used_app_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

const QString kScripts = QStringLiteral(PELMO_SOURCE_DIR "/scripts");

// The rows the large transaction changes and adds: every page of the table
// is rewritten, and as many again are added.
const char kLargeChanges[] = "UPDATE Logs SET Dato0 = Dato0 + 1;\n"
                             "INSERT INTO Logs (TimeDate, TimeDateLH, Dato8) "
                             "SELECT TimeDate + 100000000, TimeDateLH, -Dato8 FROM Logs;\n";
const char kSmallChanges[] = "UPDATE Logs SET Dato0 = -1 WHERE rowid = (SELECT min(rowid) FROM Logs);\n";

} // namespace

bool WaitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

QString JournalBeside(const QString& database)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(database + QLatin1String(suffix)))
            return database + QLatin1String(suffix);
    return {};
}

SqliteShellWriter::SqliteShellWriter(const QString& database, Changes changes)
{
    shell_.setProcessChannelMode(QProcess::MergedChannels);
    shell_.start(QStringLiteral("sqlite3"), {database});
    shell_.write(QByteArray("PRAGMA cache_size = 10;\nBEGIN;\n") +
                 (changes == Changes::Large ? kLargeChanges : kSmallChanges) + "SELECT 'held';\n");
}

SqliteShellWriter::~SqliteShellWriter()
{
    if (shell_.state() != QProcess::NotRunning)
        Crash();
}

::testing::AssertionResult SqliteShellWriter::Holding()
{
    QByteArray said;
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (!said.contains("held\n") && shell_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        shell_.waitForReadyRead(100);
        said += shell_.readAll();
    }
    if (said == "held\n")
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the sqlite3 shell did not come to hold its transaction: "
                                         << said.constData();
}

void SqliteShellWriter::RollBack()
{
    shell_.write("ROLLBACK;\n.quit\n");
    shell_.closeWriteChannel();
    EXPECT_TRUE(shell_.waitForFinished(60000));
}

void SqliteShellWriter::Crash()
{
    shell_.kill();
    shell_.waitForFinished(60000);
}

void LeaveHotJournal(const QString& database)
{
    QProcess writer;
    writer.start(QStringLiteral(PELMO_LOG_WRITER_CHILD), {database, QStringLiteral("20000")});
    ASSERT_TRUE(writer.waitForStarted());
    qint64 committedSize = -1;
    // The size after the first commit; pages written past it are uncommitted.
    while (committedSize < 0) {
        ASSERT_TRUE(writer.canReadLine() || writer.waitForReadyRead(60000)) << writer.readAllStandardError().data();
        if (writer.readLine().startsWith("committed "))
            committedSize = QFileInfo(database).size();
    }
    const bool torn = WaitUntil([&] {
        return QFileInfo(database + "-journal").size() > 0 && QFileInfo(database).size() > committedSize;
    });
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_TRUE(torn) << "the writer wrote no uncommitted page into the database";
    ASSERT_GT(QFileInfo(database + "-journal").size(), 0);
}

void CopyScriptsTest::MakeFolders(const QString& name, CopyFolders& folders, bool seeded, bool programClosed)
{
    folders.root = Path(name);
    for (const QString& folder : {folders.Home(), folders.Cwd(), folders.Tmp()})
        ASSERT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
    if (seeded) {
        ASSERT_NO_FATAL_FAILURE(SeedUsedAppFolder(folders.App(), programClosed));
    }
}

BashRun CopyScriptsTest::InFolders(const CopyFolders& folders)
{
    BashRun run{folders.Cwd()};
    run.environment.insert(QStringLiteral("HOME"), folders.Home());
    run.environment.insert(QStringLiteral("TMPDIR"), folders.Tmp());
    run.environment.insert(QStringLiteral("PELMO_HOME"), folders.App());
    run.environment.insert(QStringLiteral("SCRIPTS"), kScripts);
    return run;
}

BashResult CopyScriptsTest::Backup(const BashRun& run, const QString& arguments)
{
    return RunBash(QStringLiteral("\"$SCRIPTS/backup\" ") + arguments, run);
}

BashResult CopyScriptsTest::Restore(const BashRun& run, const QString& archive)
{
    BashRun restore = run;
    restore.environment.insert(QStringLiteral("ARCHIVE"), archive);
    return RunBash(QStringLiteral("\"$SCRIPTS/restore\" \"$ARCHIVE\""), restore);
}

QString CopyScriptsTest::BackupToHome(const CopyFolders& folders)
{
    const BashResult backup = Backup(InFolders(folders));
    EXPECT_EQ(backup.status, 0) << backup.output.constData();
    const QStringList archives = Entries(folders.Home());
    EXPECT_EQ(archives.size(), 1) << qPrintable(archives.join(u' '));
    const QString archive = folders.Home() + u'/' + archives.value(0);
    EXPECT_EQ(backup.output.trimmed(), archive.toUtf8());
    return backup.status == 0 && archives.size() == 1 ? archive : QString();
}

QString CopyScriptsTest::Unpack(const QString& archive, const QString& folder)
{
    EXPECT_TRUE(QDir().mkpath(folder));
    BashRun run{folder};
    run.environment.insert(QStringLiteral("ARCHIVE"), archive);
    const BashResult unpacked = RunBash(QStringLiteral("tar xzf \"$ARCHIVE\""), run);
    EXPECT_EQ(unpacked.status, 0) << unpacked.output.constData();
    return folder;
}

void ExpectFailedLeavingNothing(const BashResult& result, const CopyFolders& folders, const FileContents& appBefore,
                                const QStringList& homeBefore)
{
    EXPECT_GT(result.status, 0) << result.output.constData();
    EXPECT_EQ(Entries(folders.Home()), homeBefore) << result.output.constData();
    EXPECT_EQ(Changes(appBefore, AllFiles(folders.App())), std::vector<std::string>{});
    EXPECT_EQ(Entries(folders.Cwd()), QStringList{});
    EXPECT_EQ(Entries(folders.Tmp()), QStringList{});
}
