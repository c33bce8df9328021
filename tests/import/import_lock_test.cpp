#include "core/db_test_support.h"
#include "import_window_fixture.h"

#include "import/archive_folder.h"
#include "import/file_system_lists.h"
#include "import/pelmoravin_import.h"

#include "core/conversions.h"
#include "core/ui/pelmoravin_main.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using namespace Funzioni;

const QString kPlate = QStringLiteral("AB123CD");
constexpr int kLinesPerFile = 1000;
const QStringList kFiles = {"a.csv", "b.csv", "c.csv"};
const QString kBusy = QStringLiteral("Operazione in corso: attendere che finisca.");

// The sqlite3 shell holding a lock on a database, as a backup tool or a sync
// client would, until it is released.
class ShellLock {
public:
    // Runs the SQL that takes the lock and returns once the shell holds it.
    ShellLock(const QString& db, const QString& sql)
    {
        const QString shell = QStandardPaths::findExecutable("sqlite3");
        EXPECT_FALSE(shell.isEmpty()) << "the sqlite3 shell is needed";
        process_.start(shell, {db});
        EXPECT_TRUE(process_.waitForStarted());
        process_.write((sql + ";\nSELECT 'locked';\n").toUtf8());
        // What the SQL itself prints comes first.
        while (!held_ && (process_.canReadLine() || process_.waitForReadyRead(10'000)))
            held_ = process_.readLine() == "locked\n";
        EXPECT_TRUE(held_) << process_.readAllStandardError().constData();
        timer_.start();
    }
    ~ShellLock()
    {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }

    void Release()
    {
        process_.write("COMMIT;\n");
        process_.waitForBytesWritten();
    }
    bool Held() const { return held_; }
    // Since the lock was taken.
    qint64 ElapsedMs() const { return timer_.elapsed(); }

private:
    QProcess process_;
    QElapsedTimer timer_;
    bool held_ = false;
};

// An import through the window while another program holds the vehicle's
// database: the lock is taken as the second of three files begins.
class ImportLockTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        key = PathIn("key");
        DateTime start = *DateTime::FromParts(2013, 6, 17, 6);
        for (const QString& name : kFiles) {
            WriteBytes(key + "/" + name, "Data,Ora,ID=0001\r\n" + DataLines(start, kLinesPerFile));
            start = start.AddSeconds(2 * kLinesPerFile);
        }
        Form<PelmoravinImport>().Show();
        window().Dir->SetPath(key);
        window().Cmb_Targa->setEditText(kPlate);
    }
    void TearDown() override
    {
        lock.reset();
        AppFolderTest::TearDown();
    }

    PelmoravinImport& window() { return Form<PelmoravinImport>(); }

    // Clicks Import; takeLock runs as file number atFile begins, once.
    void Import(const std::function<void()>& takeLock, int atFile = 2)
    {
        bool taken = false;
        const QMetaObject::Connection connection =
            QObject::connect(window().Prb_Import, &QProgressBar::valueChanged, [&](int value) {
                if (value == atFile && !taken) {
                    taken = true;
                    takeLock();
                }
            });
        QTest::mouseClick(window().Cmd_Import, Qt::LeftButton);
        QObject::disconnect(connection);
        EXPECT_TRUE(taken);
    }

    void LockWith(const QString& sql) { lock.emplace(DbPath(), sql); }

    QString DbPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".mdb"); }
    QString ReportPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".txt"); }
    QString Archive(int n) const { return PathIn("DATA/" + ArchiveFolderName(kPlate, DateTime::Now(), n)); }

    std::vector<MessageRequest> Questions() const
    {
        std::vector<MessageRequest> asked;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(asked),
                     [](const MessageRequest& m) { return m.buttons == MsgButtons::RetryCancel; });
        return asked;
    }

    // The seconds of the window's text of a wait, or nothing for another text.
    std::optional<int> WaitSeconds(const QString& text) const
    {
        const QRegularExpression wait("^In attesa del database " + QRegularExpression::escape(QFileInfo(DbPath()).fileName()) +
                                      ", in uso da un altro programma: (\\d+) s$");
        const QRegularExpressionMatch match = wait.match(text);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    }

    // What the window's state label shows while sql holds the lock, taken as
    // file number atFile begins and let go after four seconds, and then as
    // the run next tells of itself: a file begun, or the summary.
    struct SeenWhileHeldUp {
        std::vector<int> seconds; // of the texts of the wait, tick by tick
        QStringList afterRelease;
    };
    SeenWhileHeldUp HeldUp(const QString& sql, int atFile)
    {
        SeenWhileHeldUp seen;
        bool released = false;
        QTimer ticks;
        int ticksWhileLocked = 0;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (const std::optional<int> seconds = WaitSeconds(window().Lbl_Stato->text()))
                seen.seconds.push_back(*seconds);
            if (++ticksWhileLocked == 40) {
                lock->Release();
                released = true;
                ticks.stop();
            }
        });
        const auto look = [&] {
            if (released)
                seen.afterRelease.append(window().Lbl_Stato->text());
        };
        QObject::connect(window().Prb_Import, &QProgressBar::valueChanged, look);
        SetMessageHook([&](const MessageRequest& request) {
            look();
            messages.push_back(request);
            return MsgResult::Ok;
        });
        Import(
            [&] {
                LockWith(sql);
                ticks.start(100);
            },
            atFile);
        return seen;
    }

    QString key;
    std::optional<ShellLock> lock;
};

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(ImportLockTest, ALockOfAFewSecondsIsWaitedOutWhileTheWindowAnswersAndNothingIsLost)
{
    PelmoravinMain& main = Form<PelmoravinMain>();
    main.Show();
    PaintCounter painted;
    window().Prb_Import->installEventFilter(&painted);

    // A timer of the window's event loop: it tries to close both windows,
    // looks at the progress, asks for a repaint, and lets the lock go.
    QTimer ticks;
    int ticksWhileLocked = 0;
    qint64 lastTickMs = 0;
    qint64 longestGapMs = 0;
    bool barsShown = false;
    int paintsBefore = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!lock || !lock->Held())
            return;
        ++ticksWhileLocked;
        longestGapMs = std::max(longestGapMs, lock->ElapsedMs() - lastTickMs);
        lastTickMs = lock->ElapsedMs();
        if (ticksWhileLocked == 5) {
            QTest::mouseClick(window().Cmd_Close, Qt::LeftButton);
            QTest::mouseClick(main.Cmd_Esci, Qt::LeftButton);
            barsShown = window().Prb_Import->isVisible() && window().Prb_running->isVisible();
            paintsBefore = painted.paints;
            window().Prb_Import->update();
        }
        if (ticksWhileLocked == 30) {
            lock->Release();
            ticks.stop();
        }
    });
    Import([&] {
        LockWith("BEGIN EXCLUSIVE");
        ticks.start(100);
    });

    EXPECT_EQ(ticksWhileLocked, 30);
    std::printf("the longest pause of the window while the database was locked: %lld ms\n",
                static_cast<long long>(longestGapMs));
    EXPECT_TRUE(barsShown);
    EXPECT_GT(painted.paints, paintsBefore);
    EXPECT_TRUE(window().IsLoaded());
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_EQ(MessageTexts().filter(kBusy).size(), 2);
    EXPECT_TRUE(Questions().empty());

    EXPECT_EQ(RowCount(DbPath()), 3 * kLinesPerFile);
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  3000\r\nError:  3\r\n");
    EXPECT_TRUE(ReportLines(ReportPath()).filter("non salvat").isEmpty());
}

