#include "core/db_test_support.h"
#include "install/bash_lines.h"
#include "install/user_files.h"
#include "support/readme_section.h"
#include "tools/appcopy/app_folder_copy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <utility>

namespace {

// The README's restore line names the archive by this placeholder.
const QString kArchivePlaceholder = QStringLiteral("~/pelmoravin-<date>-<time>.tar.gz");
// The database the README's sqlite3 lines copy, in the application folder.
const QString kCopiedDatabase = QStringLiteral("DATA/AB123CD_ 2026.mdb");

// The rows of Logs, in order, as text.
QString LogRows(const QString& database)
{
    sqlite3* db = nullptr;
    QString rows;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const auto addRow = [](void* text, int columns, char** values, char**) {
            for (int i = 0; i < columns; ++i)
                *static_cast<QString*>(text) += QString::fromUtf8(values[i] ? values[i] : "NULL") + u' ';
            *static_cast<QString*>(text) += u'\n';
            return 0;
        };
        if (sqlite3_exec(db, "SELECT * FROM Logs ORDER BY TimeDate", addRow, &rows, nullptr) != SQLITE_OK)
            rows = QStringLiteral("unreadable: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return rows;
}

// Another program writing to the database: it holds the lock that keeps
// readers out, as an import does while it commits, until it goes.
class WriterHoldingTheLock {
public:
    explicit WriterHoldingTheLock(const QString& database)
    {
        sqlite3_open_v2(database.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriterHoldingTheLock() { sqlite3_close(db_); }
    WriterHoldingTheLock(const WriterHoldingTheLock&) = delete;
    WriterHoldingTheLock& operator=(const WriterHoldingTheLock&) = delete;

    bool Held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// Every name in the home folder, hidden ones included.
QStringList HomeEntries(const QString& home)
{
    return QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// The blocks of the README's "Keeping a copy" that hold `words`.
QStringList CopyBlocks(const QString& words)
{
    return ReadReadmeSection(QStringLiteral("### Keeping a copy")).blocks.filter(words);
}

// bash in `cwd`, with HOME at `home` and PELMO_HOME at `pelmoHome`, unset
// when empty, as is XDG_DATA_HOME.
BashRun InHome(const QString& cwd, const QString& home, const QString& pelmoHome)
{
    BashRun run{cwd};
    run.environment.insert(QStringLiteral("HOME"), home);
    if (!pelmoHome.isEmpty())
        run.environment.insert(QStringLiteral("PELMO_HOME"), pelmoHome);
    return run;
}

// The README's lines that keep a copy of the user's data and put it back,
// read out of README.md and run by bash as they stand, in a scratch home.
class ReadmeLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QStringList backups = CopyBlocks(QStringLiteral("tar czf"));
        const QStringList restores = CopyBlocks(QStringLiteral("tar xzf"));
        const QStringList copies = CopyBlocks(QStringLiteral(".backup "));
        ASSERT_EQ(backups.size(), 1) << qPrintable(backups.join(u'\n'));
        ASSERT_EQ(restores.size(), 1) << qPrintable(restores.join(u'\n'));
        ASSERT_EQ(copies.size(), 1) << qPrintable(copies.join(u'\n'));
        ASSERT_EQ(restores[0].count(kArchivePlaceholder), 1) << qPrintable(restores[0]);
        ASSERT_TRUE(copies[0].contains(u'"' + kCopiedDatabase + u'"')) << qPrintable(copies[0]);
        backup_ = backups[0];
        restore_ = restores[0];
        copy_ = copies[0];
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }

    // The folders a case works in, made empty.
    void MakeFolders(const QStringList& folders)
    {
        for (const QString& folder : folders)
            ASSERT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
    }

    // An application folder after some use: a registry of the user's, a log
    // database, an import's archive folder and report, a consumption report,
    // names with blanks among them; and the settings and the trace log once
    // the program has closed.
    void SeedUsersFolder(const QString& app, bool programClosed)
    {
        ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), app));
        std::vector<std::pair<QString, QByteArray>> files = {
            {"DB/Anagrafica97.mdb", Bytes("SQLite format 3\0AB123CD Iveco Stralis\xff\x01")},
            {"DATA/AB123CD_ 2026.txt", "File Output Errori\r\nIMPORTAZIONE ESEGUITA !\r\n"},
            {"DATA/AB123CD_2026-03-06_ 1/LOG_20260306_0800.csv", "06/03/2026 08:00:00;45;800;0\r\n"},
            {"REPORT/Report_AB123CD_2026-03-06 10-00-00.txt", "Report consumi AB123CD\r\n"},
        };
        if (programClosed) {
            files.push_back({"Pelmoravinini.ini", "File ini Pelmoravin\r\nTipoDB:\r\n 1\r\n"});
            files.push_back({"Pelmoravinini.Log", "Start redpen\r\n 1\r\n"});
        }
        for (const auto& [name, bytes] : files) {
            const QString path = app + u'/' + name;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        ExecSql(CopyTemplate(app, QStringLiteral("DB/proto97.mdb"), kCopiedDatabase),
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO Logs (TimeDate, TimeDateLH, DatoPT, Dato0) "
                               "SELECT 3600000000 + i, 3600000000 + i, i, i % 100 FROM n"));
    }

    // The backup line run on `app`; the name of the one archive it left in
    // `home`, empty when it failed.
    QString Backup(const QString& app, const QString& home, const QString& cwd)
    {
        const BashResult backup = RunBash(backup_, InHome(cwd, home, app));
        EXPECT_EQ(backup.status, 0) << backup.output.constData();
        const QStringList archives = HomeEntries(home);
        EXPECT_EQ(archives.size(), 1) << qPrintable(archives.join(u' '));
        EXPECT_TRUE(archives.value(0).startsWith(QStringLiteral("pelmoravin-"))) << qPrintable(archives.value(0));
        return backup.status == 0 && archives.size() == 1 ? archives[0] : QString();
    }

    // The restore line with the placeholder, and only that, naming the
    // archive in the home folder.
    QString Restore(const QString& archive) const
    {
        return QString(restore_).replace(kArchivePlaceholder, QStringLiteral("~/") + archive);
    }

    QString backup_;
    QString restore_;
    QString copy_;

private:
    QTemporaryDir dir_;
};

// Put back into the folder a first run lays out on another machine, a copy
// holds every file of the user's as it was, whether or not the program had
// closed once and written the settings and the trace log.
TEST_F(ReadmeLinesTest, ACopyPutBackIntoAFreshFolderHoldsEveryFileOfTheUsersByteForByte)
{
    for (const bool programClosed : {false, true}) {
        SCOPED_TRACE(programClosed ? "with the settings and the trace log" : "before the program first closed");
        const QString run = Path(programClosed ? QStringLiteral("closed") : QStringLiteral("first"));
        const QString app = run + "/app", home = run + "/home", cwd = run + "/cwd", fresh = run + "/fresh";
        ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(app, programClosed));
        ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
        ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), fresh));
        const QString archive = Backup(app, home, cwd);
        ASSERT_FALSE(archive.isEmpty());

        const BashResult restore = RunBash(Restore(archive), InHome(cwd, home, fresh));
        EXPECT_EQ(restore.status, 0) << restore.output.constData();
        const FileContents kept = UserFiles(app);
        EXPECT_EQ(kept.count(QStringLiteral("Pelmoravinini.ini")), programClosed ? 1u : 0u);
        EXPECT_EQ(Changes(kept, UserFiles(fresh)), std::vector<std::string>{});
        EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
    }
}

