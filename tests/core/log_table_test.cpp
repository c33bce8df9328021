#include "db_test_support.h"
#include "support/app_folder_test.h"

#include "core/store/log_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

using namespace Funzioni;

DateTime At(int day, int month, int year, int hour = 0, int minute = 0, int second = 0)
{
    return *DateTime::FromParts(year, month, day, hour, minute, second);
}

class LogTableTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        path = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/AB123CD_ 2013.mdb");
    }
    void TearDown() override
    {
        CloseLogTable();
        AppFolderTest::TearDown();
    }

    void Store(const std::vector<DateTime>& times)
    {
        ASSERT_TRUE(OpenLogTable(path));
        for (size_t i = 0; i < times.size(); ++i)
            ASSERT_EQ(AddLogRecord(SampleRecord(times[i], static_cast<int>(i))), 0);
        CloseLogTable();
    }

    // The TimeDate of every row of the open table, first to last.
    std::vector<DateTime> Times()
    {
        std::vector<DateTime> times;
        for (LogsRecordset->MoveFirst(); !LogsRecordset->Eof(); LogsRecordset->MoveNext())
            times.push_back(LogsRecordset->FieldDate(kTimeDate));
        return times;
    }

    QString path;
};

TEST_F(LogTableTest, DatabaseNamesAndTemplates)
{
    EXPECT_EQ(LogDatabaseName("AB123CD", 2013), "AB123CD_ 2013");
    EXPECT_EQ(LogDatabasePath("AB123CD", 2013), PathIn("DATA/AB123CD_ 2013.mdb"));
    EXPECT_EQ(LogDatabasePath("AB123CD", QString("2013")), PathIn("DATA/AB123CD_ 2013.mdb"));

    EXPECT_EQ(LogTemplatePath(0), PathIn("DB/proto97.mdb"));
    EXPECT_EQ(LogTemplatePath(1), PathIn("DB/proto2k.mdb"));
    EXPECT_EQ(LogTemplatePath(2), PathIn("DB/proto2k2.mdb"));
    EXPECT_EQ(LogTemplatePath(3), "");
    EXPECT_EQ(LogTemplatePath(-1), "");

    // The three formats are one template under three names.
    QFile proto97(LogTemplatePath(0)), proto2k(LogTemplatePath(1)), proto2k2(LogTemplatePath(2));
    ASSERT_TRUE(proto97.open(QIODevice::ReadOnly) && proto2k.open(QIODevice::ReadOnly)
                && proto2k2.open(QIODevice::ReadOnly));
    const QByteArray bytes = proto97.readAll();
    EXPECT_EQ(proto2k.readAll(), bytes);
    EXPECT_EQ(proto2k2.readAll(), bytes);

    Connection db;
    ASSERT_TRUE(db.Open(LogTemplatePath(0)));
    std::vector<Connection::ColumnInfo> columns;
    ASSERT_TRUE(db.TableColumns("Logs", columns));
    QStringList layout;
    for (const auto& c : columns)
        layout << c.name + ' ' + c.type + (c.primaryKey ? " KEY" : "");
    EXPECT_EQ(layout.join(", "), "TimeDate INTEGER KEY, TimeDateLH INTEGER, DatoPT INTEGER, Dato0 INTEGER, "
                                 "Dato1 INTEGER, Dato2 REAL, Dato3 INTEGER, Dato4 INTEGER, Dato5 INTEGER, "
                                 "Dato6 REAL, Dato7 INTEGER, Dato8 INTEGER, Dato9 INTEGER, Dato10 REAL, "
                                 "Dato11 REAL, Dato12 INTEGER, Dato13 REAL, Dato14 INTEGER, Dato15 REAL, "
                                 "Dato16 INTEGER");
    EXPECT_EQ(RowCount(LogTemplatePath(0)), 0);
}

