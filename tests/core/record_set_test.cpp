/*
 * Tests Recordset over the Logs table of a freshly copied template database: moves, finds, typed
 * field reads, written fields, forward passes, adds and the rules for opening. Every test starts
 * from the five rows SetUp inserts and one Connection that all fixture recordsets share, while
 * ExecSql and QueryText take the file's path and so act as another connection. The tests pin down
 * that a recordset fixes its list of keys when it opens: rows added later are not seen and a row
 * deleted later keeps its place but reads as null. Positions count from 1, with kPosBof and
 * kPosEof past either end.
 */
#include "db_test_support.h"
#include "support/app_folder_test.h"

#include "core/store/log_table.h"
#include "core/store/record_set.h"

#include <QFileInfo>

#include <functional>
#include <span>

namespace {

// Rows keyed 10, 11, 12, 20, 21: two runs, so moves cross a gap.
class RecordsetTest : public AppFolderTest {
protected:
    // The insert gives keys 10, 11, 12, 20 and 21 with DatoPT 0 to 4 and Dato2 at DatoPT + 0.5;
    // most expectations below are traced from these values.
    void SetUp() override
    {
        AppFolderTest::SetUp();
        path = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/rs->mdb");
        ExecSql(path, "INSERT INTO Logs (TimeDate, DatoPT, Dato2) VALUES (10, 0, 0.5), (11, 1, 1.5), (12, 2, 2.5),"
                      " (20, 3, 3.5), (21, 4, 4.5)");
        ASSERT_TRUE(connection.Open(path));
    }

    // With no range the recordset takes every key. A failed Open is only recorded as a test
    // failure, so the caller still gets the recordset and goes on.
    std::unique_ptr<Recordset> OpenLogs(std::optional<KeyRange> keys = std::nullopt)
    {
        auto rs = std::make_unique<Recordset>(connection);
        EXPECT_TRUE(rs->Open(LogTableSource(keys)));
        return rs;
    }

    // "BOF", "EOF" or the key of the current row.
    static std::string Where(const Recordset& rs)
    {
        // Bof is tested first, so an empty result, where both flags hold, reads as "BOF".
        if (rs.Bof())
            return "BOF";
        if (rs.Eof())
            return "EOF";
        return std::to_string(rs.FieldInt(kTimeDate));
    }

