#include "core/db_test_support.h"
#include "install/copy_scripts_fixture.h"
#include "install/used_app_folder.h"
#include "tools/appcopy/app_folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

using RestoreScriptTest = CopyScriptsTest;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The permissions of the files named, in the folder, one line a file.
std::vector<std::string> Modes(const QString& folder, const FileContents& files)
{
    std::vector<std::string> modes;
    for (const auto& [name, bytes] : files)
        modes.push_back(name.toStdString() + ": " +
                        QString::number(QFileInfo(folder + u'/' + name).permissions().toInt(), 16).toStdString());
    return modes;
}

// The restore ended well and left nothing of its own behind.
void ExpectRestoredLeavingNothing(const BashResult& restore, const CopyFolders& folders)
{
    EXPECT_EQ(restore.status, 0) << restore.output.constData();
    EXPECT_TRUE(restore.output.startsWith("Put back ")) << restore.output.constData();
    EXPECT_EQ(Entries(folders.App()).filter(QStringLiteral(".pelmoravin")), QStringList{});
    EXPECT_EQ(Entries(folders.Cwd()), QStringList{});
    EXPECT_EQ(Entries(folders.Tmp()), QStringList{});
}

// Put back into the folder a first run lays out on another machine, or into
// the folder it was made from after more use, a copy gives back every
// database with the rows it held and every other file of the user's byte
// for byte, each with its permissions; the files made since the copy stay.
TEST_F(RestoreScriptTest, ACopyPutBackHoldsTheUsersDataAsItWasAndKeepsFilesMadeSince)
{
    struct Case {
        const char* what;
        bool programClosed;
        bool fresh; // into a fresh folder, else over the one it was made from
    };
    const Case cases[] = {
        {"into a fresh folder, before the program first closed", false, true},
        {"into a fresh folder, with the settings and the trace log", true, true},
        {"over the folder after more use", true, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::number(++run), folders, true, c.programClosed));
        const QString archive = BackupToHome(folders);
        ASSERT_FALSE(archive.isEmpty());
        const FileContents copied = UserData(folders.App());
        const std::vector<std::string> modes = Modes(folders.App(), copied);
        FileContents expected = copied;

        if (c.fresh) {
            ASSERT_TRUE(QDir(folders.App()).removeRecursively());
            ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), folders.App()));
        } else {
            const QString app = folders.App();
            ASSERT_NO_FATAL_FAILURE(ExecSql(app + u'/' + kLogDatabase,
                                            "INSERT INTO Logs (TimeDate) SELECT max(TimeDate) + 1 FROM Logs"));
            ASSERT_NO_FATAL_FAILURE(
                ExecSql(app + QStringLiteral("/DB/Anagrafica97.mdb"), "DELETE FROM Anagrafica WHERE Targa = 'XY987ZW'"));
            ASSERT_NO_FATAL_FAILURE(WriteFile(app + QStringLiteral("/Pelmoravinini.ini"), "File ini Pelmoravin\r\n"));
            ASSERT_TRUE(QFile::remove(app + QStringLiteral("/DATA/AB123CD_2026-03-06_ 1/LOG_20260306_0800.csv")));
            // Made since the copy.
            ASSERT_NO_FATAL_FAILURE(WriteFile(app + QStringLiteral("/REPORT/Report_new.txt"), "Report consumi\r\n"));
            ASSERT_NO_FATAL_FAILURE(WriteFile(app + QStringLiteral("/DATA/AB123CD_2026-03-07_ 1/LOG_1.csv"), "x\r\n"));
            ASSERT_TRUE(QFile::copy(app + u'/' + kLogDatabase, app + QStringLiteral("/DATA/ZZ000ZZ_ 2026.mdb")));
            const FileContents now = UserData(app);
            for (const char* since : {"REPORT/Report_new.txt", "DATA/AB123CD_2026-03-07_ 1",
                                      "DATA/AB123CD_2026-03-07_ 1/LOG_1.csv", "DATA/ZZ000ZZ_ 2026.mdb"})
                expected[QString::fromLatin1(since)] = now.at(QString::fromLatin1(since));
        }

        const BashResult restore = Restore(InFolders(folders), archive);
        ExpectRestoredLeavingNothing(restore, folders);
        EXPECT_EQ(Changes(expected, UserData(folders.App())), std::vector<std::string>{});
        EXPECT_EQ(Modes(folders.App(), copied), modes);
    }
}