TEST_F(LogTableTest, RecordsComeBackWholeAndInTimeOrder)
{
    LogRecord extremes = SampleRecord(At(1, 1, 2013), 1);
    extremes.DatoPT = -32768;
    extremes.Dato3 = 32767;
    extremes.Dato8 = std::numeric_limits<int32_t>::min();
    extremes.Dato9 = std::numeric_limits<int32_t>::max();
    extremes.Dato2 = 0.1f;
    extremes.Dato6 = -1.0f;
    extremes.Dato10 = 987654321.123456;
    extremes.Dato11 = -0.000001;
    extremes.Dato13 = 3.4e38f;
    extremes.TimeDateLH = At(1, 1, 2013, 0, 0, 1);
    const std::vector<LogRecord> stored = {SampleRecord(At(17, 6, 2013, 8, 30, 5), 2), extremes,
                                           SampleRecord(At(17, 6, 2013, 8, 30, 4), 3)};

    ASSERT_TRUE(OpenLogTable(path));
    for (const LogRecord& r : stored)
        EXPECT_EQ(AddLogRecord(r), 0);
    CloseLogTable();
    EXPECT_TRUE(MessageTexts().isEmpty());

    ASSERT_TRUE(OpenLogTable(path));
    std::vector<LogRecord> read;
    for (; !LogsRecordset->Eof(); LogsRecordset->MoveNext())
        read.push_back(ReadLogRecord(*LogsRecordset));
    EXPECT_EQ(read, (std::vector<LogRecord>{stored[1], stored[2], stored[0]}));
}

TEST_F(LogTableTest, ASecondRecordForTheSameSecondIsRefusedSilently)
{
    ASSERT_TRUE(OpenLogTable(path));
    EXPECT_EQ(AddLogRecord(SampleRecord(At(5, 3, 2013, 14, 7, 9), 1)), 0);
    EXPECT_EQ(AddLogRecord(SampleRecord(At(5, 3, 2013, 14, 7, 9), 2)), 1);
    EXPECT_EQ(AddLogRecord(SampleRecord(At(5, 3, 2013, 14, 7, 10), 3)), 0);
    CloseLogTable();
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(RowCount(path), 2);
    EXPECT_EQ(QueryText(path, "SELECT DatoPT FROM Logs ORDER BY TimeDate LIMIT 1"), "1");
}

TEST_F(LogTableTest, ARangeHoldsBothBoundsToTheSecond)
{
    Store({At(28, 2, 2013, 23, 59, 59), At(1, 3, 2013), At(15, 3, 2013, 12), At(31, 3, 2013, 23, 59, 59),
           At(1, 4, 2013)});
    ASSERT_TRUE(OpenLogTableRange(path, At(1, 3, 2013), At(31, 3, 2013, 23, 59, 59)));
    EXPECT_EQ(Times(), (std::vector<DateTime>{At(1, 3, 2013), At(15, 3, 2013, 12), At(31, 3, 2013, 23, 59, 59)}));
}

TEST_F(LogTableTest, DaysAndMonthsAreNeverSwapped)
{
    Store({At(5, 3, 2013, 14, 7, 9), At(3, 5, 2013, 14, 7, 9), At(25, 3, 2013, 14, 7, 9)});
    struct Case {
        DateTime from, to, only;
    };
    for (const Case& c : {Case{At(5, 3, 2013), At(5, 3, 2013, 23, 59, 59), At(5, 3, 2013, 14, 7, 9)},
                          Case{At(3, 5, 2013), At(3, 5, 2013, 23, 59, 59), At(3, 5, 2013, 14, 7, 9)},
                          Case{At(25, 3, 2013), At(25, 3, 2013, 23, 59, 59), At(25, 3, 2013, 14, 7, 9)},
                          Case{At(5, 3, 2013, 14, 7, 9), At(5, 3, 2013, 14, 7, 9), At(5, 3, 2013, 14, 7, 9)}}) {
        SCOPED_TRACE(qPrintable(DateTimeText(c.from)));
        ASSERT_TRUE(OpenLogTableRange(path, c.from, c.to));
        EXPECT_EQ(Times(), std::vector<DateTime>{c.only});
    }
}