    QString path;
    Connection connection;
};

TEST_F(RecordsetTest, MovesReachEveryRowAndStopPastEitherEnd)
{
    struct Case {
        const char* moves;
        std::function<void(Recordset&)> run;
        std::string where;
        int64_t position;
    };
    // Move(n) from the first row lands on position n + 1: Move(3) reaches key 20 at position 4 and
    // Move(5) is one past the last row, EOF. A move that overshoots by any amount stops at BOF or
    // EOF, and Move(-1) from EOF comes back to the last row.
    const std::vector<Case> cases = {
        {"opened", [](Recordset&) {}, "10", 1},
        {"last", [](Recordset& rs) { rs.MoveLast(); }, "21", 5},
        {"next from last", [](Recordset& rs) { rs.MoveLast(), rs.MoveNext(); }, "EOF", kPosEof},
        {"next twice past last", [](Recordset& rs) { rs.MoveLast(), rs.MoveNext(), rs.MoveNext(); }, "EOF", kPosEof},
        {"back from EOF", [](Recordset& rs) { rs.MoveLast(), rs.MoveNext(), rs.Move(-1); }, "21", 5},
        {"before first", [](Recordset& rs) { rs.Move(-1); }, "BOF", kPosBof},
        {"forward from BOF", [](Recordset& rs) { rs.Move(-1), rs.Move(1); }, "10", 1},
        {"across the gap", [](Recordset& rs) { rs.Move(3); }, "20", 4},
        {"back across the gap", [](Recordset& rs) { rs.MoveLast(), rs.Move(-4); }, "10", 1},
        {"far past the end", [](Recordset& rs) { rs.Move(1'000'000); }, "EOF", kPosEof},
        {"far before the start", [](Recordset& rs) { rs.MoveLast(), rs.Move(-1'000'000); }, "BOF", kPosBof},
        {"onto the last row", [](Recordset& rs) { rs.Move(4); }, "21", 5},
        {"one past the last row", [](Recordset& rs) { rs.Move(5); }, "EOF", kPosEof},
        {"nowhere", [](Recordset& rs) { rs.Move(2), rs.Move(0); }, "12", 3},
        {"first after last", [](Recordset& rs) { rs.MoveLast(), rs.MoveFirst(); }, "10", 1},
        {"next through all", [](Recordset& rs) { for (int i = 0; i < 4; ++i) rs.MoveNext(); }, "21", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // A fresh recordset for each case, so every sequence of moves starts on the first row.
        auto rs = OpenLogs();
        c.run(*rs);
        EXPECT_EQ(Where(*rs), c.where);
        EXPECT_EQ(rs->AbsolutePosition(), c.position);
    }
}

TEST_F(RecordsetTest, FindSearchesForwardFromTheCurrentRow)
{
    auto rs = OpenLogs();
    // From key 10 the search goes forward over 11 and 12 to 20, position 4.
    rs->Find(20);
    EXPECT_EQ(Where(*rs), "20");
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    rs->Find(20); // no row skipped: the current row matches
    EXPECT_EQ(Where(*rs), "20");
    rs->Find(11); // behind the current row
    EXPECT_EQ(Where(*rs), "EOF");

    rs->MoveFirst();
    rs->Find(15); // in the gap: no such row
    EXPECT_EQ(Where(*rs), "EOF");

    // Any move far enough back stops at BOF.
    rs->Move(-100);
    rs->Find(10); // from BOF the search starts at the first row
    EXPECT_EQ(Where(*rs), "10");
}

TEST_F(RecordsetTest, AnEmptyResultIsAtBothEnds)
{
    // 13 to 19 lies in the gap between the two runs, so no key is in range.
    auto rs = OpenLogs(KeyRange{13, 19});
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    // No row at all gives kPosUnknown, not the BOF or EOF position.
    EXPECT_EQ(rs->AbsolutePosition(), kPosUnknown);
    // None of these moves or the find leaves an empty result, and field reads still answer: a null
    // field gives 0 through FieldInt.
    rs->MoveFirst();
    rs->MoveLast();
    rs->Move(3);
    rs->Find(10);
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->FieldIsNull(kTimeDate));
    EXPECT_EQ(rs->FieldInt(kTimeDate), 0);
}

TEST_F(RecordsetTest, TheRowsAreFixedWhenTheRecordsetOpens)
{
    auto rs = OpenLogs();
    // Added afterwards: one in the gap through AddNew, one through another
    // connection before the first row and one after the last.
    const QString names[] = {"TimeDate", "DatoPT"};
    const DbValue values[] = {int64_t{15}, int64_t{99}};
    // The add stores key 15 at once, but this recordset's key list was fixed when it opened.
    ASSERT_TRUE(rs->AddNew(names, values));
    ExecSql(path, "INSERT INTO Logs (TimeDate, DatoPT) VALUES (5, 98), (30, 97)");

    // Still five: neither the added row 15 nor rows 5 and 30 from the other connection enter the
    // open recordset.
    EXPECT_EQ(rs->RecordCount(), 5);
    std::vector<int64_t> seen;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        seen.push_back(rs->FieldInt(kTimeDate));
    EXPECT_EQ(seen, (std::vector<int64_t>{10, 11, 12, 20, 21}));
    rs->Find(15);
    EXPECT_TRUE(rs->Eof());

    // A recordset opened now sees all eight rows.
    EXPECT_EQ(OpenLogs()->RecordCount(), 8);
}

// Opening takes and ends a read transaction of its own, whether its keys are
// listed or reused; a recordset standing on a row of the same connection
// reads on.
TEST_F(RecordsetTest, OpeningBesideARecordsetThatStandsOnARowLeavesItReading)
{
    // The first recordset stands on key 12 while a second one opens on the same connection.
    auto first = OpenLogs();
    first->Move(2);
    ASSERT_EQ(Where(*first), "12");
    for (int open = 0; open < 2; ++open) {
        // The first time by the rowid, whose keys are not listed yet.
        RecordSource source = LogTableSource(KeyRange{11, 20});
        source.keyColumn = open == 0 ? "rowid" : "TimeDate";
        Recordset second(connection);
        ASSERT_TRUE(second.Open(source));
        // Only the second open, keyed by TimeDate, reports its keys as coming from the cache.
        EXPECT_EQ(second.KeysFromCache(), open == 1);
        // The range is inclusive: keys 11, 12 and 20.
        EXPECT_EQ(second.RecordCount(), 3);
        // The read transaction Open took is ended again, whichever way the keys were found.
        EXPECT_FALSE(connection.InTransaction());
        first->MoveNext();
        // The first recordset moves on past each open: from 12 to 20, then to 21.
        EXPECT_EQ(Where(*first), open == 0 ? "20" : "21");
    }
    EXPECT_FALSE(first->ReadError().has_value());
}

TEST_F(RecordsetTest, ARowDeletedSinceOpeningReadsAsNull)
{
    auto rs = OpenLogs();
    // The delete goes through the path while the recordset still lists key 11.
    ExecSql(path, "DELETE FROM Logs WHERE TimeDate = 11");
    rs->MoveNext();
    // The deleted row keeps its place instead of being skipped, and its fields read as null.
    EXPECT_FALSE(rs->Eof());
    EXPECT_TRUE(rs->FieldIsNull(kTimeDate));
    rs->MoveNext();
    EXPECT_EQ(Where(*rs), "12");
}

TEST_F(RecordsetTest, FieldsAreTypedAsStored)
{
    // A second template with its own connection, to check types other than the log table's.
    const QString registry = CopyTemplate(Folder(), "DB/Anagrafica97.mdb", "DB/rs.mdb");
    ExecSql(registry, "INSERT INTO Anagrafica (Targa, Capacita, KGasolio) VALUES ('AB123CD', -32768, 0.1)");
    Connection db;
    ASSERT_TRUE(db.Open(registry));
    Recordset rs(db);
    ASSERT_TRUE(
        rs.Open({"Anagrafica", "rowid", {"Targa", "Capacita", "KGasolio", "AltreInfo"}, std::nullopt, std::nullopt}));

    EXPECT_EQ(rs.Field(0), DbValue(QString("AB123CD")));
    // -32768 comes back as an int64_t, not narrowed.
    EXPECT_EQ(rs.Field(1), DbValue(int64_t{-32768}));
    EXPECT_EQ(rs.Field(2), DbValue(0.1));
    // AltreInfo was not inserted, so it is null, and FieldText turns that null into an empty
    // string.
    EXPECT_EQ(rs.Field(3), DbValue());
    EXPECT_TRUE(rs.FieldIsNull(3));
    EXPECT_EQ(rs.FieldText(3), "");
    EXPECT_EQ(rs.FieldDouble(2), 0.1);
    EXPECT_EQ(rs.FieldText(0), "AB123CD");
    // Only four fields were asked for, so index 4 reads as a null DbValue.
    EXPECT_EQ(rs.Field(4), DbValue()); // no such field

    // A whole REAL value comes back as a double, a single as its float.
    ExecSql(path, "UPDATE Logs SET Dato2 = 7, Dato6 = " + QString::number(double{0.1f}, 'g', 17) + " WHERE TimeDate = 10");
    auto logs = OpenLogs();
    EXPECT_EQ(logs->Field(kDato2), DbValue(7.0));
    EXPECT_EQ(logs->FieldFloat(kDato6), 0.1f);
    // Key 10 read as a date is 10 seconds through FromSeconds.
    EXPECT_EQ(logs->FieldDate(kTimeDate), DateTime::FromSeconds(10));
}

TEST_F(RecordsetTest, WrittenFieldsChangeTheRowUntilUpdateStoresThem)
{
    auto rs = OpenLogs();
    // Three steps from the first row: key 20, whose DatoPT is 3.
    rs->Move(3);
    ASSERT_TRUE(rs->SetField(kDatoPT, int64_t{77}));
    EXPECT_EQ(rs->FieldInt(kDatoPT), 77);
    // SetField changes only the recordset's copy of the row; the file still holds 3 until Update.
    EXPECT_EQ(QueryText(path, "SELECT DatoPT FROM Logs WHERE TimeDate = 20"), "3");
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(QueryText(path, "SELECT DatoPT FROM Logs WHERE TimeDate = 20"), "77");
    EXPECT_EQ(rs->FieldInt(kDatoPT), 77);

    ASSERT_TRUE(rs->SetField(kDatoPT, int64_t{55}));
    // CancelUpdate drops the unsaved 55 and the row shows the stored 77 again.
    rs->CancelUpdate();
    EXPECT_EQ(rs->FieldInt(kDatoPT), 77);

    ASSERT_TRUE(rs->SetField(kDatoPT, int64_t{44}));
    rs->MoveNext(); // a move drops the written value
    rs->Move(-1);
    // The move dropped 44, so this Update has nothing to store and 77 stays.
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(QueryText(path, "SELECT DatoPT FROM Logs WHERE TimeDate = 20"), "77");

    rs->MoveLast();
    rs->MoveNext();
    // At EOF there is no row to write into, so SetField refuses.
    EXPECT_FALSE(rs->SetField(kDatoPT, int64_t{1}));
    // Key 20 is the only row changed.
    EXPECT_EQ(QueryText(path, "SELECT group_concat(DatoPT) FROM Logs"), "0,1,2,77,4");
}

TEST_F(RecordsetTest, AReaderOfSomeFieldsSeesTheOthersAsNullAndStillWritesThemAll)
{
    // Every row gets Dato5 = key + 100 and Dato11 = key / 4.0, so key 11 has 2.75.
    ExecSql(path, "UPDATE Logs SET Dato5 = TimeDate + 100, Dato11 = TimeDate / 4.0");
    Recordset rs(connection);
    // Only TimeDate and Dato11 are read, over keys 11 to 20.
    ASSERT_TRUE(rs.Open(LogTableSource(KeyRange{11, 20}, std::vector<int>{kTimeDate, kDato11})));
    EXPECT_EQ(rs.RecordCount(), 3);
    // FieldCount still counts every log field, not just the two read.
    EXPECT_EQ(rs.FieldCount(), kLogFieldCount);
    std::vector<std::pair<int64_t, double>> read;
    for (; !rs.Eof(); rs.MoveNext()) {
        read.emplace_back(rs.FieldInt(kTimeDate), rs.FieldDouble(kDato11));
        EXPECT_TRUE(rs.FieldIsNull(kDato5));
        EXPECT_TRUE(rs.FieldIsNull(kDatoPT));
        // An unread field is null, and FieldDouble gives 0 for it.
        EXPECT_EQ(rs.FieldDouble(kDato2), 0);
    }
    EXPECT_EQ(read, (std::vector<std::pair<int64_t, double>>{{11, 2.75}, {12, 3}, {20, 5}}));

    rs.MoveFirst();
    // Dato5 was not read, yet SetField takes it on row 11 and Update stores it.
    ASSERT_TRUE(rs.SetField(kDato5, int64_t{7}));
    EXPECT_EQ(rs.FieldInt(kDato5), 7);
    ASSERT_TRUE(rs.Update());
    const QString names[] = {"TimeDate", "Dato5"};
    const DbValue values[] = {int64_t{15}, int64_t{8}};
    ASSERT_TRUE(rs.AddNew(names, values));
    // Key 10 keeps 110, key 11 now has 7, the added key 15 has 8 and the rest keep key + 100.
    EXPECT_EQ(QueryText(path, "SELECT group_concat(Dato5) FROM Logs"), "110,7,112,8,120,121");
}

// What a pass gives: for each row its key, and the fields asked for.
using PassRows = std::vector<std::vector<double>>;

// Each Next of the run steps the recordset itself, so AbsolutePosition gives the row's position.
// The run's fields are read by their index in fields, not by field number: TimeDate through
// FieldInt, the others through FieldDouble.
PassRows ReadPass(Recordset& rs, std::span<const int> fields, int64_t count)
{
    PassRows rows;
    RecordRun run = rs.ReadForward(fields, count);
    while (run.Next()) {
        std::vector<double> row = {static_cast<double>(rs.AbsolutePosition())};
        for (int i = 0; i < static_cast<int>(fields.size()); ++i)
            row.push_back(fields[i] == kTimeDate ? static_cast<double>(run.FieldInt(i)) : run.FieldDouble(i));
        rows.push_back(row);
    }
    return rows;
}

TEST_F(RecordsetTest, AForwardPassReadsTheRecordsetsOwnRowsAndLeavesItPastThem)
{
    struct Case {
        const char* what;
        int64_t start; // a Move from the first row
        int64_t count;
        PassRows rows; // position, Dato2, TimeDate, DatoPT
        std::string after;
    };
    // start is a Move from the first row: start 2 is key 12 at position 3, and two rows read 12
    // and 20 and leave the recordset on 21. A pass from BOF or EOF reads nothing and stays there,
    // and a count of 0 reads nothing and stays on key 11.
    const std::vector<Case> cases = {
        {"two rows", 0, 2, {{1, 0.5, 10, 0}, {2, 1.5, 11, 1}}, "12"},
        {"across the gap", 2, 2, {{3, 2.5, 12, 2}, {4, 3.5, 20, 3}}, "21"},
        {"past the end", 3, 100, {{4, 3.5, 20, 3}, {5, 4.5, 21, 4}}, "EOF"},
        {"from the end", 5, 3, {}, "EOF"},
        {"from before the start", -1, 3, {}, "BOF"},
        {"none", 1, 0, {}, "11"},
    };
    const int fields[] = {kDato2, kTimeDate, kDatoPT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = OpenLogs();
        rs->Move(c.start);
        EXPECT_EQ(ReadPass(*rs, fields, c.count), c.rows);
        EXPECT_EQ(Where(*rs), c.after);
    }

    // Rows added since opening are passed over; a row gone reads as null.
    auto rs = OpenLogs();
    // Keys 5, 15 and 30 arrive after opening and key 12 goes.
    ExecSql(path, "INSERT INTO Logs (TimeDate, DatoPT, Dato2) VALUES (5, 9, 9), (15, 9, 9), (30, 9, 9);"
                  " DELETE FROM Logs WHERE TimeDate = 12");
    // The pass reads only the five keys listed at opening; position 3, once key 12, reads as null,
    // shown as 0.
    EXPECT_EQ(ReadPass(*rs, fields, 5),
              (PassRows{{1, 0.5, 10, 0}, {2, 1.5, 11, 1}, {3, 0, 0, 0}, {4, 3.5, 20, 3}, {5, 4.5, 21, 4}}));
    EXPECT_FALSE(rs->ReadError().has_value());

    // A field the recordset does not read, or does not have, reads as null.
    Recordset some(connection);
    // Opened after the insert and delete above, so its keys are 5, 10, 11, 15, 20, 21 and 30.
    ASSERT_TRUE(some.Open(LogTableSource(std::nullopt, std::vector<int>{kTimeDate, kDato2})));
    const int asked[] = {kDato2, kDatoPT, kLogFieldCount};
    // Key 5 has Dato2 9 and key 10 has 0.5. DatoPT is not read and kLogFieldCount is past the last
    // field, so both read as 0.
    EXPECT_EQ(ReadPass(some, asked, 2), (PassRows{{1, 9, 0, 0}, {2, 0.5, 0, 0}}));
}

TEST_F(RecordsetTest, AddNewStoresAtOnceAndRefusesADuplicateKeyAsAMultipleStepError)
{
    auto rs = OpenLogs();
    const QString names[] = {"TimeDate", "Dato5"};
    const DbValue fresh[] = {int64_t{40}, int64_t{88}};
    // AddNew stores at once: the file shows 88 without any Update.
    ASSERT_TRUE(rs->AddNew(names, fresh));
    EXPECT_EQ(QueryText(path, "SELECT Dato5 FROM Logs WHERE TimeDate = 40"), "88");

    const DbValue duplicate[] = {int64_t{40}, int64_t{1}};
    // Key 40 is already stored, so the same add is refused.
    const DbResult refused = rs->AddNew(names, duplicate);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().number, kMultipleStepError);
    EXPECT_EQ(refused.Error().number, static_cast<int32_t>(0x80040E21u));
    EXPECT_FALSE(refused.Error().description.isEmpty());