// A copy is read and checked whole before anything is changed: a damaged
// archive, one that scripts/backup did not make, or one that cannot go in
// as it stands is refused with a sentence and a status other than 0, and
// every file is left as it was, byte for byte, in the application folder and
// anywhere else.
TEST_F(RestoreScriptTest, AnArchiveThatCannotGoInWholeIsRefusedAndNothingChanges)
{
    enum class Setup { None, NoArchive, NoAppFolder, FullDisk, FolderForAFile, LoneJournal };
    struct Case {
        const char* what;
        QByteArray said; // in the sentence
        // The archive restored: made from the good one's bytes, or packed by
        // bash in a folder holding the good one's members, or the good one.
        std::function<void(QByteArray&)> damage = {};
        const char* packing = nullptr;
        Setup setup = Setup::None;
    };
    const QString tar = QStringLiteral("tar czf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT");
    const QByteArray foreign = "is not a copy made by scripts/backup";
    const Case cases[] = {
        {"cut to 60%", "is damaged", [](QByteArray& bytes) { bytes.truncate(bytes.size() * 6 / 10); }},
        {"a byte flipped at 90%", "is damaged", [](QByteArray& bytes) { bytes[bytes.size() * 9 / 10] ^= 0x5a; }},
        {"not an archive", "is damaged", [](QByteArray& bytes) { bytes = "DB/Anagrafica97.mdb\n"; }},
        {"holding ../x", foreign + ": it holds the file ../x", {},
         "echo x > ../x && tar czPf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT ../x"},
        {"holding an absolute name", foreign + ": it holds the file /", {},
         "echo x > ../x && tar czPf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT \"$(realpath ../x)\""},
        {"holding a link", foreign + ": it holds the link DATA/up -> ..", {},
         "ln -s .. DATA/up && tar czf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT"},
        {"holding a FIFO", foreign + ": it holds the special file DATA/pipe", {},
         "mkfifo DATA/pipe && tar czf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT && rm DATA/pipe"},
        {"holding a journal", foreign + ": it holds the file DATA/AB123CD_ 2026.mdb-journal", {},
         "echo j > 'DATA/AB123CD_ 2026.mdb-journal' && tar czf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT"},
        {"holding a shipped file", foreign + ": it holds the file IT.lan", {},
         "echo x > IT.lan && tar czf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT IT.lan"},
        {"without the registry", foreign + ": it has no DB/Anagrafica97.mdb", {},
         "tar czf \"$ARCHIVE\" DATA REPORT"},
        {"holding a damaged database", "holds a damaged database DATA/AB123CD_ 2026.mdb", {},
         "db='DATA/AB123CD_ 2026.mdb' && "
         "dd if=/dev/zero of=\"$db\" bs=4096 seek=$(($(stat -c %s \"$db\") / 8192)) count=1 conv=notrunc status=none && "
         "tar czf \"$ARCHIVE\" DB/Anagrafica97.mdb DATA REPORT"},
        {"that is not there", "there is no archive", {}, nullptr, Setup::NoArchive},
        {"without an application folder", "there is no application folder", {}, nullptr, Setup::NoAppFolder},
        {"on a full disk", "cannot be unpacked", {}, nullptr, Setup::FullDisk},
        {"over a folder of the name of a file", "is a folder, but the copy holds a file of that name", {}, nullptr,
         Setup::FolderForAFile},
        {"beside a journal without its database", "is a journal without its database", {}, nullptr,
         Setup::LoneJournal},
    };
    // One copy serves every case: each case's folder is seeded alike.
    CopyFolders origin;
    ASSERT_NO_FATAL_FAILURE(MakeFolders(QStringLiteral("origin"), origin));
    const QString made = BackupToHome(origin);
    ASSERT_FALSE(made.isEmpty());
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::number(++run), folders));
        const QString good = folders.Home() + u'/' + QFileInfo(made).fileName();
        ASSERT_TRUE(QFile::copy(made, good));
        // The database of the folder differs from the copy's.
        ASSERT_NO_FATAL_FAILURE(
            ExecSql(folders.App() + u'/' + kLogDatabase, "DELETE FROM Logs WHERE TimeDate % 2 = 0"));
        QString archive = good;
        if (c.damage) {
            QByteArray bytes = ReadFile(good);
            c.damage(bytes);
            archive = folders.Home() + QStringLiteral("/damaged.tar.gz");
            ASSERT_NO_FATAL_FAILURE(WriteFile(archive, bytes));
        } else if (c.packing) {
            BashRun pack{Unpack(good, folders.root + "/foreign/members")};
            archive = folders.Home() + QStringLiteral("/foreign.tar.gz");
            pack.environment.insert(QStringLiteral("ARCHIVE"), archive);
            const BashResult packed = RunBash(QString::fromLatin1(c.packing), pack);
            ASSERT_EQ(packed.status, 0) << packed.output.constData();
        }
        BashRun bash = InFolders(folders);
        switch (c.setup) {
        case Setup::None:
            break;
        case Setup::NoArchive:
            archive = folders.Home() + QStringLiteral("/pelmoravin-2026-03-06-100000.tar.gz");
            break;
        case Setup::NoAppFolder:
            bash.environment.insert(QStringLiteral("PELMO_HOME"), folders.App() + "s");
            break;
        case Setup::FullDisk:
            bash.inChild = [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit size{65536, 65536};
                setrlimit(RLIMIT_FSIZE, &size);
            };
            break;
        case Setup::FolderForAFile:
            ASSERT_TRUE(QFile::remove(folders.App() + QStringLiteral("/REPORT/Report_AB123CD_2026-03-06 10-00-00.txt")));
            ASSERT_TRUE(QDir().mkpath(folders.App() + QStringLiteral("/REPORT/Report_AB123CD_2026-03-06 10-00-00.txt")));
            break;
        case Setup::LoneJournal:
            ASSERT_TRUE(QFile::remove(folders.App() + QStringLiteral("/DATA/XY987ZW_ 2025.mdb")));
            ASSERT_NO_FATAL_FAILURE(WriteFile(folders.App() + QStringLiteral("/DATA/XY987ZW_ 2025.mdb-journal"),
                                              QByteArray(4096, '\x01')));
            break;
        }
        const FileContents before = AllFiles(folders.root);

        const BashResult restore = Restore(bash, archive);
        EXPECT_GT(restore.status, 0) << restore.output.constData();
        EXPECT_TRUE(restore.output.startsWith("restore: ")) << restore.output.constData();
        EXPECT_TRUE(restore.output.contains(c.said)) << restore.output.constData();
        EXPECT_EQ(Changes(before, AllFiles(folders.root)), std::vector<std::string>{});
    }
}