TEST_F(LogTableTest, ABoundWithAFractionOfASecondSelectsItsWholeSecond)
{
    Store({At(5, 3, 2013, 14, 7, 8), At(5, 3, 2013, 14, 7, 9), At(5, 3, 2013, 14, 7, 10)});
    const QDateTime picked(QDate(2013, 3, 5), QTime(14, 7, 9, 999));
    const DateTime bound = *DateTime::FromParts(picked.date().year(), picked.date().month(), picked.date().day(),
                                                picked.time().hour(), picked.time().minute(), picked.time().second());
    ASSERT_TRUE(OpenLogTableRange(path, bound, bound));
    EXPECT_EQ(Times(), std::vector<DateTime>{At(5, 3, 2013, 14, 7, 9)});
}

TEST_F(LogTableTest, AnEmptyRangeIsAtBothEnds)
{
    Store({At(5, 3, 2013, 14, 7, 9)});
    for (const auto& [from, to] : {std::pair{At(6, 3, 2013), At(7, 3, 2013)},
                                   std::pair{At(5, 3, 2013, 14, 7, 10), At(5, 3, 2013, 14, 7, 8)}}) {
        ASSERT_TRUE(OpenLogTableRange(path, from, to));
        EXPECT_TRUE(LogsRecordset->Bof());
        EXPECT_TRUE(LogsRecordset->Eof());
    }
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(LogTableTest, AnUnusableDatabaseIsToldAndNothingIsCreatedOrLeftOpen)
{
    const QString text = PathIn("DATA/text.mdb");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString noKey = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/nokey.mdb");
    ExecSql(noKey, "DROP TABLE Logs; CREATE TABLE Logs (TimeDate INTEGER, TimeDateLH INTEGER, DatoPT INTEGER)");
    const QString empty = PathIn("DATA/empty.mdb");
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString realKey = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/realkey.mdb");
    ExecSql(realKey,
            "DROP TABLE Logs; CREATE TABLE Logs (TimeDate REAL PRIMARY KEY, TimeDateLH INTEGER, DatoPT INTEGER)");
    const QString notALogDatabase = ", non è un database dei log utilizzabile";

    struct Case {
        QString path;
        QString reason;
    };
    for (const Case& c : {Case{PathIn("DATA/missing.mdb"), "il file non esiste"},
                          Case{text, "file is not a database"},
                          Case{PathIn("DB/Anagrafica97.mdb"), "la tabella Logs non esiste"},
                          Case{noKey, "nella tabella Logs TimeDate non è la chiave"},
                          Case{empty, "il file è vuoto" + notALogDatabase},
                          Case{realKey,
                               "nella tabella Logs la chiave TimeDate non è di tipo INTEGER" + notALogDatabase}}) {
        SCOPED_TRACE(qPrintable(c.path));
        ASSERT_TRUE(OpenLogTable(path));
        messages.clear();
        EXPECT_FALSE(OpenLogTable(c.path));
        EXPECT_FALSE(LogsRecordset);
        EXPECT_FALSE(LogsConnection);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Impossibile aprire il database " + c.path + ": " + c.reason);
        EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
        EXPECT_FALSE(OpenLogTableRange(c.path, At(1, 1, 2013), At(2, 1, 2013)));
    }
    EXPECT_FALSE(QFileInfo::exists(PathIn("DATA/missing.mdb")));
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    // A Logs table that lacks a field.
    ExecSql(noKey, "DROP TABLE Logs; CREATE TABLE Logs (TimeDate INTEGER PRIMARY KEY, DatoPT INTEGER)");
    messages.clear();
    EXPECT_FALSE(OpenLogTable(noKey));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Impossibile aprire il database " + noKey + ": "));
}

TEST_F(LogTableTest, ClosingWithoutAnOpenTableDoesNoHarm)
{
    CloseLogTable();
    ASSERT_TRUE(OpenLogTable(path));
    CloseLogTable();
    CloseLogTable();
    EXPECT_FALSE(LogsRecordset);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

// Failures that would repeat for every row are told once per open table.
TEST_F(LogTableTest, ARepeatingFailureIsToldOncePerOpenTable)
{
    const QString told = "Errore Database, comunicare Err: ";
    EXPECT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013), 1)), 1); // no table open
    EXPECT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013), 2)), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(told));
    EXPECT_EQ(messages[0].icon, MsgIcon::None);
    EXPECT_EQ(messages[0].title, "Pelmoravin");

    for (int reopen = 0; reopen < 2; ++reopen) {
        messages.clear();
        ASSERT_TRUE(OpenLogTable(path));
        // As a write-protected file answers.
        ASSERT_EQ(sqlite3_exec(LogsConnection->Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(i), i)), 1);
        CloseLogTable();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, told + "attempt to write a readonly database");
    }
    EXPECT_EQ(RowCount(path), 0);
}