    const QString unknown[] = {"TimeDate", "Nothing"};
    // An unknown field name fails with some other error than kMultipleStepError.
    const DbResult badName = rs->AddNew(unknown, fresh);
    ASSERT_FALSE(badName);
    EXPECT_NE(badName.Error().number, kMultipleStepError);
    // One name with two values is refused as well.
    EXPECT_FALSE(rs->AddNew(std::span(names, 1), fresh));
    // Five rows plus key 40: each refused add left the file unchanged.
    EXPECT_EQ(RowCount(path), 6);
}

TEST_F(RecordsetTest, OpeningNeverCreatesAFileAndClosingTheConnectionClosesItsRecordsets)
{
    Connection missing;
    const QString nowhere = PathIn("DATA/none.mdb");
    // Opening a path that does not exist fails and leaves no file behind.
    const DbResult opened = missing.Open(nowhere);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    Recordset orphan(missing);
    // A connection that never opened cannot open a recordset, which then reads as EOF.
    EXPECT_FALSE(orphan.Open(LogTableSource()));
    EXPECT_TRUE(orphan.Eof());

    auto rs = OpenLogs();
    ASSERT_TRUE(rs->IsOpen());
    // Closing the connection closes the recordset standing on it, which then reads as EOF and
    // refuses adds.
    connection.Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->AddNew(std::array<QString, 1>{"TimeDate"}, std::array<DbValue, 1>{int64_t{50}}));
}