// A crash of a program writing a database leaves its journal beside it: hot,
// once the program has written into the database, or ignored by SQLite,
// when the crash came before the journal was first synced. Put back over
// either, the copy's database comes back exactly as archived, whole, with
// no journal beside it that SQLite could play into it.
TEST_F(RestoreScriptTest, ACopyPutBackOverAJournalLeftByACrashComesBackAsArchived)
{
    const std::pair<const char*, bool> crashes[] = {
        {"a log writer killed after writing into the database", true},
        {"a sqlite3 shell killed before it synced its journal", false},
    };
    int run = 0;
    for (const auto& [what, hot] : crashes) {
        SCOPED_TRACE(what);
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::number(++run), folders));
        const QString database = folders.App() + u'/' + kLogDatabase;
        const QString archive = BackupToHome(folders);
        ASSERT_FALSE(archive.isEmpty());
        const QByteArray archived = Dump(database);
        if (hot) {
            ASSERT_NO_FATAL_FAILURE(LeaveHotJournal(database));
        } else {
            SqliteShellWriter writer(database, SqliteShellWriter::Changes::Small);
            ASSERT_TRUE(writer.Holding());
            writer.Crash();
            ASSERT_GT(QFileInfo(database + "-journal").size(), 0);
        }

        const BashResult restore = Restore(InFolders(folders), archive);
        ExpectRestoredLeavingNothing(restore, folders);
        EXPECT_EQ(JournalBeside(database), QString());
        EXPECT_EQ(QueryText(database, QStringLiteral("PRAGMA integrity_check")), "ok");
        EXPECT_EQ(Dump(database), archived);
    }
}

// A restore stopped, by Ctrl+C, a closed terminal or SIGTERM sent to the
// whole process group, while it waits for another program to finish writing
// a database, ends at once: no file is a part, none has changed, and no
// staging folder is left.
TEST_F(RestoreScriptTest, ARestoreStoppedLeavesEveryFileAsItWasAndNoStagingFolder)
{
    int run = 0;
    for (const auto& [name, signal] : {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}}) {
        SCOPED_TRACE(name);
        CopyFolders folders;
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::number(++run), folders));
        const QString archive = BackupToHome(folders);
        ASSERT_FALSE(archive.isEmpty());
        SqliteShellWriter writer(folders.App() + u'/' + kLogDatabase, SqliteShellWriter::Changes::Large);
        ASSERT_TRUE(writer.Holding());
        const FileContents before = AllFiles(folders.App());

        BashRun bash = InFolders(folders);
        bash.timeout = std::chrono::seconds(30);
        bash.meanwhile = [&folders, signal = signal](pid_t group) {
            // Once unpacked, it waits for the writer.
            EXPECT_TRUE(WaitUntil([&] {
                return !Entries(folders.App()).filter(QStringLiteral(".pelmoravin-restore")).isEmpty();
            }));
            QThread::msleep(1000);
            kill(-group, signal);
        };
        const BashResult restore = Restore(bash, archive);
        EXPECT_GT(restore.status, 0) << restore.output.constData();
        EXPECT_TRUE(restore.output.contains("restore: stopped by " + QByteArray(name))) << restore.output.constData();
        EXPECT_EQ(Changes(before, AllFiles(folders.App())), std::vector<std::string>{});
        EXPECT_EQ(Entries(folders.Tmp()), QStringList{});
        EXPECT_EQ(Entries(folders.Cwd()), QStringList{});
    }
}

} // namespace
