#include "core/db_test_support.h"
#include "install/bash_lines.h"
#include "install/used_app_folder.h"
#include "install/user_files.h"
#include "support/readme_section.h"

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

// The database the README's sqlite3 lines copy, in the application folder.
const QString kCopiedDatabase = kLogDatabase;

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

// The README's lines that copy a single database while the program runs,
// read out of README.md and run by bash as they stand, in a scratch home.
class ReadmeLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QStringList copies = CopyBlocks(QStringLiteral(".backup "));
        ASSERT_EQ(copies.size(), 1) << qPrintable(copies.join(u'\n'));
        ASSERT_TRUE(copies[0].contains(u'"' + kCopiedDatabase + u'"')) << qPrintable(copies[0]);
        copy_ = copies[0];
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }

    // The folders a case works in, made empty.
    void MakeFolders(const QStringList& folders)
    {
        for (const QString& folder : folders)
            ASSERT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
    }

    QString copy_;

private:
    QTemporaryDir dir_;
};

// Where the lines find no application folder (PELMO_HOME not set in this
// shell and the default folder not made yet, or a name mistyped), they stop:
// no copy is written, nothing is left where the user is, and no folder is
// made.
TEST_F(ReadmeLinesTest, TheLinesStopWhenTheApplicationFolderIsNotThere)
{
    ASSERT_NO_FATAL_FAILURE(SeedUsedAppFolder(Path(QStringLiteral("app")), true));
    const std::pair<const char*, QString> missing[] = {
        {"PELMO_HOME unset", QString()},
        {"PELMO_HOME mistyped", Path(QStringLiteral("ap"))},
    };
    for (const auto& [what, pelmoHome] : missing) {
        SCOPED_TRACE(what);
        const QString cwd = Path(QString::fromLatin1(what) + "/cwd"), home = Path(QString::fromLatin1(what) + "/home");
        ASSERT_NO_FATAL_FAILURE(MakeFolders({cwd, home}));
        const BashResult copy = RunBash(copy_, InHome(cwd, home, pelmoHome));
        EXPECT_NE(copy.status, 0) << copy.output.constData();
        EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
        EXPECT_EQ(Changes({}, AllFiles(home)), std::vector<std::string>{});
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("ap"))));
    }
}

// The copy of one database lands in the home folder, named by the day and
// the time, and holds every row; the application folder is left as it was.
TEST_F(ReadmeLinesTest, ACopyOfOneDatabaseLandsInTheHomeFolderWithEveryRow)
{
    const QString app = Path(QStringLiteral("app")), home = Path(QStringLiteral("home")),
                  cwd = Path(QStringLiteral("cwd"));
    ASSERT_NO_FATAL_FAILURE(SeedUsedAppFolder(app, true));
    ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
    const FileContents before = UserFiles(app);

    const BashResult copy = RunBash(copy_, InHome(cwd, home, app));
    EXPECT_EQ(copy.status, 0) << copy.output.constData();
    const QStringList copies = Entries(home);
    ASSERT_EQ(copies.size(), 1) << qPrintable(copies.join(u' '));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AB123CD_ 2026-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.mdb$"))
                    .match(copies[0])
                    .hasMatch())
        << qPrintable(copies[0]);
    const QString rows = LogRows(app + u'/' + kCopiedDatabase);
    EXPECT_EQ(rows.count(u'\n'), kLogRows);
    EXPECT_EQ(LogRows(home + u'/' + copies[0]), rows);
    EXPECT_EQ(Changes(before, UserFiles(app)), std::vector<std::string>{});
    EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
}

// A copy that fails, or that the user stops, leaves nothing in the home
// folder that could be taken for a copy, or for anything else, and says so
// by its status; the application folder is left as it was. A full disk is a
// limit on the size of the files the lines write; a stop is the signal that
// a closed terminal sends to the lines' processes while sqlite3 waits for
// another program's commit.
TEST_F(ReadmeLinesTest, ACopyThatFailsOrIsStoppedLeavesNothingInTheHomeFolder)
{
    struct Case {
        const char* what;
        bool removed = false; // the database, from the application folder
        bool fullDisk = false;
        int signal = 0;
    };
    const Case cases[] = {
        {"copy of a database that is not there", true},
        {"copy on a full disk", false, true},
        {"copy stopped by a closed terminal while waiting for a commit", false, false, SIGHUP},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Path(QString::number(++run));
        const QString app = folder + "/app", home = folder + "/home", cwd = folder + "/cwd";
        ASSERT_NO_FATAL_FAILURE(SeedUsedAppFolder(app, true));
        ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(app + u'/' + kCopiedDatabase));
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
        std::optional<WriterHoldingTheLock> writer;
        if (c.signal != 0) {
            ASSERT_TRUE(writer.emplace(app + u'/' + kCopiedDatabase).Held());
            bash.meanwhile = [&home, signal = c.signal](pid_t group) {
                // Stopped once the lines have begun writing their copy.
                const QDeadlineTimer deadline(std::chrono::seconds(30));
                while (Entries(home).isEmpty() && !deadline.hasExpired())
                    QThread::msleep(10);
                QThread::msleep(300);
                kill(-group, signal);
            };
        }
        const BashResult result = RunBash(copy_, bash);
        writer.reset();

        EXPECT_NE(result.status, 0) << result.output.constData();
        EXPECT_TRUE(Entries(home).isEmpty())
            << qPrintable(Entries(home).join(u' ')) << "\n" << result.output.constData();
        EXPECT_EQ(Changes(before, UserFiles(app)), std::vector<std::string>{});
    }
}

} // namespace
