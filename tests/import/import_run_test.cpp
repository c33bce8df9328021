#include "core/db_test_support.h"
#include "import_test_support.h"
#include "support/app_folder_test.h"
#include "support/fault_child.h"

#include "import/import_run.h"
#include "import/part_files.h"

#include "core/conversions.h"
#include "core/store/log_table.h"

#include <QDir>
#include <QRegularExpression>

#include <map>
#include <sys/stat.h>

namespace {

using namespace Funzioni;

// Functions, not constants: the date routines may not be ready while constants are made.
DateTime ImportDay() { return *DateTime::FromParts(2013, 6, 17, 10, 30, 0); }
DateTime Start() { return *DateTime::FromParts(2013, 6, 17, 6, 0, 0); }
const QByteArray kHeader = "Data,Ora,ID=0001\r\nData,Ora,N Status,Linea,Livello,\r\n";

struct RecordedProgress : ImportProgress {
    void RunStarted(int fileCount) override { started.push_back(fileCount); }
    void FileStarted(int index) override { files.push_back(index); }
    void Yield(int activity) override
    {
        EXPECT_GE(activity, 0);
        EXPECT_LE(activity, 100);
        ++yields;
    }
    void FileDone(const QString& listLine) override { listLines.append(listLine); }

    std::vector<int> started;
    std::vector<int> files;
    int yields = 0;
    QStringList listLines;
};

class ImportRunTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        job.dataFolder = PathIn("DATA/");
        job.logDbName = "AB123CD_ 2013";
        job.importFolder = PathIn("DATA/AB123CD_2013-06-17_ 1");
        job.tipoDB = 0;
        job.importTime = ImportDay();
        QDir().mkpath(job.importFolder);
    }

    // Writes the file into the archive folder and lists it for the run.
    QString AddFile(const QString& name, const QByteArray& content)
    {
        const QString path = job.importFolder + '/' + name;
        WriteBytes(path, content);
        job.files.emplace_back(QFile::encodeName(name));
        return path;
    }

    ImportResult Run()
    {
        messages.clear();
        progress = {};
        const ImportResult result = RunImport(job, progress);
        EXPECT_FALSE(LogsRecordset) << "the log table is left open";
        return result;
    }

    QString DbPath() const { return job.dataFolder + job.logDbName + ".mdb"; }
    QString ReportPath() const { return job.dataFolder + job.logDbName + ".txt"; }

    ImportJob job;
    RecordedProgress progress;
};

TEST_F(ImportRunTest, WithNoFileTheDatabaseIsMadeAndTheReportHoldsZeroCounts)
{
    const ImportResult result = Run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.logDbPath, DbPath());
    EXPECT_TRUE(ReadLog(DbPath()).empty());
    EXPECT_EQ(ReportLines(ReportPath()),
              QStringList({"File Output Errori 2013-06-17->" + DbPath(), "IMPORTAZIONE ESEGUITA !",
                           "Righe importate:  0", "Errori:  0", "", "N° File importati :  0",
                           " N° Viaggi rilevati :  0", " Tempo importato :  0h,  0min,  0sec"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Importazione terminata\r\nRecord:  0\r\nError:  0\r\n");
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages[0].title, "Pelmoravin");
    EXPECT_EQ(progress.started, std::vector<int>{0});
    EXPECT_TRUE(progress.listLines.isEmpty());
}

TEST_F(ImportRunTest, ARecordingOf3725SecondsIsOneTripOfAnHourTwoMinutesAndFiveSeconds)
{
    const QByteArray lines = DataLines(Start(), 3725);
    const QString path = AddFile("LOG_1.csv", kHeader + lines);
    const ImportResult result = Run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.totals.records, 3725);
    EXPECT_EQ(result.totals.trips, 1);
    EXPECT_EQ(result.totals.errorLines, 1);
    EXPECT_EQ(result.totals.files, 1);

    const QStringList report = ReportLines(ReportPath());
    EXPECT_EQ(report.mid(1), QStringList({"Prima riga " + path, "IMPORTAZIONE ESEGUITA !", "Righe importate:  3725",
                                          "Errori:  1", "", "N° File importati :  1", " N° Viaggi rilevati :  1",
                                          " Tempo importato :  1h,  2min,  5sec"}));
    EXPECT_EQ(messages.at(0).text, "Importazione terminata\r\nRecord:  3725\r\nError:  1\r\n");

    const auto records = ReadLog(DbPath());
    ASSERT_EQ(records.size(), 3725u);
    for (size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(records[i].DatoPT, static_cast<int16_t>(i));
        ASSERT_EQ(records[i].TimeDate, Start().AddSeconds(static_cast<int64_t>(i)));
    }
    // The last line's first 17 characters.
    EXPECT_EQ(progress.listLines, QStringList({" -> " + DataLine(Start().AddSeconds(3724)).left(17) + " : file n°  1"}));
    EXPECT_EQ(result.fileListEntry, progress.listLines.last());
    EXPECT_EQ(progress.files, (std::vector<int>{0}));
    EXPECT_GE(progress.yields, 1);
}