// The window says that it waits for the database, and for how long, until
// the wait ends: an exclusive lock holds up the second file's rows.
TEST_F(ImportLockTest, TheWindowCountsTheSecondsOfAWaitForTheRowsAndClearsThemWhenItEnds)
{
    const SeenWhileHeldUp seen = HeldUp("BEGIN EXCLUSIVE", 2);
    ASSERT_GE(seen.seconds.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.seconds.begin(), seen.seconds.end()));
    EXPECT_LE(seen.seconds.front(), 1);
    EXPECT_GT(seen.seconds.back(), seen.seconds.front());
    // The third file begins and the summary shows with the wait gone.
    EXPECT_EQ(seen.afterRelease, QStringList({"", ""}));
    EXPECT_EQ(window().Lbl_Stato->text(), "");
    EXPECT_EQ(RowCount(DbPath()), 3 * kLinesPerFile);
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  3000\r\nError:  3\r\n");
}

// A reader holds off the commit of the last file's rows, after which the run
// reads nothing more: the summary comes with the wait gone.
TEST_F(ImportLockTest, TheWaitForTheLastCommitIsShownUntilTheSummary)
{
    const SeenWhileHeldUp seen = HeldUp("BEGIN; SELECT count(*) FROM Logs", 3);
    ASSERT_GE(seen.seconds.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.seconds.begin(), seen.seconds.end()));
    EXPECT_GT(seen.seconds.back(), seen.seconds.front());
    EXPECT_EQ(seen.afterRelease, QStringList({""}));
    EXPECT_EQ(RowCount(DbPath()), 3 * kLinesPerFile);
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  3000\r\nError:  3\r\n");
}

