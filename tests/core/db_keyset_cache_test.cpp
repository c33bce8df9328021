#include "db_test_support.h"
#include "support/app_folder_test.h"

#include "core/store/db_keyset_cache.h"
#include "core/store/log_table.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <random>

namespace {

using namespace Funzioni;

using Keys = std::vector<int64_t>;

// Keys 10 to 14 and 20 to 24: two runs with a gap between.
const Keys kTwoRuns = {10, 11, 12, 13, 14, 20, 21, 22, 23, 24};

QString InsertKeys(const Keys& keys)
{
    QStringList rows;
    for (int64_t key : keys)
        rows << QStringLiteral("(%1, %2)").arg(key).arg(key * 3);
    return QStringLiteral("INSERT INTO Logs (TimeDate, Dato8) VALUES ") + rows.join(u',');
}

// A log database whose key listings the tests watch being reused or not.
class KeysetCacheTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        path = NewDatabase("DATA/AB123CD_ 2013.mdb", kTwoRuns);
    }
    void TearDown() override
    {
        CloseLogTable();
        AppFolderTest::TearDown();
    }

    // A copy of the template holding the keys, written in one transaction.
    QString NewDatabase(const QString& name, const Keys& keys)
    {
        const QString file = CopyTemplate(Folder(), "DB/proto97.mdb", name);
        if (!keys.empty())
            ExecSql(file, InsertKeys(keys));
        return file;
    }

    // The keys of the open log table, first to last, with each row's Dato8
    // checked against its key: the rows are read, not only counted.
    static Keys ReadKeys(Recordset& rs)
    {
        Keys keys;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            keys.push_back(rs.FieldInt(kTimeDate));
            EXPECT_EQ(rs.FieldInt(kDato8), keys.back() * 3) << keys.back();
        }
        return keys;
    }

    // Opens the whole table; whether its keys came from the cache.
    bool Open(const QString& file = {})
    {
        EXPECT_TRUE(OpenLogTable(file.isEmpty() ? path : file));
        return LogsRecordset && LogsRecordset->KeysFromCache();
    }

    QString path;
};

TEST_F(KeysetCacheTest, ReopeningAnUnchangedFileTakesTheSameKeysFromTheCache)
{
    EXPECT_FALSE(Open());
    EXPECT_EQ(ReadKeys(*LogsRecordset), kTwoRuns);
    for (int reopen = 0; reopen < 2; ++reopen) {
        EXPECT_TRUE(Open());
        EXPECT_EQ(LogsRecordset->RecordCount(), 10);
        EXPECT_EQ(ReadKeys(*LogsRecordset), kTwoRuns);
        LogsRecordset->MoveFirst();
        LogsRecordset->Find(21);
        EXPECT_EQ(LogsRecordset->AbsolutePosition(), 7);
        LogsRecordset->Move(-3);
        EXPECT_EQ(LogsRecordset->FieldInt(kTimeDate), 13);
    }
    CloseLogTable();
    EXPECT_TRUE(Open()); // after the table was closed, too

    // Another connection of its own on the same file.
    Connection other;
    ASSERT_TRUE(other.Open(path));
    Recordset rs(other);
    ASSERT_TRUE(rs.Open(LogTableSource()));
    EXPECT_TRUE(rs.KeysFromCache());
    EXPECT_EQ(ReadKeys(rs), kTwoRuns);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

// Each writer adds the key 17, in the gap, so the first and last keys stay as
// they were and only the file's stamp tells of the change. A table opened
// from the cache before the write keeps its rows; the next opening lists the
// keys again and has the new row; the one after reuses them.
TEST_F(KeysetCacheTest, EveryCommittedWriteMakesTheNextOpeningListTheKeysAgain)
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    const auto record17 = [] {
        LogRecord r = SampleRecord(DateTime::FromSeconds(17), 0);
        r.Dato8 = 17 * 3;
        return r;
    };
    struct Writer {
        const char* name;
        std::function<void(const QString&)> write;
    };
    const std::vector<Writer> writers = {
        {"AddLogRecord on the open table", [&](const QString&) { ASSERT_EQ(AddLogRecord(record17()), 0); }},
        {"a batch of AddLogRecord",
         [&](const QString&) {
             LogWriteBatch batch(std::chrono::hours(1));
             ASSERT_EQ(AddLogRecord(record17()), 0);
         }},
        {"another connection", [](const QString& file) { ExecSql(file, InsertKeys({17})); }},
        {"another process",
         [&](const QString& file) {
             ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is needed";
             ASSERT_EQ(QProcess::execute(shell, {file, InsertKeys({17})}), 0);
         }},
    };
    Keys withNew = kTwoRuns;
    withNew.insert(withNew.begin() + 5, 17);
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString file = NewDatabase(QStringLiteral("DATA/%1.mdb").arg(writer.name), kTwoRuns);
        EXPECT_FALSE(Open(file));
        EXPECT_TRUE(Open(file));
        writer.write(file);
        EXPECT_EQ(ReadKeys(*LogsRecordset), kTwoRuns);
        CloseLogTable();

        EXPECT_FALSE(Open(file));
        EXPECT_EQ(ReadKeys(*LogsRecordset), withNew);
        EXPECT_TRUE(Open(file));
        EXPECT_EQ(ReadKeys(*LogsRecordset), withNew);
        CloseLogTable();
    }

    // A write that changes no key still makes the keys listed again.
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Open());
    ExecSql(path, "UPDATE Logs SET DatoPT = 5 WHERE TimeDate = 12");
    EXPECT_FALSE(Open());
    EXPECT_EQ(ReadKeys(*LogsRecordset), kTwoRuns);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