TEST_F(ImportRunTest, PositionsContinueAcrossFilesAndRestartAtEachRecording)
{
    AddFile("a.csv", kHeader + DataLines(Start(), 10));
    AddFile("b.csv", DataLines(Start().AddSeconds(10), 5)); // the same recording goes on
    AddFile("c.csv", "");
    AddFile("d.csv", kHeader + DataLines(Start().AddSeconds(100), 3));
    const ImportResult result = Run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.totals.trips, 2);
    EXPECT_EQ(result.totals.records, 18);

    std::vector<int> positions;
    for (const LogRecord& r : ReadLog(DbPath()))
        positions.push_back(r.DatoPT);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1, 2}));

    // The empty file shows the last line of the file before it.
    const QString lastOfB = " -> " + DataLine(Start().AddSeconds(14)).left(17);
    EXPECT_EQ(progress.listLines.at(1), lastOfB + " : file n°  2");
    EXPECT_EQ(progress.listLines.at(2), lastOfB + " : file n°  3");
    EXPECT_EQ(ReportLines(ReportPath()).filter("N° File").value(0), "N° File importati :  4");
}

TEST_F(ImportRunTest, AnEmptyFirstFileShowsNothingAfterTheArrow)
{
    AddFile("empty.csv", "");
    ASSERT_TRUE(Run().completed);
    EXPECT_EQ(progress.listLines, QStringList({" ->  : file n°  1"}));
}

TEST_F(ImportRunTest, ImportingTheSameFileAgainRefusesAndReportsEveryDuplicate)
{
    const QString path = AddFile("LOG_1.csv", kHeader + DataLines(Start(), 50));
    ASSERT_TRUE(Run().completed);
    const ImportResult again = Run();
    ASSERT_TRUE(again.completed);
    EXPECT_EQ(again.totals.records, 0);
    EXPECT_EQ(again.totals.errorLines, 51);
    EXPECT_EQ(ReadLog(DbPath()).size(), 50u);
    const QStringList report = ReportLines(ReportPath());
    EXPECT_EQ(report.filter("Errore record duplicato " + path).size(), 50);
    // Rewritten by the second import: its own lines only.
    EXPECT_EQ(report.filter("IMPORTAZIONE ESEGUITA !").size(), 1);
    EXPECT_EQ(messages.at(0).text, "Importazione terminata\r\nRecord:  0\r\nError:  51\r\n");
}

TEST_F(ImportRunTest, LinesNotStoredAreReportedWithTheirStatusAndCounted)
{
    // Written with LF alone, as an editor may save it.
    // Lines that merely read like a status are reported like any other, and
    // counted as nothing else: no record, trip or duplicate.
    const QString path = AddFile("lf.csv", "Data,Ora,ID=7\n" + DataLine(Start()) +
                                               "\nRecord salvato\nPrima riga\nintestazione\nErrore record duplicato\n\n   \n" +
                                               DataLine(Start().AddSeconds(1), "0,0,0,0,0,-40000,") + "\n" +
                                               DataLine(Start().AddSeconds(2)) + "\n");
    job.files.emplace_back("vanished.csv");
    const ImportResult result = Run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.totals.records, 2);
    EXPECT_EQ(result.totals.trips, 1);
    EXPECT_EQ(result.totals.errorLines, 9);
    const QStringList report = ReportLines(ReportPath());
    EXPECT_EQ(report.mid(1, 9),
              QStringList({"Prima riga " + path, "Record salvato " + path, "Prima riga " + path,
                           "intestazione " + path, "Errore record duplicato " + path, " " + path, "    " + path,
                           "Valore fuori limite F5: " + DataLine(Start().AddSeconds(1), "0,0,0,0,0,-40000,") + " " + path,
                           report.value(9)}));
    EXPECT_TRUE(report.value(9).startsWith("File non leggibile: ")) << qPrintable(report.value(9));
    EXPECT_TRUE(report.value(9).endsWith(" " + job.importFolder + "/vanished.csv"));
    EXPECT_EQ(ReadLog(DbPath()).back().DatoPT, 1);
    // The file not read makes the import incomplete: importing it again
    // refuses the two records stored, and nothing else.
    EXPECT_TRUE(result.advice.contains("almeno 2 record")) << qPrintable(result.advice);
}