// Where the lines find no application folder (PELMO_HOME not set in this
// shell and the default folder not made yet, or a name mistyped), they stop:
// no archive or copy is written, nothing is unpacked where the user is, and
// no folder is made.
TEST_F(ReadmeLinesTest, EveryLineStopsWhenTheApplicationFolderIsNotThere)
{
    const QString archiveHome = Path(QStringLiteral("home"));
    ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(Path(QStringLiteral("app")), true));
    ASSERT_NO_FATAL_FAILURE(MakeFolders({archiveHome, Path(QStringLiteral("cwd"))}));
    const QString archive = Backup(Path(QStringLiteral("app")), archiveHome, Path(QStringLiteral("cwd")));
    ASSERT_FALSE(archive.isEmpty());
    const FileContents archiveHomeBefore = AllFiles(archiveHome);

    const std::pair<const char*, QString> missing[] = {
        {"PELMO_HOME unset", QString()},
        {"PELMO_HOME mistyped", Path(QStringLiteral("ap"))},
    };
    for (const auto& [what, pelmoHome] : missing) {
        SCOPED_TRACE(what);
        const QString cwd = Path(QString::fromLatin1(what) + "/cwd"), home = Path(QString::fromLatin1(what) + "/home");
        ASSERT_NO_FATAL_FAILURE(MakeFolders({cwd, home}));
        const BashResult restore = RunBash(Restore(archive), InHome(cwd, archiveHome, pelmoHome));
        EXPECT_NE(restore.status, 0) << restore.output.constData();
        EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
        EXPECT_EQ(Changes(archiveHomeBefore, AllFiles(archiveHome)), std::vector<std::string>{});

        for (const QString& lines : {backup_, copy_}) {
            const BashResult copy = RunBash(lines, InHome(cwd, home, pelmoHome));
            EXPECT_NE(copy.status, 0) << copy.output.constData();
            EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
            EXPECT_EQ(Changes({}, AllFiles(home)), std::vector<std::string>{});
            EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("ap"))));
        }
    }
}