// Rows written inside a transaction are read by its own connection before the
// commit; their keys must never be reused once the transaction is rolled back.
TEST_F(KeysetCacheTest, KeysListedInsideATransactionAreNeverReused)
{
    EXPECT_FALSE(Open());
    CloseLogTable();
    Connection writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_TRUE(writer.Begin());
    Recordset adder(writer);
    ASSERT_TRUE(adder.Open(LogTableSource()));
    EXPECT_FALSE(adder.KeysFromCache());
    ASSERT_TRUE(adder.AddNew(std::array<QString, 2>{"TimeDate", "Dato8"},
                             std::array<DbValue, 2>{int64_t{17}, int64_t{51}}));
    Recordset inside(writer);
    ASSERT_TRUE(inside.Open(LogTableSource()));
    EXPECT_FALSE(inside.KeysFromCache());
    EXPECT_EQ(inside.RecordCount(), 11);
    inside.Close();
    ASSERT_TRUE(writer.Rollback());

    EXPECT_TRUE(Open());
    EXPECT_EQ(ReadKeys(*LogsRecordset), kTwoRuns);
    Recordset after(writer);
    ASSERT_TRUE(after.Open(LogTableSource()));
    EXPECT_EQ(ReadKeys(after), kTwoRuns);
}

// The database header's change counter, read while no connection has the file open.
uint32_t ChangeCounter(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(28);
    return static_cast<uint32_t>(static_cast<uint8_t>(header[24])) << 24
           | static_cast<uint32_t>(static_cast<uint8_t>(header[25])) << 16
           | static_cast<uint32_t>(static_cast<uint8_t>(header[26])) << 8
           | static_cast<uint32_t>(static_cast<uint8_t>(header[27]));
}

// Another database under the same name, with the same first and last key, as
// many commits and the same size: only the file itself tells it apart.
TEST_F(KeysetCacheTest, AFileReplacedUnderItsNameIsListedAgain)
{
    const Keys fewer = {10, 15, 24};
    struct Replacement {
        const char* name;
        std::function<void(const QString& from)> replace;
    };
    const std::vector<Replacement> replacements = {
        {"copied over in place, its times kept",
         [&](const QString& from) {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
             QFile source(from), target(path);
             ASSERT_TRUE(source.open(QIODevice::ReadOnly));
             ASSERT_TRUE(target.open(QIODevice::ReadWrite | QIODevice::Truncate));
             ASSERT_EQ(target.write(source.readAll()), source.size());
             target.close();
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
             struct stat after {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
             ASSERT_EQ(after.st_ino, before.st_ino);
             ASSERT_EQ(after.st_size, before.st_size);
         }},
        {"removed and copied anew",
         [&](const QString& from) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::copy(from, path));
         }},
        {"renamed over",
         [&](const QString& from) {
             const QString copy = path + ".new";
             ASSERT_TRUE(QFile::copy(from, copy));
             ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
         }},
    };
    for (const Replacement& replacement : replacements) {
        SCOPED_TRACE(replacement.name);
        path = NewDatabase("DATA/AB123CD_ 2013.mdb", kTwoRuns);
        const QString other = NewDatabase("DATA/other.mdb", fewer);
        ASSERT_EQ(ChangeCounter(other), ChangeCounter(path));
        ASSERT_EQ(QFileInfo(other).size(), QFileInfo(path).size());
        EXPECT_FALSE(Open());
        EXPECT_TRUE(Open());
        CloseLogTable();

        replacement.replace(other);
        EXPECT_FALSE(Open());
        EXPECT_EQ(LogsRecordset->RecordCount(), 3);
        Keys keys;
        for (; !LogsRecordset->Eof(); LogsRecordset->MoveNext())
            keys.push_back(LogsRecordset->FieldInt(kTimeDate));
        EXPECT_EQ(keys, fewer);
        CloseLogTable();
    }
}