// The data folder lies in the application's folder, whose path may hold any
// character: a control there would show the report's paths and the advice
// reversed. They name it escaped.
TEST_F(ImportRunTest, TheReportAndTheAdviceNameAFolderHoldingABidiControlEscaped)
{
    job.dataFolder = PathIn(QString::fromUtf8("da\u202Eta/"));
    job.importFolder = job.dataFolder + "AB123CD_2013-06-17_ 1";
    ASSERT_TRUE(QDir().mkpath(job.importFolder));
    AddFile("LOG_1.csv", kHeader + DataLines(Start(), 5));
    job.files.emplace_back("vanished.csv");
    const QString shown = PathIn("da\\xE2\\x80\\xAEta/");
    const QString archiveShown = shown + "AB123CD_2013-06-17_ 1";

    ASSERT_TRUE(Run().completed);
    const QStringList report = ReportLines(ReportPath());
    EXPECT_EQ(report.value(0), "File Output Errori 2013-06-17->" + shown + "AB123CD_ 2013.mdb");
    EXPECT_EQ(report.value(1), "Prima riga " + archiveShown + "/LOG_1.csv");
    EXPECT_TRUE(report.value(2).endsWith(" " + archiveShown + "/vanished.csv")) << qPrintable(report.value(2));
    const QString advice = "importare di nuovo la cartella " + archiveShown + " per completare i dati.";
    EXPECT_TRUE(report.last().contains(advice)) << qPrintable(report.last());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(advice)) << qPrintable(messages[0].text);
}

TEST_F(ImportRunTest, ReportedLinesReadAsTheLoggerWroteThem)
{
    const QString path = AddFile("text.csv", "ciao \xC3\xA0\xC3\xA8\xC3\xAC \xE2\x82\xAC\r\ncaf\xE9 \xE0\xE8\xEC\r\n");
    ASSERT_TRUE(Run().completed);
    const QByteArray report = ReadBytes(ReportPath());
    EXPECT_TRUE(report.contains("\r\nciao \xC3\xA0\xC3\xA8\xC3\xAC \xE2\x82\xAC " + path.toUtf8() + "\r\n"));
    EXPECT_TRUE(report.contains("\r\ncaf\xC3\xA9 \xC3\xA0\xC3\xA8\xC3\xAC " + path.toUtf8() + "\r\n"));
    EXPECT_EQ(progress.listLines, QStringList({QString::fromUtf8(" -> café àèì : file n°  1")}));
}

TEST_F(ImportRunTest, AnUnknownDatabaseFormatTakesTheFirstTemplateAndSaysSo)
{
    job.tipoDB = 7;
    ASSERT_TRUE(Run().completed);
    EXPECT_EQ(ReadBytes(DbPath()), ReadBytes(PathIn("DB/proto97.mdb")));
    EXPECT_EQ(messages.at(0).text, "Importazione terminata\r\nRecord:  0\r\nError:  0\r\n"
                                   "TipoDB 7 non previsto: il database è stato creato dal modello proto97.mdb.\r\n");

    // An existing database is used as it is, whatever the format.
    ASSERT_TRUE(Run().completed);
    EXPECT_EQ(messages.at(0).text, "Importazione terminata\r\nRecord:  0\r\nError:  0\r\n");
}

TEST_F(ImportRunTest, EachKnownFormatCopiesItsOwnTemplate)
{
    const std::pair<int16_t, const char*> formats[] = {{0, "DB/proto97.mdb"}, {1, "DB/proto2k.mdb"}, {2, "DB/proto2k2.mdb"}};
    // Marked, so a copy shows which template it came from.
    for (const auto& [tipo, templ] : formats)
        ExecSql(PathIn(templ), QStringLiteral("PRAGMA user_version = %1").arg(tipo + 10));
    for (const auto& [tipo, templ] : formats) {
        QFile::remove(DbPath());
        job.tipoDB = tipo;
        ASSERT_TRUE(Run().completed);
        EXPECT_EQ(QueryText(DbPath(), "PRAGMA user_version"), QString::number(tipo + 10)) << templ;
    }
}