// The copy of one database lands in the home folder, named by the day and
// the time, and holds every row; the application folder is left as it was.
TEST_F(ReadmeLinesTest, ACopyOfOneDatabaseLandsInTheHomeFolderWithEveryRow)
{
    const QString app = Path(QStringLiteral("app")), home = Path(QStringLiteral("home")),
                  cwd = Path(QStringLiteral("cwd"));
    ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(app, true));
    ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
    const FileContents before = UserFiles(app);

    const BashResult copy = RunBash(copy_, InHome(cwd, home, app));
    EXPECT_EQ(copy.status, 0) << copy.output.constData();
    const QStringList copies = HomeEntries(home);
    ASSERT_EQ(copies.size(), 1) << qPrintable(copies.join(u' '));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AB123CD_ 2026-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.mdb$"))
                    .match(copies[0])
                    .hasMatch())
        << qPrintable(copies[0]);
    const QString rows = LogRows(app + u'/' + kCopiedDatabase);
    EXPECT_EQ(rows.count(u'\n'), 2000);
    EXPECT_EQ(LogRows(home + u'/' + copies[0]), rows);
    EXPECT_EQ(Changes(before, UserFiles(app)), std::vector<std::string>{});
    EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
}

// A copy that fails, or that the user stops, leaves nothing in the home
// folder that could be taken for a copy, or for anything else, and says so
// by its status; the application folder is left as it was. Only the settings
// and the trace log may be missing from an archive: without the registry,
// DATA or REPORT the backup fails. A full disk is a limit on the size of the
// files the lines write; a stop is the signal that Ctrl+C or a closed
// terminal sends to the lines' processes, while tar packs a file too large to
// finish first, or while sqlite3 waits for another program's commit.
TEST_F(ReadmeLinesTest, ACopyThatFailsOrIsStoppedLeavesNothingInTheHomeFolder)
{
    enum class Lines { Backup, Copy };
    struct Case {
        const char* what;
        Lines lines;
        const char* removed = nullptr; // from the application folder
        bool fullDisk = false;
        int signal = 0;
    };
    const Case cases[] = {
        {"backup without the registry", Lines::Backup, "DB/Anagrafica97.mdb"},
        {"backup without DATA", Lines::Backup, "DATA"},
        {"backup without REPORT", Lines::Backup, "REPORT"},
        {"backup on a full disk", Lines::Backup, nullptr, true},
        {"backup stopped by Ctrl+C", Lines::Backup, nullptr, false, SIGINT},
        {"backup stopped by SIGTERM", Lines::Backup, nullptr, false, SIGTERM},
        {"backup stopped by a closed terminal", Lines::Backup, nullptr, false, SIGHUP},
        {"copy of a database that is not there", Lines::Copy, "DATA/AB123CD_ 2026.mdb"},
        {"copy on a full disk", Lines::Copy, nullptr, true},
        {"copy stopped by a closed terminal while waiting for a commit", Lines::Copy, nullptr, false, SIGHUP},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Path(QString::number(++run));
        const QString app = folder + "/app", home = folder + "/home", cwd = folder + "/cwd";
        ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(app, true));
        ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
        if (c.removed) {
            const QFileInfo missing(app + u'/' + QString::fromLatin1(c.removed));
            ASSERT_TRUE(missing.isDir() ? QDir(missing.filePath()).removeRecursively()
                                        : QFile::remove(missing.filePath()));
        }
        const FileContents before = UserFiles(app);

        BashRun bash = InHome(cwd, home, app);
        if (c.fullDisk) {
            bash.inChild = [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{4096, 4096};
                setrlimit(RLIMIT_FSIZE, &limit);
            };
        }
        // Sparse: tar reads its zeros for far longer than the test waits.
        const QString endless = app + QStringLiteral("/DATA/endless.bin");
        std::optional<WriterHoldingTheLock> writer;
        if (c.signal != 0 && c.lines == Lines::Backup) {
            QFile sparse(endless);
            ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64{64} << 30));
        }
        if (c.signal != 0 && c.lines == Lines::Copy) {
            ASSERT_TRUE(writer.emplace(app + u'/' + kCopiedDatabase).Held());
        }
        if (c.signal != 0) {
            bash.meanwhile = [&home, signal = c.signal](pid_t group) {
                // Stopped once the lines have begun writing their copy.
                const QDeadlineTimer deadline(std::chrono::seconds(30));
                while (HomeEntries(home).isEmpty() && !deadline.hasExpired())
                    QThread::msleep(10);
                QThread::msleep(300);
                kill(-group, signal);
            };
        }
        const BashResult result = RunBash(c.lines == Lines::Backup ? backup_ : copy_, bash);
        writer.reset();
        QFile::remove(endless);

        EXPECT_NE(result.status, 0) << result.output.constData();
        EXPECT_TRUE(HomeEntries(home).isEmpty())
            << qPrintable(HomeEntries(home).join(u' ')) << "\n" << result.output.constData();
        EXPECT_EQ(Changes(before, UserFiles(app)), std::vector<std::string>{});
    }
}

} // namespace