// Keys that are not one a second, in blocks that are and are not evenly
// spaced, serve a second opening as any keys do: every row, position, move
// and find as listed; rows added meanwhile unseen by a recordset open before;
// listed anew once the file has changed.
TEST_F(KeysetCacheTest, KeysThatAreNotConsecutiveAreReusedUntilTheFileChanges)
{
    std::mt19937_64 random(9);
    const auto spaced = [&](int count, bool irregular) {
        Keys keys = {1'000};
        while (static_cast<int>(keys.size()) < count)
            keys.push_back(keys.back() + (irregular ? 1 + static_cast<int64_t>(random() % 5) : 2));
        return keys;
    };
    Keys mixed = spaced(900, false);
    for (int64_t key : spaced(900, true))
        mixed.push_back(mixed.back() + 600 + key - 1'000);
    struct Shape {
        const char* name;
        Keys keys;
    };
    const std::vector<Shape> shapes = {
        {"two seconds apart", spaced(2000, false)},
        {"1 to 5 seconds apart", spaced(2000, true)},
        {"two seconds apart, a pause, then irregular", mixed},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const Keys& keys = shape.keys;
        const auto count = static_cast<int64_t>(keys.size());
        const QString file = NewDatabase(QStringLiteral("DATA/%1.mdb").arg(shape.name), keys);
        EXPECT_FALSE(Open(file));
        ASSERT_TRUE(Open(file));
        Recordset& rs = *LogsRecordset;
        EXPECT_EQ(rs.RecordCount(), count);
        EXPECT_EQ(ReadKeys(rs), keys);
        rs.MoveLast();
        EXPECT_EQ(rs.AbsolutePosition(), count);
        EXPECT_EQ(rs.FieldInt(kTimeDate), keys.back());
        rs.Move(-1000);
        EXPECT_EQ(rs.FieldInt(kTimeDate), keys[count - 1001]);
        rs.MoveFirst();
        rs.Move(700);
        rs.Find(keys[1500]);
        EXPECT_EQ(rs.AbsolutePosition(), 1501);
        // A key in a gap after it.
        const auto gap = std::adjacent_find(keys.begin() + 1500, keys.end(), [](int64_t a, int64_t b) {
            return b - a > 1;
        });
        ASSERT_NE(gap, keys.end());
        const int64_t gapKey = *gap + 1;
        rs.Find(gapKey);
        EXPECT_TRUE(rs.Eof());
        ASSERT_TRUE(OpenLogTableRange(file, DateTime::FromSeconds(keys[300]), DateTime::FromSeconds(keys[1000] - 1)));
        EXPECT_TRUE(LogsRecordset->KeysFromCache());
        EXPECT_EQ(ReadKeys(*LogsRecordset), Keys(keys.begin() + 300, keys.begin() + 1000));

        ASSERT_TRUE(Open(file));
        Keys withNew = keys;
        withNew.insert(withNew.begin() + (gap - keys.begin()) + 1, gapKey);
        ExecSql(file, InsertKeys({gapKey}));
        EXPECT_EQ(ReadKeys(*LogsRecordset), keys);
        EXPECT_FALSE(Open(file));
        EXPECT_EQ(ReadKeys(*LogsRecordset), withNew);
        EXPECT_TRUE(Open(file));
        EXPECT_EQ(ReadKeys(*LogsRecordset), withNew);
        CloseLogTable();
    }
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(KeysetCacheTest, ARangeIsSlicedFromTheKeysOfTheWholeTable)
{
    EXPECT_FALSE(Open());
    struct Case {
        int64_t first, last;
        Keys keys;
    };
    const std::vector<Case> cases = {
        {10, 14, {10, 11, 12, 13, 14}},           // one run exactly
        {14, 20, {14, 20}},                       // the last key of a run to the first of the next
        {12, 22, {12, 13, 14, 20, 21, 22}},       // from inside a run to inside the next
        {15, 19, {}},                             // the gap
        {0, 9, {}},                               // before the first key
        {25, 1000, {}},                           // after the last
        {22, 12, {}},                             // reversed
        {-1000, 1000, kTwoRuns},                  // beyond both ends
        {24, 24, {24}},                           // the last key alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
        ASSERT_TRUE(OpenLogTableRange(path, DateTime::FromSeconds(c.first), DateTime::FromSeconds(c.last)));
        EXPECT_TRUE(LogsRecordset->KeysFromCache());
        EXPECT_EQ(LogsRecordset->RecordCount(), static_cast<int64_t>(c.keys.size()));
        EXPECT_EQ(LogsRecordset->Bof() && LogsRecordset->Eof(), c.keys.empty());
        EXPECT_EQ(ReadKeys(*LogsRecordset), c.keys);
        LogsRecordset->MoveFirst();
        LogsRecordset->Find(20);
        EXPECT_EQ(LogsRecordset->Eof(), std::find(c.keys.begin(), c.keys.end(), 20) == c.keys.end());
    }

    // A range listed on its own serves the ranges inside it, not the table.
    CloseLogTable();
    ExecSql(path, "UPDATE Logs SET DatoPT = 1");
    const auto openRange = [&](int64_t first, int64_t last) {
        EXPECT_TRUE(OpenLogTableRange(path, DateTime::FromSeconds(first), DateTime::FromSeconds(last)));
        return LogsRecordset->KeysFromCache();
    };
    EXPECT_FALSE(openRange(12, 22));
    EXPECT_TRUE(openRange(13, 21));
    EXPECT_EQ(ReadKeys(*LogsRecordset), (Keys{13, 14, 20, 21}));
    EXPECT_FALSE(openRange(11, 22));
    EXPECT_FALSE(Open());
    EXPECT_EQ(ReadKeys(*LogsRecordset), kTwoRuns);
}

TEST_F(KeysetCacheTest, AnEmptyTableIsReusedEmpty)
{
    path = NewDatabase("DATA/empty.mdb", {});
    EXPECT_FALSE(Open());
    for (int reopen = 0; reopen < 2; ++reopen) {
        EXPECT_TRUE(reopen == 0 ? Open() : OpenLogTableRange(path, DateTime::FromSeconds(0), DateTime::FromSeconds(99))
                                               && LogsRecordset->KeysFromCache());
        EXPECT_TRUE(LogsRecordset->Bof());
        EXPECT_TRUE(LogsRecordset->Eof());
        EXPECT_EQ(LogsRecordset->RecordCount(), 0);
    }
    ASSERT_EQ(AddLogRecord(SampleRecord(DateTime::FromSeconds(5), 0)), 0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(LogsRecordset->RecordCount(), 1);
}

// A write-ahead-log file commits without moving the header's change counter:
// its keys are always listed.
TEST_F(KeysetCacheTest, AWriteAheadLogFileIsAlwaysListed)
{
    EXPECT_EQ(QueryText(path, "PRAGMA journal_mode = WAL"), "wal");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Open());
    ExecSql(path, InsertKeys({17}));
    EXPECT_FALSE(Open());
    EXPECT_EQ(LogsRecordset->RecordCount(), 11);
}

// The cache alone, on stamps of plain files with made-up change counters.
class KeysetCacheBoundsTest : public ::testing::Test {
protected:
    QString File(int n) const { return dir.filePath(QString::number(n)); }
    DbFileStamp Stamp(int n, uint32_t counter = 1)
    {
        QFile file(File(n));
        if (!file.exists()) {
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(File(n)).constData(), &info), 0);
        DbFileStamp stamp;
        stamp.path = QFile::encodeName(File(n)).toStdString();
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.changeCounter = counter;
        return stamp;
    }
    static std::shared_ptr<const Keyset> Keys(int64_t count, int64_t step = 1)
    {
        auto keys = std::make_shared<Keyset>();
        for (int64_t i = 0; i < count; ++i)
            keys->Append(i * step);
        return keys;
    }
    // Keys at random gaps of up to 2^40, the fewest that take more than the bytes.
    static std::shared_ptr<const Keyset> WideKeys(size_t bytes)
    {
        std::mt19937_64 random(3);
        auto keys = std::make_shared<Keyset>();
        for (int64_t key = 0; keys->Bytes() <= bytes; key += 1 + static_cast<int64_t>(random() >> 24))
            keys->Append(key);
        return keys;
    }
    bool Has(int n, KeyRange range = kAllKeys, uint32_t counter = 1)
    {
        return cache.Find(Stamp(n, counter), "Logs", "TimeDate", range).has_value();
    }
    void Store(int n, KeyRange range = kAllKeys, uint32_t counter = 1, std::shared_ptr<const Keyset> keys = Keys(10))
    {
        cache.Store(Stamp(n, counter), "Logs", "TimeDate", range, std::move(keys));
    }

    QTemporaryDir dir;
    KeysetCache cache;
};

TEST_F(KeysetCacheBoundsTest, OnlyTheLastTwoFilesAreKeptWhileTheyExist)
{
    Store(1);
    Store(2);
    EXPECT_TRUE(Has(1)); // now used after 2
    Store(3);
    EXPECT_TRUE(Has(1));
    EXPECT_FALSE(Has(2));
    EXPECT_TRUE(Has(3));

    // A removed file is let go; a new file under its name is another file.
    const DbFileStamp removed = Stamp(3);
    ASSERT_TRUE(QFile::remove(File(3)));
    EXPECT_FALSE(cache.Find(removed, "Logs", "TimeDate", kAllKeys));
    EXPECT_FALSE(Has(3));
}

TEST_F(KeysetCacheBoundsTest, AFileKeepsTheKeysOfItsLatestStateOnly)
{
    Store(1, {0, 100});
    Store(1, {200, 300});
    EXPECT_TRUE(Has(1, {0, 100}));
    EXPECT_TRUE(Has(1, {250, 260}));
    EXPECT_FALSE(Has(1, {50, 250}));
    EXPECT_FALSE(cache.Find(Stamp(1), "Logs", "DatoPT", {0, 100}));
    EXPECT_FALSE(cache.Find(Stamp(1), "Other", "TimeDate", {0, 100}));

    Store(1, kAllKeys, 2);
    EXPECT_TRUE(Has(1, {0, 100}, 2));
    EXPECT_FALSE(Has(1, {0, 100}, 1)); // the keysets of the first state went

    Store(1, kAllKeys, 3);
    cache.Forget(Stamp(1, 3));
    EXPECT_FALSE(Has(1, {0, 100}, 3));
}

// While the cache holds a file, another process still finds the file locked
// by our writer: letting go of the file leaves SQLite's locks in place.
TEST_F(KeysetCacheTest, HoldingAFileLeavesTheLocksOnItInPlace)
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is needed";
    const auto otherProcessWrites = [&] {
        QProcess process;
        process.start(shell, {path, InsertKeys({17})});
        EXPECT_TRUE(process.waitForFinished());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    Connection writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_TRUE(writer.Begin());
    ASSERT_EQ(sqlite3_exec(writer.Handle(), "INSERT INTO Logs (TimeDate) VALUES (30)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int round = 0; round < 2; ++round) {
        {
            KeysetCache cache;
            Connection reader;
            ASSERT_TRUE(reader.Open(path));
            ASSERT_TRUE(reader.BeginRead());
            const std::optional<DbFileStamp> stamp = ReadDbFileStamp(reader.Handle());
            ASSERT_TRUE(stamp.has_value());
            cache.Store(*stamp, "Logs", "TimeDate", kAllKeys, std::make_shared<Keyset>());
            ASSERT_TRUE(cache.Find(*stamp, "Logs", "TimeDate", kAllKeys));
            ASSERT_TRUE(reader.Commit());
        } // the cache lets go of the file
        EXPECT_FALSE(otherProcessWrites());
    }
    ASSERT_TRUE(writer.Commit());
    EXPECT_TRUE(otherProcessWrites());
    EXPECT_EQ(RowCount(path), 12);
}

TEST_F(KeysetCacheBoundsTest, TheNumberOfKeysetsAndTheirMemoryAreBounded)
{
    for (int64_t i = 0; i < static_cast<int64_t>(KeysetCache::kMaxEntries) + 1; ++i)
        Store(1, {i * 10, i * 10 + 5});
    EXPECT_FALSE(Has(1, {0, 5}));
    EXPECT_TRUE(Has(1, {10, 15}));

    Store(2, kAllKeys, 1, WideKeys(KeysetCache::kMaxBytes));
    EXPECT_FALSE(Has(2));
    Store(2, kAllKeys, 1, WideKeys(KeysetCache::kMaxBytes / 2));
    Store(3, kAllKeys, 1, WideKeys(KeysetCache::kMaxBytes / 2));
    EXPECT_TRUE(Has(3));
    EXPECT_FALSE(Has(2));

    // Nine million keys two seconds apart, or 1 to 5 apart at random, are kept.
    std::mt19937_64 random(5);
    auto irregular = std::make_shared<Keyset>();
    for (int64_t i = 0, key = 0; i < 9'000'000; ++i, key += 1 + static_cast<int64_t>(random() % 5))
        irregular->Append(key);
    Store(4, kAllKeys, 1, Keys(9'000'000, 2));
    Store(5, kAllKeys, 1, irregular);
    EXPECT_TRUE(Has(4));
    EXPECT_TRUE(Has(5));
}

} // namespace