TEST_F(ImportRunTest, WhatTheRunCannotUseStopsItWithAMessageAndLosesNothing)
{
    AddFile("LOG_1.csv", kHeader + DataLines(Start(), 5));

    // No template: no database, no report.
    QFile::remove(PathIn("DB/proto97.mdb"));
    EXPECT_FALSE(Run().completed);
    EXPECT_FALSE(QFile::exists(DbPath()));
    EXPECT_FALSE(QFile::exists(DbPath() + ".part"));
    EXPECT_FALSE(QFile::exists(ReportPath()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Impossibile creare il database " + DbPath()));
    EXPECT_TRUE(messages[0].text.contains("I file spostati restano nella cartella " + job.importFolder));
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);

    // A database that is no database is left as it is.
    WriteBytes(DbPath(), "not a database");
    EXPECT_FALSE(Run().completed);
    EXPECT_EQ(ReadBytes(DbPath()), "not a database");
    EXPECT_FALSE(QFile::exists(ReportPath()));
    EXPECT_TRUE(messages.back().text.startsWith("Impossibile aprire il database " + DbPath()));

    // A report that cannot be written: nothing is read, the table is closed.
    QFile::remove(DbPath());
    QFile::copy(PathIn("DB/proto2k.mdb"), DbPath());
    QDir().mkpath(ReportPath());
    EXPECT_FALSE(Run().completed);
    EXPECT_TRUE(ReadLog(DbPath()).empty());
    EXPECT_TRUE(messages.back().text.startsWith("Impossibile scrivere il file di report " + ReportPath()));
    EXPECT_TRUE(progress.started.empty());
}

// A link planted where the new database's temporary copy might go: the
// database is made beside it, and the file it points to is left alone.
TEST_F(ImportRunTest, ANewDatabaseIsNeverWrittenThroughANameFoundBesideIt)
{
    const QString other = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/XY987ZW_ 2013.mdb");
    ExecSql(other, "INSERT INTO Logs (TimeDate) VALUES (1), (2), (3)");
    const QByteArray otherBytes = ReadBytes(other);
    ASSERT_TRUE(QFile::link(other, DbPath() + ".part"));
    AddFile("LOG_1.csv", DataLines(Start(), 10));

    const ImportResult result = Run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.totals.records, 10);
    EXPECT_EQ(ReadBytes(other), otherBytes);
    EXPECT_EQ(QFileInfo(DbPath() + ".part").symLinkTarget(), other);
    EXPECT_FALSE(QFileInfo(DbPath()).isSymLink());
    EXPECT_EQ(ReadLog(DbPath()).size(), 10u);
    EXPECT_EQ(QDir(PathIn("DATA")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"AB123CD_ 2013.mdb", "AB123CD_ 2013.mdb.part", "AB123CD_ 2013.txt", "XY987ZW_ 2013.mdb"}));
}

// A link planted at the journal of the database the run has just made from
// the template: SQLite will not open it, and the messages say so, naming the
// database, never blaming the template. A link to a file stops the run at
// the open, and the database made stays; a broken link stops the first
// write. The file the link points to is left alone.
TEST_F(ImportRunTest, ALinkAtTheNewDatabasesJournalIsToldAsSuchAndNotBlamedOnTheTemplate)
{
    const QString other = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/XY987ZW_ 2013.mdb");
    ExecSql(other, "INSERT INTO Logs (TimeDate) VALUES (1), (2), (3)");
    const QByteArray otherBytes = ReadBytes(other);
    AddFile("LOG_1.csv", DataLines(Start(), 10));
    const QString journal = DbPath() + "-journal";
    const QString told = "unable to open database file (" + journal + ": è un collegamento simbolico)";
    struct Case {
        const char* name;
        QString target;
        bool completed;
        QString message; // the first message's start
    };
    const Case cases[] = {
        {"to a file", other, false, "Impossibile aprire il database " + DbPath() + ": " + told + "\r\n"},
        {"broken", PathIn("DATA/nothing"), true, "Errore Database, comunicare Err: " + told},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(DbPath());
        ASSERT_TRUE(QFile::link(c.target, journal));

        const ImportResult result = Run();
        EXPECT_EQ(result.completed, c.completed);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages[0].text.startsWith(c.message)) << qPrintable(messages[0].text);
        for (const MessageRequest& message : messages)
            EXPECT_FALSE(message.text.contains("modello")) << qPrintable(message.text);
        EXPECT_EQ(ReadBytes(other), otherBytes);
        EXPECT_EQ(QFileInfo(journal).symLinkTarget(), c.target);
        ASSERT_TRUE(QFile::remove(journal));
        EXPECT_EQ(RowCount(DbPath()), 0);
    }
    EXPECT_TRUE(messages.back().text.contains("Il database ha rifiutato la scrittura (" + told + ")"))
        << qPrintable(messages.back().text);
}