// A full disk rolls the batch's open transaction back: the message counts the
// rows lost, and from then on rows are committed one by one, so every row
// reported stored after it is in the file.
TEST_F(LogTableTest, TheRowsBeforeAFailureAreCommittedBeforeItsMessageWaitsForTheUser)
{
    ASSERT_TRUE(OpenLogTable(path));
    int64_t committedWhenTold = -1;
    SetMessageHook([&](const MessageRequest&) {
        committedWhenTold = RowCount(path);
        return MsgResult::Ok;
    });
    LogWriteBatch batch(std::chrono::hours(1));
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(i), i)), 0);
    ASSERT_EQ(sqlite3_exec(LogsConnection->Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(5), 5)), 1);
    EXPECT_EQ(committedWhenTold, 5);
}

TEST_F(LogTableTest, AFullDiskIsToldOnceWithTheRowsItLost)
{
    ASSERT_TRUE(OpenLogTable(path));
    const int pages = QueryText(path, "PRAGMA page_count").toInt();
    ASSERT_EQ(sqlite3_exec(LogsConnection->Handle(),
                           QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 3).toUtf8().constData(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    int stored = 0;
    const int64_t lostBefore = LogRowsLost();
    {
        LogWriteBatch batch;
        for (int i = 0; i < 2000; ++i)
            stored += AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(i), i)) == 0;
    }
    CloseLogTable();
    ASSERT_GT(stored, 0);
    ASSERT_LT(stored, 2000);
    // The box counts nothing: the import's summary that follows counts every
    // line not stored, and the two would disagree.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Errore Database, comunicare Err: database or disk is full (record non salvati)")
        << qPrintable(messages[0].text);
    const int64_t lost = LogRowsLost() - lostBefore;
    EXPECT_GT(lost, 0);
    EXPECT_EQ(RowCount(path), stored - lost);
    EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
}

// Another connection holds a lock where the batch's writer meets it: at the
// open, at the first row, at the commit. The writer waits it out, serving
// its caller meanwhile, and loses nothing; no one is asked in so short a wait.
TEST_F(LogTableTest, ABatchWaitsOutAnotherConnectionsLockAndServesItsCallerMeanwhile)
{
    enum class Where { Open, FirstRow, Commit };
    struct Case {
        const char* name;
        const char* lock;
        Where where;
    };
    const Case cases[] = {
        {"an exclusive lock met by the open", "BEGIN EXCLUSIVE", Where::Open},
        {"another writer met by the first row", "BEGIN IMMEDIATE", Where::FirstRow},
        {"a reader met by the commit", "BEGIN; SELECT count(*) FROM Logs", Where::Commit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = RowCount(path);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [other] { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); });
        const auto lockHere = [&](Where where) {
            if (where != c.where)
                return;
            ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);
            release.start(1000);
        };
        int served = 0;
        {
            LogWriteBatch batch(std::chrono::hours(1), LogWriteBatch::kNoRowLimit, [&served] {
                ++served;
                QCoreApplication::processEvents();
            });
            lockHere(Where::Open);
            ASSERT_TRUE(OpenLogTable(path));
            lockHere(Where::FirstRow);
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(before + i), i)), 0);
            lockHere(Where::Commit);
            EXPECT_TRUE(batch.Commit());
            EXPECT_FALSE(batch.GaveUp());
            CloseLogTable();
        }
        EXPECT_FALSE(release.isActive());
        EXPECT_GT(served, 10);
        sqlite3_close(other);
        EXPECT_EQ(RowCount(path), before + 3);
        EXPECT_TRUE(MessageTexts().isEmpty());
    }
}