// Another program holds the database before Importa is pressed: the run
// waits before any file is read, and the window shows it under way (the
// bars, the archive's files) and waiting, until the lock goes.
TEST_F(ImportLockTest, ALockMetBeforeAnyFileIsReadShowsTheRunUnderwayAndWaiting)
{
    ASSERT_TRUE(QFile::copy(LogTemplatePath(0), DbPath()));
    QFile::setPermissions(DbPath(), QFile::ReadOwner | QFile::WriteOwner);
    LockWith("BEGIN EXCLUSIVE");
    struct Tick {
        std::optional<int> seconds;
        bool barsShown = false;
        QByteArray folder;
        QStringList files;
    };
    std::vector<Tick> seen;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        seen.push_back({WaitSeconds(window().Lbl_Stato->text()),
                        window().Prb_Import->isVisible() && window().Prb_running->isVisible(), window().Dir->Path(),
                        Lines(window().File)});
        if (seen.size() == 30) {
            lock->Release();
            ticks.stop();
        }
    });
    ticks.start(100);
    QTest::mouseClick(window().Cmd_Import, Qt::LeftButton);

    // From the first tick after the files moved to the release.
    const auto waiting = std::find_if(seen.begin(), seen.end(), [](const Tick& t) { return t.seconds.has_value(); });
    ASSERT_GE(seen.end() - waiting, 20);
    for (auto tick = waiting; tick != seen.end(); ++tick) {
        ASSERT_TRUE(tick->seconds.has_value());
        EXPECT_TRUE(tick->barsShown);
        EXPECT_EQ(tick->folder, QFile::encodeName(Archive(1)));
        EXPECT_EQ(tick->files, kFiles);
    }
    EXPECT_LE(waiting->seconds, 1);
    EXPECT_GT(seen.back().seconds, waiting->seconds);
    EXPECT_TRUE(std::is_sorted(waiting, seen.end(), [](const Tick& a, const Tick& b) { return a.seconds < b.seconds; }));
    EXPECT_EQ(window().Lbl_Stato->text(), "");
    EXPECT_EQ(RowCount(DbPath()), 3 * kLinesPerFile);
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  3000\r\nError:  3\r\n");
}