// Something that is no file at the database's name: the run stops before it
// reads a line, says that it is no regular file, and leaves it there.
TEST_F(ImportRunTest, WhatIsNoRegularFileAtTheDatabasesNameIsToldAsSuchAndLeftThere)
{
    AddFile("LOG_1.csv", DataLines(Start(), 5));
    const QByteArray db = QFile::encodeName(DbPath());
    struct Case {
        const char* name;
        mode_t type;
    };
    const Case cases[] = {{"a FIFO", S_IFIFO}, {"a folder", S_IFDIR}, {"a link to a device", S_IFLNK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool made = c.type == S_IFIFO  ? ::mkfifo(db.constData(), 0600) == 0
                          : c.type == S_IFDIR ? ::mkdir(db.constData(), 0700) == 0
                                              : ::symlink("/dev/null", db.constData()) == 0;
        ASSERT_TRUE(made);

        EXPECT_FALSE(Run().completed);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(DbPath() + ": non è un file regolare\r\n"))
            << qPrintable(messages[0].text);
        EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
        struct stat left {};
        ASSERT_EQ(::lstat(db.constData(), &left), 0);
        EXPECT_EQ(left.st_mode & S_IFMT, c.type);
        EXPECT_FALSE(QFile::exists(ReportPath()));
        ASSERT_EQ(::remove(db.constData()), 0);
    }
}

// The report takes its name only at a close that succeeded. When the close
// fails, the summary says what the name holds now: the file that was there
// before this import (whichever import wrote it), none, or this import's
// report, which has the name but whose folder could not be synced. The
// records that the full disk lost point to the report only when it was
// written.
TEST_F(ImportRunTest, AReportThatFailsAtItsCloseIsToldWithWhatItsNameHoldsNow)
{
    // Lines reported make the report longer than the limit below, yet short
    // enough for Qt to hold it whole until the close; the summary fits. The
    // full disk refuses the records too.
    const QString path = AddFile("LOG_1.csv", QByteArray("x\r\n").repeated(60) + DataLines(Start(), 5));
    const off_t limit = 2048;
    const QString summaryFile = PathIn("summary.txt");
    const QString adviceFile = PathIn("advice.txt");
    ASSERT_TRUE(GiveToUnprivilegedUser(Folder().toStdString()));
    const QByteArray data = QFile::encodeName(PathIn("DATA"));
    const QString report = "Il file di report " + ReportPath();
    const QString notWritten = report + " non è stato scritto: ";
    const QString kept = "; i record importati restano nel database.";
    struct Case {
        const char* name;
        bool reportBefore;
        ChildFault fault;
        mode_t dataMode;
        QString note;
    };
    const Case cases[] = {
        {"a full disk, the report of an import before", true, {.fileSizeLimit = limit}, 0700,
         notWritten + "il file con quel nome è quello che c'era prima di questa importazione" + kept},
        {"a full disk, no report before", false, {.fileSizeLimit = limit}, 0700,
         notWritten + "non c'è alcun report con quel nome" + kept},
        // Files are made and renamed in it, but it is not opened to be synced.
        {"a data folder that cannot be read", false, {.fileSizeLimit = std::nullopt, .unprivileged = true}, 0300,
         report + " è quello di questa importazione, ma non è ancora al sicuro sul disco" + kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ReportPath());
        QFile::remove(DbPath());
        QFile::remove(summaryFile);
        QFile::remove(adviceFile);
        QByteArray before;
        if (c.reportBefore) {
            const std::vector<FileName> files = std::exchange(job.files, {});
            ASSERT_TRUE(Run().completed);
            job.files = files;
            before = ReadBytes(ReportPath());
        } else if (c.fault.fileSizeLimit) {
            CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/" + job.logDbName + ".mdb");
        }
        ASSERT_EQ(::chmod(data.constData(), c.dataMode), 0);
        const int exit = RunInChild(c.fault, [&] {
            const ImportResult result = RunImport(job, progress);
            const MessageRequest told = messages.empty() ? MessageRequest{} : messages.back();
            WriteBytes(summaryFile, (QString::number(int(told.icon)) + u' ' + told.text).toUtf8());
            WriteBytes(adviceFile, result.advice.toUtf8());
            return result.completed ? 0 : 1;
        });
        ASSERT_EQ(::chmod(data.constData(), 0700), 0);
        EXPECT_EQ(exit, 0);

        QString summary = "Importazione terminata\r\n";
        if (c.fault.fileSizeLimit) {
            const QString advice = QString::fromUtf8(ReadBytes(adviceFile));
            EXPECT_TRUE(advice.startsWith("Il database ha rifiutato la scrittura (")) << qPrintable(advice);
            summary += "Record:  0\r\nError:  65\r\n"
                       "ATTENZIONE: importazione incompleta, 5 record letti non sono stati salvati.\r\n" +
                       advice + "\r\n";
        } else {
            summary += "Record:  5\r\nError:  60\r\n";
        }
        summary += c.note + "\r\n";
        EXPECT_EQ(QString::fromUtf8(ReadBytes(summaryFile)), QString::number(int(MsgIcon::Exclamation)) + ' ' + summary);
        if (c.reportBefore)
            EXPECT_EQ(ReadBytes(ReportPath()), before);
        else if (c.fault.fileSizeLimit)
            EXPECT_FALSE(QFile::exists(ReportPath()));
        else
            EXPECT_EQ(ReportLines(ReportPath()).filter("x " + path).size(), 60);
    }
}