TEST_F(LogTableTest, ABatchGroupsRowsThatTheOpenConnectionReadsBeforeTheirCommit)
{
    ASSERT_TRUE(OpenLogTable(path));
    {
        LogWriteBatch batch(std::chrono::hours(1), 3);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(i), i)), 0);
        EXPECT_TRUE(LogsConnection->InTransaction());
        EXPECT_EQ(RowCount(path), 0); // others see nothing yet
        Recordset same(*LogsConnection);
        ASSERT_TRUE(same.Open(LogTableSource()));
        EXPECT_EQ(same.RecordCount(), 2);
        same.Close();

        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(2), 2)), 0); // the third row commits
        EXPECT_FALSE(LogsConnection->InTransaction());
        EXPECT_EQ(RowCount(path), 3);

        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(3), 3)), 0);
        EXPECT_EQ(RowCount(path), 3);
        EXPECT_TRUE(batch.Commit()); // a file end
        EXPECT_EQ(RowCount(path), 4);

        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(3), 9)), 1); // duplicate inside a batch
        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(4), 4)), 0);
    }
    EXPECT_EQ(RowCount(path), 5); // the batch's end commits
    {
        LogWriteBatch batch(std::chrono::milliseconds(0), 1000);
        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(5), 5)), 0);
        EXPECT_EQ(RowCount(path), 6); // old enough at once
        LogWriteBatch inner(std::chrono::hours(1), 1);
        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(6), 6)), 0);
        EXPECT_EQ(RowCount(path), 7); // the outer batch's limits hold
    }
    {
        LogWriteBatch batch(std::chrono::hours(1), 1000);
        ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(7), 7)), 0);
        CloseLogTable(); // closing commits what is pending
        EXPECT_EQ(RowCount(path), 8);
    }
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(LogTableTest, WithoutABatchEveryRowIsStoredAtOnce)
{
    ASSERT_TRUE(OpenLogTable(path));
    ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013), 0)), 0);
    EXPECT_FALSE(LogsConnection->InTransaction());
    EXPECT_EQ(RowCount(path), 1);
}

TEST_F(LogTableTest, AReadFailureEndsThePassAndIsToldOnce)
{
    ASSERT_TRUE(OpenLogTable(path));
    {
        LogWriteBatch batch;
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(AddLogRecord(SampleRecord(At(1, 1, 2013).AddSeconds(i), i)), 0);
    }
    CloseLogTable();
    ASSERT_TRUE(OpenLogTable(path));
    ASSERT_EQ(sqlite3_exec(LogsConnection->Handle(), "PRAGMA cache_size = 10", nullptr, nullptr, nullptr), SQLITE_OK);
    // The file loses everything after its first pages under the open table.
    ASSERT_TRUE(QFile::resize(path, 4 * 4096));
    int rows = 0;
    for (; !LogsRecordset->Eof(); LogsRecordset->MoveNext())
        rows += LogsRecordset->FieldInt(kTimeDate) != 0;
    EXPECT_LT(rows, 20000);
    ASSERT_TRUE(LogsRecordset->ReadError().has_value());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Errore Database, comunicare Err: "));
}

} // namespace