// Another writer holds the database for over 30 s: the user is asked once;
// Riprova, with the writer gone, and the import completes.
TEST_F(ImportLockTest, ALockOverThirtySecondsAsksOnceAndRiprovaWithTheLockGoneCompletesEverything)
{
    qint64 askedAfterMs = -1;
    SetMessageHook([&](const MessageRequest& request) {
        messages.push_back(request);
        if (request.buttons != MsgButtons::RetryCancel)
            return MsgResult::Ok;
        askedAfterMs = lock->ElapsedMs();
        lock->Release();
        return MsgResult::Retry;
    });
    Import([&] { LockWith("BEGIN IMMEDIATE"); });

    const std::vector<MessageRequest> asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_GE(askedAfterMs, 30'000);
    const QRegularExpression question(
        "^Il database " + QRegularExpression::escape(DbPath()) +
        " è in uso da un altro programma: si attende da 3\\d secondi di potervi scrivere\\.\r\nRiprova per attendere "
        "ancora, Annulla per smettere di scrivere: i record già salvati restano nel database\\.$");
    EXPECT_TRUE(question.match(asked[0].text).hasMatch()) << qPrintable(asked[0].text);
    EXPECT_EQ(asked[0].icon, MsgIcon::Exclamation);

    EXPECT_EQ(RowCount(DbPath()), 3 * kLinesPerFile);
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  3000\r\nError:  3\r\n");
    EXPECT_TRUE(ReportLines(ReportPath()).filter("non salvat").isEmpty());
    EXPECT_EQ(window().Lbl_Errstr->text(), " Errori in elaborazione stringhe :  3");
}

// A reader holds off the commit of the second file past 30 s and the user
// chooses Annulla: the first file's records stay, the second file's are
// rolled back, the third file is read but not stored; both are told, and
// they stay in the archive, whose import completes the data later.
TEST_F(ImportLockTest, AnnullaAfterALongLockStopsCleanlyAndImportingTheArchiveAgainCompletesTheData)
{
    SetMessageHook([&](const MessageRequest& request) {
        messages.push_back(request);
        return request.buttons == MsgButtons::RetryCancel ? MsgResult::Cancel : MsgResult::Ok;
    });
    Import([&] { LockWith("BEGIN; SELECT count(*) FROM Logs"); });

    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_TRUE(MessageTexts().filter("Errore Database").isEmpty());
    EXPECT_EQ(RowCount(DbPath()), kLinesPerFile);
    const QString archive = Archive(1);
    EXPECT_EQ(QDir(archive).entryList(QDir::Files, QDir::Name), kFiles);

    const QString why = " (database in uso da un altro programma, attesa annullata) ";
    const QStringList report = ReportLines(ReportPath());
    EXPECT_EQ(report.filter("Record non salvat"),
              QStringList({"Record non salvati: 1000" + why + archive + "/b.csv",
                           "Record non salvati: 1000" + why + archive + "/c.csv"}));
    const qsizetype end = report.indexOf("IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI !");
    ASSERT_GT(end, 0);
    EXPECT_EQ(report.mid(end + 1, 2), QStringList({"Righe importate:  1000", "Errori:  2003"}));
    // The advice says how many records the import it asks for will report as duplicates.
    const QString advice = "Il database era in uso da un altro programma e l'attesa è stata annullata: importare di "
                           "nuovo la cartella " +
                           archive +
                           " per completare i dati. La nuova importazione segnalerà come duplicati (\"Errore record "
                           "duplicato\") almeno 1000 record, quelli già presenti nel database.";
    EXPECT_EQ(report.last(), advice);
    EXPECT_EQ(messages.back().text,
              "Importazione terminata\r\nRecord:  1000\r\nError:  2003\r\n"
              "ATTENZIONE: importazione incompleta, 2000 record letti non sono stati salvati (vedere il file di "
              "report).\r\n" +
                  advice + "\r\n");
    EXPECT_EQ(messages.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(window().Lbl_Errstr->text(), " Errori in elaborazione stringhe :  2003");
    EXPECT_EQ(window().Lbl_Nfile->text(), "N° File importati :  3, incompleta: reimportare " + QFileInfo(archive).fileName());
    EXPECT_EQ(window().Lbl_Nfile->toolTip(), advice);

    // The other program lets go; the archive is imported again.
    lock.reset();
    messages.clear();
    ASSERT_TRUE(window().Dir->SetPath(archive));
    QTest::mouseClick(window().Cmd_Import, Qt::LeftButton);
    EXPECT_EQ(RowCount(DbPath()), 3 * kLinesPerFile);
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  2000\r\nError:  1003\r\n");
    EXPECT_EQ(ReportLines(ReportPath()).filter("Errore record duplicato ").size(), 1000);
    EXPECT_EQ(QueryText(DbPath(), "PRAGMA integrity_check"), "ok");
}

} // namespace