// A report that fails on a full disk while the files are read stops the run
// there. It goes before the log table's last commit, freeing the room that
// commit needs, so the records read are stored where the disk has room for
// them; nothing else will count them, so the message does, and says what the
// report's name holds. The data folder is a small disk of its own, shared by
// the database and the report.
TEST_F(ImportRunTest, AReportThatFailsMidRunGoesBeforeTheLastCommitAndTheMessageCountsTheRecords)
{
    // The records first, then lines reported until the report fills the disk.
    AddFile("LOG_1.csv", kHeader + DataLines(Start(), 3000) + QByteArray("riga del logger\r\n").repeated(40000));
    const QString disk = PathIn("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    job.dataFolder = disk + '/';
    const QString foundFile = PathIn("found.txt");
    const size_t templateBytes = static_cast<size_t>(QFileInfo(PathIn("DB/proto97.mdb")).size());
    const QString reportBefore = "il file con quel nome è quello che c'era prima di questa importazione";
    const QString noReport = "non c'è alcun report con quel nome";
    struct Case {
        const char* name;
        bool reportBefore;
        size_t roomForRecords; // beside the template's bytes
        int64_t stored;
        QString nameHolds;
    };
    const Case cases[] = {
        {"a report before", true, 1024 * 1024, 3000, reportBefore},
        {"no report before", false, 1024 * 1024, 3000, noReport},
        {"no room for the records either", false, 64 * 1024, 0, noReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildFault::SmallDisk smallDisk{disk.toStdString(), templateBytes + c.roomForRecords};
        const int exit = RunInChild({.smallDisk = smallDisk}, [&] {
            if (c.reportBefore)
                WriteBytes(ReportPath(), "the report before\r\n");
            const ImportResult result = RunImport(job, progress);
            const QStringList found = {
                QString::number(RowCount(DbPath())),
                QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).join(u'|'),
                QString::fromUtf8(ReadBytes(ReportPath())),
                messages.empty() ? QString() : messages.back().text,
            };
            WriteBytes(foundFile, found.join(u'\f').toUtf8());
            return result.completed ? 1 : 0;
        });
        ASSERT_EQ(exit, 0);

        const QStringList found = QString::fromUtf8(ReadBytes(foundFile)).split(u'\f');
        ASSERT_EQ(found.size(), 4) << qPrintable(found.join("\n---\n"));
        EXPECT_EQ(found[0], QString::number(c.stored));
        EXPECT_EQ(found[1], c.reportBefore ? "AB123CD_ 2013.mdb|AB123CD_ 2013.txt" : "AB123CD_ 2013.mdb");
        EXPECT_EQ(found[2], c.reportBefore ? "the report before\r\n" : "");
        EXPECT_EQ(found[3], "Impossibile scrivere il file di report " + ReportPath() + ": " + c.nameHolds +
                                ".\r\nRecord salvati:" + NumberText(c.stored) +
                                ", record letti e non salvati:" + NumberText(3000 - c.stored) +
                                ".\r\nImportazione interrotta. I file spostati restano nella cartella " +
                                job.importFolder + "; i record già importati restano nel database.");
    }
}

// A run killed while it made the database from a template leaves the part
// file of the copy in DATA; the next run removes it and says so, and leaves
// whatever else is there.
TEST_F(ImportRunTest, APartFileLeftInTheDataFolderByAKilledRunGoesAtTheNextRun)
{
    {
        PartFile left;
        ASSERT_TRUE(left.Create(QFile::encodeName(PathIn("DATA")), nullptr));
        WriteBytes(QFile::decodeName(left.Path()), "half a template");
    }
    WriteBytes(PathIn("DATA/notes.part"), "the user's");
    AddFile("LOG_1.csv", DataLines(Start(), 10));

    const ImportResult result = Run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(QDir(PathIn("DATA")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"AB123CD_ 2013.mdb", "AB123CD_ 2013.txt", "notes.part"}));
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().text.contains(RemovedTemplatePartsNote(1, PathIn("DATA/")))) << qPrintable(messages.back().text);
}

