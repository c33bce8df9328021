#include "import_test_support.h"
#include "support/app_folder_test.h"

#include "import/string_csv_to_db.h"

#include "core/store/log_table.h"

#include <array>

namespace {

using namespace Funzioni;

// A function, not a constant: the date routines may not be ready while constants are made.
DateTime Second() { return *DateTime::FromParts(2013, 6, 7, 8, 15, 0); }

// A log database of the template in DATA, open for the parser.
class StringCsvToDbTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        dbPath = PathIn("DATA/AB123CD_ 2013.mdb");
        ASSERT_TRUE(QFile::copy(PathIn("DB/proto97.mdb"), dbPath));
        ASSERT_TRUE(OpenLogTable(dbPath));
    }
    void TearDown() override
    {
        CloseLogTable();
        AppFolderTest::TearDown();
    }

    QString Status(const QByteArray& line, float recordingIndex = 0)
    {
        QString status = QStringLiteral("not written");
        StringCSV_to_DB(std::string_view(line.constData(), line.size()), status, recordingIndex);
        return status;
    }

    std::vector<LogRecord> Stored()
    {
        CloseLogTable();
        const auto records = ReadLog(dbPath);
        EXPECT_TRUE(OpenLogTable(dbPath));
        return records;
    }

    QString dbPath;
};

TEST_F(StringCsvToDbTest, EachKindOfLineGetsItsStatusAndOnlyDataLinesAreStored)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"Data,Ora,ID=0001", "Prima riga"},
        {"Data,Ora,N Status,Linea,Livello,", "intestazione"},
        {DataLine(Second()), "Record salvato"},
        {DataLine(Second(), "9,9,9,"), "Errore record duplicato"},
        {"data,Ora,ID=0001", "data,Ora,ID=0001"},
        {"31/02/2013,08:15:00,1,", "31/02/2013,08:15:00,1,"},
        {"", ""},
        {"   ", "   "},
    };
    for (const auto& [line, status] : cases)
        EXPECT_EQ(Status(line), status) << line.constData();
    EXPECT_TRUE(messages.empty());

    const auto records = Stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].TimeDate, Second());
    EXPECT_EQ(records[0].Dato0, 1); // the refused duplicate changed nothing
}

// The stored values of F0..F15 (F15 goes to Dato16).
std::array<double, 16> StoredValues(const LogRecord& r)
{
    return {double(r.Dato0),  double(r.Dato1),  double(r.Dato2),  double(r.Dato3), double(r.Dato4),  double(r.Dato5),
            double(r.Dato6),  double(r.Dato7),  double(r.Dato8),  double(r.Dato9), r.Dato10,         r.Dato11,
            double(r.Dato12), double(r.Dato13), double(r.Dato14), double(r.Dato16)};
}

TEST_F(StringCsvToDbTest, StoredValuesFollowTheirFieldsRules)
{
    // Each line on its own second: the value area and the values stored.
    const std::pair<QByteArray, std::array<double, 16>> cases[] = {
        // The no-data markers.
        {"65535,65535,26214,8001,40000,40000,26214,40000,40000,40000,1.5,2.5,40000,26214,40000,40000,",
         {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1, 1.5, 2.5, -1, -1, -1, 32767}},
        // The largest values kept, and a 32-bit field below the 16-bit range.
        {"1,2,3.25,8000,5,6,7.5,8,-40000,9,10,11,12,13.5,14,32767,",
         {1, 2, 3.25, 8000, 5, 6, 7.5, 8, -40000, 9, 10, 11, 12, 13.5, 14, 32767}},
        // Unterminated: the 3 is never read.
        {"1,2,3", {1, 2}},
        // A line of exactly 20 characters: every value 0.
        {"", {}},
    };
    ASSERT_EQ(DataLine(Second(), "").size(), 20);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QByteArray line = DataLine(Second().AddSeconds(static_cast<int64_t>(i)), cases[i].first);
        EXPECT_EQ(Status(line, 7), "Record salvato") << line.constData();
    }

    const auto records = Stored();
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(StoredValues(records[i]), cases[i].second) << cases[i].first.constData();
        EXPECT_EQ(records[i].TimeDate, Second().AddSeconds(static_cast<int64_t>(i)));
        EXPECT_EQ(records[i].TimeDateLH, records[i].TimeDate);
        EXPECT_EQ(records[i].DatoPT, 7);
        EXPECT_EQ(records[i].Dato15, 0);
    }
}

TEST_F(StringCsvToDbTest, LinesThatCannotBeStoredSafelyAreReportedNotStored)
{
    const QByteArray wrapped = DataLine(Second(), "0,0,0,0,0,-40000,");
    EXPECT_EQ(Status(wrapped), "Valore fuori limite F5: " + QString::fromLatin1(wrapped));
    const QByteArray tooLong = DataLine(Second().AddSeconds(1), QByteArray(40000, '1'));
    EXPECT_TRUE(Status(tooLong).startsWith("Riga troppo lunga: "));
    const QByteArray binary("\x00\xff\x01\xe8", 4);
    EXPECT_EQ(Status(binary), QString::fromUtf8("\\x00ÿ\\x01è"));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(StringCsvToDbTest, ARowTheFullDatabaseCannotTakeSaysWhyInsteadOfDuplicate)
{
    ASSERT_EQ(Status(DataLine(Second())), "Record salvato");
    ASSERT_EQ(sqlite3_exec(LogsConnection->Handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    QString lastStatus;
    // The table's last page fills first; then no row has room.
    for (int i = 1; i < 200 && !lastStatus.startsWith("Record non salvato"); ++i)
        lastStatus = Status(DataLine(Second().AddSeconds(i)));
    EXPECT_EQ(lastStatus, "Record non salvato: database or disk is full");
    EXPECT_EQ(Status(DataLine(Second())), "Errore record duplicato");
}

} // namespace