TEST_F(RecordsetTest, AKeyThatIsNotAUniqueIntegerIsRefusedAtOpening)
{
    // A REAL key with a fractional value is refused at opening.
    ExecSql(path, "CREATE TABLE Other (k REAL, v INTEGER); INSERT INTO Other VALUES (1.5, 1)");
    Recordset fraction(connection);
    EXPECT_FALSE(fraction.Open({"Other", "k", {"v"}, std::nullopt, std::nullopt}));
    // So are integer keys that repeat.
    ExecSql(path, "CREATE TABLE Twice (k INTEGER, v INTEGER); INSERT INTO Twice VALUES (1, 1), (1, 2)");
    Recordset twice(connection);
    EXPECT_FALSE(twice.Open({"Twice", "k", {"v"}, std::nullopt, std::nullopt}));
    EXPECT_FALSE(twice.IsOpen());
}

// A longer table read the ways the windows read it: a forward pass that
// steps through runs and gaps, moves by a count both ways and finds.
TEST_F(RecordsetTest, PassesMovesAndFindsAgreeWithTheStoredRows)
{
    // Six runs of 400, 437, 474, 511, 548 and 585 keys, 2955 rows in all. Each run starts at
    // 3,800,000,000 + run × 10,000, so the keys pass the 32-bit range and gaps lie between the
    // runs. Dato8 holds each row's index.
    ExecSql(path, "DELETE FROM Logs");
    std::vector<int64_t> keys;
    QString insert = "INSERT INTO Logs (TimeDate, Dato8) VALUES ";
    for (int trip = 0; trip < 6; ++trip)
        for (int s = 0; s < 400 + trip * 37; ++s)
            keys.push_back(3'800'000'000 + trip * 10'000 + s);
    for (size_t i = 0; i < keys.size(); ++i)
        insert += QStringLiteral("(%1, %2)%3").arg(keys[i]).arg(i).arg(i + 1 < keys.size() ? "," : "");
    ExecSql(path, insert);

    auto rs = OpenLogs();
    ASSERT_EQ(rs->RecordCount(), static_cast<int64_t>(keys.size()));
    size_t i = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++i) {
        ASSERT_EQ(rs->FieldInt(kTimeDate), keys[i]);
        ASSERT_EQ(rs->FieldInt(kDato8), static_cast<int64_t>(i));
    }
    EXPECT_EQ(i, keys.size());

    int64_t pos = 0;
    rs->MoveFirst();
    // pos is the 0-based index of the current row: the steps go to 60, 120, 60, 1060, 61, 64, 66,
    // 67, 66, 82, 99 and 39, and the jump of 1000 crosses two gaps.
    for (const int64_t step : {60, 60, -60, 1000, -999, 3, 2, 1, -1, 16, 17, -60}) {
        rs->Move(step);
        pos += step;
        ASSERT_EQ(rs->AbsolutePosition(), pos + 1) << step;
        ASSERT_EQ(rs->FieldInt(kTimeDate), keys[pos]) << step;
    }
    // Each target lies ahead of the previous one, so every forward search reaches it: 1500 and
    // 1501 are in the fourth run, 2300 is in the fifth.
    for (const size_t at : {size_t{1500}, size_t{1501}, size_t{2300}, keys.size() - 1}) {
        rs->Find(keys[at]);
        ASSERT_EQ(rs->AbsolutePosition(), static_cast<int64_t>(at) + 1);
        ASSERT_EQ(rs->FieldInt(kDato8), static_cast<int64_t>(at));
    }
}

} // namespace