// A database in DATA that cannot serve as a log database stops the run before
// anything is written; the message names it and says why, and it is kept.
TEST_F(ImportRunTest, AnExistingDatabaseThatIsNoUsableLogDatabaseIsToldAndKeptAsItWas)
{
    AddFile("LOG_1.csv", DataLines(Start(), 100));
    const QString templateSql =
        QueryText(PathIn("DB/proto97.mdb"), "SELECT sql FROM sqlite_master WHERE name = 'Logs'");
    ASSERT_TRUE(templateSql.contains("TimeDate INTEGER PRIMARY KEY"));
    struct Case {
        const char* name;
        QString keyType; // empty: a file of no bytes
        QString reason;
    };
    const QString notALogDatabase = ", non è un database dei log utilizzabile";
    const QString notAnIntegerKey = "nella tabella Logs la chiave TimeDate non è di tipo INTEGER" + notALogDatabase;
    const Case cases[] = {
        {"a file of no bytes", "", "il file è vuoto" + notALogDatabase},
        {"a REAL key", "REAL", notAnIntegerKey},
        {"a TEXT key", "TEXT", notAnIntegerKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(DbPath());
        WriteBytes(DbPath(), "");
        if (!c.keyType.isEmpty())
            ExecSql(DbPath(), QString(templateSql).replace("TimeDate INTEGER", "TimeDate " + c.keyType));
        const QByteArray before = ReadBytes(DbPath());

        EXPECT_FALSE(Run().completed);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(
            messages[0].text.startsWith("Impossibile aprire il database " + DbPath() + ": " + c.reason + "\r\n"))
            << qPrintable(messages[0].text);
        EXPECT_EQ(ReadBytes(DbPath()), before);
        EXPECT_FALSE(QFile::exists(ReportPath()));
    }
}

TEST_F(ImportRunTest, RecordsLostOnAFullDiskAreReportedPerFileAndCountedAsErrors)
{
    const QString first = AddFile("LOG_1.csv", kHeader + DataLines(Start(), 200));
    const QString second = AddFile("LOG_2.csv", DataLines(Start().AddSeconds(200), 3000));
    // Room for some of the rows, not for all; the report stays far below the
    // limit. A transaction may span both files, so the rows lost may be some
    // of each file's.
    const int exit = RunInChild({.fileSizeLimit = 64 * 1024}, [&] {
        const ImportResult result = RunImport(job, progress);
        const bool toldIncomplete =
            !messages.empty() && messages.back().icon == MsgIcon::Exclamation &&
            messages.back().text.contains("importazione incompleta," + NumberText(3200 - result.totals.records) +
                                          " record letti non sono stati salvati (vedere il file di report).");
        return result.completed && result.totals.lostRecords > 0 && toldIncomplete ? 0 : 1;
    });
    EXPECT_EQ(exit, 0);

    const int64_t stored = static_cast<int64_t>(ReadLog(DbPath()).size());
    EXPECT_LT(stored, 3200);
    const QStringList report = ReportLines(ReportPath());
    const QRegularExpression lostLine("^Record non salvati: (\\d+) \\(.+\\) (.+)$");
    std::map<QString, int64_t> lostPerFile;
    for (const QString& line : report) {
        if (const QRegularExpressionMatch m = lostLine.match(line); m.hasMatch())
            lostPerFile[m.captured(2)] += m.captured(1).toLongLong();
    }
    // The rows lost are the last ones read: all of them the second file's,
    // or the whole second file and the end of the first.
    ASSERT_TRUE(lostPerFile.count(second)) << qPrintable(report.join('\n'));
    EXPECT_EQ(lostPerFile[second] + lostPerFile[first], 3200 - stored);
    EXPECT_TRUE(lostPerFile[first] == 0 || lostPerFile[second] == 3000);
    EXPECT_LE(lostPerFile.size(), 2u);
    EXPECT_EQ(report.filter("IMPORTAZIONE ESEGUITA !").size(), 0);
    const qsizetype end = report.indexOf("IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI !");
    ASSERT_GT(end, 0);
    EXPECT_EQ(report.mid(end + 1, 2),
              QStringList({"Righe importate: " + NumberText(stored), "Errori: " + NumberText(1 + 3200 - stored)}));
}

// The vehicle's database on a read-only mount, as on a write-protected
// medium: the system refuses every row. Nothing is stored and the import says
// so: one report line per file with the system's reason, the incomplete end
// mark, and a summary that names the reason once and the folder to import
// again. The database is left as it was.
TEST_F(ImportRunTest, ADatabaseTheSystemWillNotLetUsWriteMakesTheImportIncomplete)
{
    CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/" + job.logDbName + ".mdb");
    const QByteArray dbBefore = ReadBytes(DbPath());
    const QString first = AddFile("LOG_1.csv", kHeader + DataLines(Start(), 600));
    const QString second = AddFile("LOG_2.csv", DataLines(Start().AddSeconds(600), 400));
    const QString summaryFile = PathIn("summary.txt");
    const int exit = RunInChild({.fileSizeLimit = std::nullopt, .unprivileged = false, .readOnly = {QFile::encodeName(DbPath()).toStdString()}}, [&] {
        const ImportResult result = RunImport(job, progress);
        QStringList told;
        for (const MessageRequest& message : messages)
            told.append(QString::number(int(message.icon)) + u' ' + message.text);
        WriteBytes(summaryFile, told.join(u'\f').toUtf8());
        return result.completed ? 0 : 1;
    });
    ASSERT_EQ(exit, 0);

    const QString reason = "attempt to write a readonly database";
    const QStringList told = QString::fromUtf8(ReadBytes(summaryFile)).split(u'\f');
    ASSERT_EQ(told.size(), 2) << qPrintable(told.join("\n---\n"));
    EXPECT_EQ(told[0], QString::number(int(MsgIcon::None)) + " Errore Database, comunicare Err: " + reason);
    const QString summary = told[1];
    EXPECT_TRUE(summary.startsWith(QString::number(int(MsgIcon::Exclamation)) + " ")) << qPrintable(summary);
    EXPECT_TRUE(summary.contains("ATTENZIONE: importazione incompleta, 1000 record letti non sono stati salvati"))
        << qPrintable(summary);
    EXPECT_EQ(summary.count(reason), 1) << qPrintable(summary);
    EXPECT_TRUE(summary.contains("importare di nuovo la cartella " + job.importFolder + " per completare i dati."));

    const QStringList report = ReportLines(ReportPath());
    EXPECT_EQ(report.mid(1), QStringList({"Prima riga " + first,
                                          "Record non salvati: 600 (" + reason + ") " + first,
                                          "Record non salvati: 400 (" + reason + ") " + second,
                                          "IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI !", "Righe importate:  0",
                                          "Errori:  1001", "", "N° File importati :  2", " N° Viaggi rilevati :  1",
                                          " Tempo importato :  0h,  0min,  0sec", report.last()}));
    EXPECT_TRUE(report.last().startsWith("Il database ha rifiutato la scrittura (" + reason + "): importare di nuovo"))
        << qPrintable(report.last());
    EXPECT_EQ(ReadBytes(DbPath()), dbBefore);
}

// The advice gives the fewest duplicates that importing the folder again
// brings: the records the run stored and those it found stored already, so
// the next import never reports more than it said.
TEST_F(ImportRunTest, TheAdviceCountsTheRecordsFoundStoredAlreadyAmongTheDuplicatesToCome)
{
    CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/" + job.logDbName + ".mdb");
    for (int i = 0; i < 30; ++i)
        ExecSql(DbPath(), QStringLiteral("INSERT INTO Logs (TimeDate) VALUES (%1)").arg(Start().AddSeconds(i).Seconds()));
    AddFile("LOG_1.csv", DataLines(Start(), 100));
    job.files.emplace_back(QByteArray("LOG_2.csv")); // not there yet: the file is not read

    const ImportResult result = Run();
    EXPECT_EQ(result.totals.records, 70);
    EXPECT_TRUE(result.advice.endsWith("(\"Errore record duplicato\") almeno 100 record, quelli già presenti nel "
                                       "database."))
        << qPrintable(result.advice);

    WriteBytes(job.importFolder + "/LOG_2.csv", DataLines(Start().AddSeconds(100), 50));
    EXPECT_TRUE(Run().advice.isEmpty());
    EXPECT_EQ(ReportLines(ReportPath()).filter("Errore record duplicato ").size(), 100);
}

} // namespace
