/*
 * Tests the settings file and trace log through the Funzioni globals. ReadSettingsFile fills them
 * by position from the ini in the app folder and keeps the values in force where the file runs
 * short, overflows or has an overlong line. WriteSettingsFile writes a title line, then a label
 * and a space-led value for each setting, with CRLF line ends. Disk and folder faults run the
 * write in a child process through RunInChild, and the tests then check that the old file is still
 * there byte for byte.
 */
#include "support/app_folder_test.h"
#include "support/fault_child.h"

#include "core/settings.h"
#include "core/text_file.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

using namespace Funzioni;

class SettingsTest : public AppFolderTest {
protected:
    // Values are read by position, so any label text works; each value follows a "label" line.
    void WriteIni(const QStringList& values)
    {
        QStringList lines = {"File ini Pelmoravin"};
        for (const QString& v : values)
            lines << "label" << v;
        ASSERT_TRUE(WriteTextFile(SettingsFilePath(), lines));
    }
    QByteArray IniBytes() const
    {
        QFile file(SettingsFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

TEST_F(SettingsTest, FirstStartUsesDefaultsAndWritesThirteenLines)
{
    // Lingua 0 and an empty code, so the read shows that the defaults give "IT".
    Lingua = 0;
    CodiceLingua.clear();
    ReadSettingsFile();
    EXPECT_EQ(CodiceLingua, "IT");
    EXPECT_EQ(PathAnagrafica, PathIn("DB/Anagrafica97.mdb"));
    ASSERT_TRUE(WriteSettingsFile());
    // Six settings as twelve lines after the title, with the defaults 250 and 25; the accented
    // labels are written in UTF-8.
    EXPECT_EQ(IniBytes(), QByteArray("File ini Pelmoravin\r\nTipoDB:\r\n 0\r\nCapacit\xC3\xA0 serbatoio:\r\n 250\r\n"
                                     "Livello Allert Gasolio:\r\n 25\r\nLivello Allert Velocit\xC3\xA0\r\n 0\r\n"
                                     "Tipo report\r\n 0\r\nLingua\r\n 0\r\n"));
}

TEST_F(SettingsTest, ValuesAreReadByPositionWithHalvesToEven)
{
    // " 2.5" rounds to 2 and " 3.5" to 4, halves going to even; " 12abc" reads as 12; Lingua 1
    // gives "EN".
    WriteIni({" 2.5", " 3.5", " 12abc", "-10", " 7", " 1"});
    ReadSettingsFile();
    EXPECT_EQ(TipoDB, 2);
    EXPECT_EQ(CapacitaSerbatoio, 4);
    EXPECT_EQ(LivelloAllertGasolio, 12);
    EXPECT_EQ(LivelloAllertVelocita, -10);
    EXPECT_EQ(TipoReport, 0);
    EXPECT_EQ(Lingua, 1);
    EXPECT_EQ(CodiceLingua, "EN");
    ASSERT_TRUE(WriteSettingsFile());
    // A TipoReport of 7 is read as 0 and written back as " 0", the value at index 10.
    EXPECT_EQ(ReadTextLines(SettingsFilePath())->at(10), " 0");
}

TEST_F(SettingsTest, ShortFileAndOverflowKeepTheValuesInForce)
{
    // "99999" stops the reading: capacity keeps 250, and the values after it keep theirs.
    WriteIni({" 1", "99999"});
    ReadSettingsFile();
    EXPECT_EQ(TipoDB, 1);
    EXPECT_EQ(CapacitaSerbatoio, 250);
    EXPECT_EQ(LivelloAllertGasolio, 25);
    EXPECT_EQ(CodiceLingua, "IT");
}

TEST_F(SettingsTest, UnknownLanguageIndexKeepsTheCode)
{
    CodiceLingua = "ES";
    // Language index 5 has no code, so "ES" stays.
    WriteIni({" 0", " 250", " 25", " 0", " 0", " 5"});
    ReadSettingsFile();
    EXPECT_EQ(Lingua, 5);
    EXPECT_EQ(CodiceLingua, "ES");
}

TEST_F(SettingsTest, TraceLogAppendsTwoLinesPerEntry)
{
    // Each entry appends its text, then the number after a space, each line ending in CRLF.
    AppendTraceLog("Start redpen", 1);
    AppendTraceLog("Start redpen", 1);
    AppendTraceLog("Apertura routin", 0);
    QFile file(TraceLogPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Start redpen\r\n 1\r\nStart redpen\r\n 1\r\nApertura routin\r\n 0\r\n"));
}

TEST_F(SettingsTest, UnwritableFileIsReported)
{
    QFile::remove(SettingsFilePath());
    // A folder with the file's name makes the write fail.
    ASSERT_TRUE(QDir().mkdir(SettingsFilePath())); // a folder in the file's place
    EXPECT_FALSE(WriteSettingsFile());
}

TEST_F(SettingsTest, AFailedWriteLeavesThePreviousFileByteForByte)
{
    WriteIni({" 2", " 300", " 40", " 5", " 0", " 1"});
    const QByteArray before = IniBytes();
    const QStringList filesBefore = QDir(Folder()).entryList(QDir::Files);
    ReadSettingsFile();
    Lingua = 2;

    struct Case {
        const char* name;
        ChildFault fault;
        mode_t folderMode;
    };
    const Case cases[] = {
        // Qt buffers the lines, so the failure comes only at the last flush.
        {"full disk", {.fileSizeLimit = 40}, 0700},
        {"read-only folder", {.fileSizeLimit = std::nullopt, .unprivileged = true}, 0555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), c.folderMode), 0);
        EXPECT_EQ(RunInChild(c.fault, [] { return WriteSettingsFile() ? 0 : 1; }), 1);
        ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0700), 0);
        // The old bytes are kept and no other file is left in the folder.
        EXPECT_EQ(IniBytes(), before);
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), filesBefore);
    }
}

TEST_F(SettingsTest, TheFileIsReadAndWrittenUnderTheNameTheFolderStoresItBy)
{
    QFile::remove(SettingsFilePath());
    // The file is stored under an uppercase name and found by the reader.
    ASSERT_TRUE(WriteTextFile(PathIn("PELMORAVININI.INI"),
                              {"File ini Pelmoravin", "TipoDB:", " 2", "x", " 300", "x", " 40", "x", " 0", "x", " 0",
                               "x", " 1"}));
    ReadSettingsFile();
    EXPECT_EQ(TipoDB, 2);
    EXPECT_EQ(CapacitaSerbatoio, 300);
    EXPECT_EQ(CodiceLingua, "EN");
    ASSERT_TRUE(WriteSettingsFile());
    // The writer keeps that name and creates no lowercase ini beside it.
    EXPECT_EQ(QDir(Folder()).entryList({"*.ini"}, QDir::Files | QDir::CaseSensitive), QStringList());
    EXPECT_EQ(ReadTextLines(PathIn("PELMORAVININI.INI"))->at(2), " 2");
}

TEST_F(SettingsTest, AnOverlongLineReadsAsTheEndOfTheFile)
{
    TipoDB = 0;
    CapacitaSerbatoio = 250;
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The 200 KiB line ends the reading: TipoDB is read as 2, and capacity keeps 250.
    file.write("File ini Pelmoravin\r\nTipoDB:\r\n 2\r\n" + QByteArray(200 * 1024, 'x') + "\r\n 300\r\n");
    file.close();
    ReadSettingsFile();
    EXPECT_EQ(TipoDB, 2);
    EXPECT_EQ(CapacitaSerbatoio, 250);
}

} // namespace
