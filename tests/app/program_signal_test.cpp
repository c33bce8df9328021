#include "core/db_test_support.h"
#include "import/import_test_support.h"
#include "support/app_folder_test.h"

#include "import/archive_folder.h"
#include "import/logger_line_parser.h"
#include "tools/loggergen/logger_files.h"

#include "core/conversions.h"
#include "core/settings.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <map>

namespace {

const QString kPlate = QStringLiteral("AB123CD");
constexpr int kWaitMs = 120'000;

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "SIGHUP";
    }
}

// The signals whose handler a process has installed, from /proc.
quint64 CaughtSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

constexpr quint64 SignalBit(int signal) { return quint64{1} << (signal - 1); }

// The program in a process of its own, as a user runs it.
class RunningProgram {
public:
    // home: the home folder it is given, when not empty, with no XDG folder
    // named apart from it.
    RunningProgram(const QString& program, const QStringList& arguments, const QString& home = {})
    {
        if (!home.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), home);
            for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
                environment.remove(QString::fromLatin1(name));
            process_.setProcessEnvironment(environment);
        }
        process_.start(program, arguments);
        EXPECT_TRUE(process_.waitForStarted()) << qPrintable(program);
    }
    ~RunningProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits for a line of its standard output that starts so; false when it
    // ended first.
    bool WaitForLine(const QString& start)
    {
        for (;;) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
                shown_.append(line);
                if (line.startsWith(start))
                    return true;
            }
            if (!process_.waitForReadyRead(kWaitMs))
                return false;
        }
    }

    // Waits until its handlers of the three signals are in place.
    bool WaitForHandlers() const
    {
        const quint64 wanted = SignalBit(SIGINT) | SignalBit(SIGTERM) | SignalBit(SIGHUP);
        for (int ms = 0; ms < kWaitMs; ms += 10) {
            if ((CaughtSignals(process_.processId()) & wanted) == wanted)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    // Waits until its main thread sleeps between two tries of a lock, as
    // only the wait for another program's lock makes it do.
    bool WaitForLockWait() const
    {
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(process_.processId()));
        for (int ms = 0; ms < kWaitMs; ms += 10) {
            if (wchan.open(QIODevice::ReadOnly) && wchan.readAll() == "hrtimer_nanosleep")
                return true;
            wchan.close();
            QThread::msleep(10);
        }
        return false;
    }

    // Sends the signals one after the other and waits for its end: its exit
    // status, or -1 when it did not exit by itself.
    int EndWith(std::initializer_list<int> sent)
    {
        for (const int number : sent)
            ::kill(static_cast<pid_t>(process_.processId()), number);
        if (!process_.waitForFinished(kWaitMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

    // What it wrote to the standard error: the texts of the boxes it
    // answered itself once ending.
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    const QStringList& Lines() const { return shown_; }

private:
    QProcess process_;
    QStringList shown_;
};

class ProgramSignalTest : public AppFolderTest {
protected:
    QStringList ChildArguments(const QStringList& steps) const { return QStringList{Folder()} + steps; }

    // The settings file as the next start of the program reads it.
    int16_t StoredCapacity() const
    {
        Funzioni::InitDefaults();
        Funzioni::ReadSettingsFile();
        return Funzioni::CapacitaSerbatoio;
    }

    QString DbPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".mdb"); }
    QString ReportPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".txt"); }
    QString Archive() const { return PathIn("DATA/" + ArchiveFolderName(kPlate, DateTime::Now(), 1)); }

    // Logger files of a few days in the key; their bytes by name.
    std::map<QString, QByteArray> WriteKey(int days)
    {
        LoggerOptions options;
        options.days = days;
        LoggerFileOptions files;
        files.folder = PathIn("key");
        QDir().mkpath(files.folder);
        std::map<QString, QByteArray> written;
        const auto paths = WriteLoggerFiles(options, files);
        EXPECT_TRUE(paths.has_value());
        for (const QString& path : paths.value_or(QStringList()))
            written[QFileInfo(path).fileName()] = ReadBytes(path);
        return written;
    }

    static int64_t CountDataLines(const std::map<QString, QByteArray>& files)
    {
        int64_t count = 0;
        for (const auto& [name, bytes] : files) {
            for (const QByteArray& line : bytes.split('\n'))
                count += ParseLoggerLine(line.trimmed().toStdString(), 0).kind == LoggerLineKind::DataLine;
        }
        return count;
    }
};

struct IdleCase {
    int signal;
    QString openStep;  // what is left open when the signal comes; empty: nothing
    QString shownLine; // the line that tells it is open
    QString answered;  // the box answered for the user who has left, as the program wrote it
};

// With nothing running, or a window or dialog left open, each of the three
// signals closes the program as Esci does: the setting changed in the run is
// stored, and the program exits with status 0. Nothing is written in the
// user's home folder, not even by the open-file dialog.
TEST_F(ProgramSignalTest, EachSignalWhileIdleClosesTheProgramAsEsciDoes)
{
    const IdleCase cases[] = {
        {SIGINT, {}, "ready", {}},
        {SIGTERM, {}, "ready", {}},
        {SIGHUP, {}, "ready", {}},
        // The box waiting for OK is answered.
        {SIGTERM, "about", "shown About: Pelmoravin versione", "About: Pelmoravin versione"},
        // The dialog is cancelled, and the box that follows is answered.
        {SIGINT, "open-file", "shown ", "Pelmoravin: Non hai dato un nome al file"},
    };
    int16_t capacity = 300;
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << SignalName(c.signal) << " " << qPrintable(c.openStep));
        QFile::remove(Funzioni::SettingsFilePath());
        ++capacity;
        QStringList steps = {"capacity=" + QString::number(capacity)};
        if (!c.openStep.isEmpty())
            steps.append(c.openStep);
        const QTemporaryDir home;
        RunningProgram program(PELMO_PROGRAM_CHILD, ChildArguments(steps), home.path());
        ASSERT_TRUE(program.WaitForLine(c.shownLine)) << qPrintable(program.Lines().join('\n'));
        EXPECT_TRUE(program.WaitForHandlers());
        EXPECT_EQ(program.EndWith({c.signal}), 0);
        const QString errors = program.Errors();
        EXPECT_TRUE(errors.contains(c.answered)) << qPrintable(errors);
        EXPECT_EQ(StoredCapacity(), capacity);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// The program itself, started from its own application folder with no
// script, installs the handlers and ends on a signal with its settings
// written.
TEST_F(ProgramSignalTest, TheProgramEndsOnASignalWithItsSettingsWritten)
{
    const QString program = PathIn("Pelmoravin");
    ASSERT_TRUE(QFile::copy(PELMO_PROGRAM, program));
    ASSERT_FALSE(QFile::exists(Funzioni::SettingsFilePath()));
    RunningProgram running(program, {});
    ASSERT_TRUE(running.WaitForHandlers());
    EXPECT_EQ(running.EndWith({SIGTERM}), 0) << qPrintable(running.Errors());
    EXPECT_TRUE(QFile::exists(Funzioni::SettingsFilePath()));
}

// While the import's summary waits for OK in a real box, its report is
// whole on the disk already; the signal that comes then answers the box, and
// the report stays as it was.
TEST_F(ProgramSignalTest, TheReportIsOnTheDiskWhileTheImportSummaryWaitsAndASignalThenAnswersIt)
{
    WriteBytes(PathIn("key/a.csv"), "Data,Ora,ID=0001\r\n" + DataLines(*DateTime::FromParts(2013, 6, 17, 6), 50));
    RunningProgram program(PELMO_PROGRAM_CHILD, ChildArguments({"import=" + PathIn("key") + "," + kPlate}));
    ASSERT_TRUE(program.WaitForLine("shown Pelmoravin: Importazione terminata"))
        << qPrintable(program.Lines().join('\n'));

    const QByteArray whileShown = ReadBytes(ReportPath());
    const QStringList report = ReportLines(ReportPath());
    const qsizetype end = report.indexOf("IMPORTAZIONE ESEGUITA !");
    ASSERT_GT(end, 0) << qPrintable(report.join('\n'));
    EXPECT_EQ(report.mid(end + 1), QStringList({"Righe importate:  50", "Errori:  1", "", "N° File importati :  1",
                                                " N° Viaggi rilevati :  1", " Tempo importato :  0h,  0min,  50sec"}));
    EXPECT_EQ(program.EndWith({SIGHUP}), 0) << qPrintable(program.Errors());
    EXPECT_EQ(ReadBytes(ReportPath()), whileShown);
    EXPECT_EQ(RowCount(DbPath()), 50);
}

// The signal comes while an import writes: the rows stored stay, nothing more
// is stored, the report accounts for every line and says the import is
// incomplete, the archive keeps the files, and the summary's advice says how
// many duplicates importing the archive again brings, which it then does.
// A second signal meanwhile changes nothing.
TEST_F(ProgramSignalTest, ASignalDuringAnImportEndsItAtItsNextCommitAndTheReportTellsTheTruth)
{
    const std::map<QString, QByteArray> files = WriteKey(6);
    const int64_t dataLines = CountDataLines(files);
    const qint64 templateSize = QFileInfo(PathIn("DB/proto97.mdb")).size();
    RunningProgram program(PELMO_PROGRAM_CHILD,
                           ChildArguments({"capacity=777", "import=" + PathIn("key") + "," + kPlate}));
    ASSERT_TRUE(program.WaitForLine("step import"));
    // The first commit makes the database grow.
    for (int ms = 0; ms < kWaitMs && QFileInfo(DbPath()).size() <= templateSize; ms += 2)
        QThread::msleep(2);
    EXPECT_EQ(program.EndWith({SIGTERM, SIGINT}), 0) << qPrintable(program.Errors());
    EXPECT_EQ(StoredCapacity(), 777);

    const int64_t stored = RowCount(DbPath());
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, dataLines);
    EXPECT_EQ(QueryText(DbPath(), "PRAGMA integrity_check"), "ok");
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(ReadBytes(Archive() + "/" + name) == bytes) << qPrintable(name);

    const QStringList report = ReportLines(ReportPath());
    const QRegularExpression notStored("^Record non salvati: (\\d+) \\(programma chiuso, scrittura interrotta\\) " +
                                       QRegularExpression::escape(Archive()) + "/LOG_");
    int64_t notStoredCount = 0;
    for (const QString& line : report) {
        if (const QRegularExpressionMatch match = notStored.match(line); match.hasMatch())
            notStoredCount += match.captured(1).toLongLong();
    }
    EXPECT_EQ(stored + notStoredCount, dataLines);
    const qsizetype end = report.indexOf("IMPORTAZIONE INCOMPLETA: RECORD NON SALVATI !");
    ASSERT_GT(end, 0);
    EXPECT_EQ(report.value(end + 1), "Righe importate: " + NumberText(stored));
    EXPECT_EQ(report.value(end + 4), "N° File importati : " + NumberText(int(files.size())));
    const QString advice = "Il programma è stato chiuso durante l'importazione: importare di nuovo la cartella " +
                           Archive() +
                           " per completare i dati. La nuova importazione segnalerà come duplicati (\"Errore record "
                           "duplicato\") almeno" +
                           NumberText(stored) + " record, quelli già presenti nel database.";
    EXPECT_EQ(report.last(), advice);
    EXPECT_TRUE(program.Errors().contains("\n" + advice + "\n")) << qPrintable(program.Errors());

    // The advice followed.
    QProcess again;
    again.start(PELMO_IMPORT_CHILD, {Folder(), Archive(), kPlate});
    ASSERT_TRUE(again.waitForFinished(kWaitMs));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(RowCount(DbPath()), dataLines);
    EXPECT_EQ(ReportLines(ReportPath()).filter("Errore record duplicato ").size(), stored);
}

// The signal comes while the import waits for another program's lock on the
// database: the wait ends without the question it asks after 30 s, nothing is
// stored, and the report says why.
TEST_F(ProgramSignalTest, ASignalWhileAnImportWaitsForALockEndsTheWaitWithoutAsking)
{
    WriteBytes(PathIn("key/a.csv"), "Data,Ora,ID=0001\r\n" + DataLines(*DateTime::FromParts(2013, 6, 17, 6), 50));
    CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/" + QFileInfo(DbPath()).fileName());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunningProgram program(PELMO_PROGRAM_CHILD, ChildArguments({"import=" + PathIn("key") + "," + kPlate}));
    ASSERT_TRUE(program.WaitForLine("step import"));
    ASSERT_TRUE(program.WaitForLockWait());
    EXPECT_EQ(program.EndWith({SIGTERM}), 0);
    EXPECT_FALSE(program.Errors().contains("è in uso da un altro programma")) << qPrintable(program.Errors());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(RowCount(DbPath()), 0);
    EXPECT_TRUE(ReportLines(ReportPath())
                    .contains("Record non salvati: 50 (programma chiuso, scrittura interrotta) " + Archive() + "/a.csv"));
}

// A FIFO found where the import reads (an archived logger file, put there
// while the import waits for another program's lock; the database's journal)
// is refused at once instead of being opened for a writer that never comes:
// the import says why, and a signal then closes the program as Esci does.
TEST_F(ProgramSignalTest, AFifoWhereTheImportReadsIsRefusedAndASignalStillClosesTheProgram)
{
    struct Case {
        const char* name;
        bool inArchive; // else at the database's journal, before the import starts
        QString told;   // the start of the box that then waits
    };
    const Case cases[] = {
        {"an archived file", true, "shown Pelmoravin: Importazione terminata"},
        {"the journal", false, "shown Pelmoravin: Impossibile aprire il database " + DbPath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(PathIn("DATA")).removeRecursively();
        QDir().mkpath(PathIn("DATA"));
        int file = 0;
        for (const QString name : {"a", "b", "c"})
            WriteBytes(PathIn("key/" + name + ".csv"),
                       DataLines(DateTime::FromParts(2013, 6, 17, 6)->AddSeconds(10 * file++), 10));
        CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/" + QFileInfo(DbPath()).fileName());
        const QString fifo = c.inArchive ? Archive() + "/b.csv" : DbPath() + "-journal";
        sqlite3* other = nullptr;
        if (c.inArchive) {
            ASSERT_EQ(sqlite3_open(DbPath().toUtf8().constData(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        }
        RunningProgram program(PELMO_PROGRAM_CHILD, ChildArguments({"import=" + PathIn("key") + "," + kPlate}));
        if (c.inArchive) {
            ASSERT_TRUE(program.WaitForLockWait());
            ASSERT_TRUE(QFile::remove(fifo));
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        ASSERT_TRUE(program.WaitForLine(c.told)) << qPrintable(program.Lines().join('\n'));
        if (c.inArchive) {
            const QStringList report = ReportLines(ReportPath());
            EXPECT_TRUE(report.contains("File non leggibile: non è un file regolare " + fifo))
                << qPrintable(report.join('\n'));
            EXPECT_TRUE(report.contains("IMPORTAZIONE INCOMPLETA: FILE NON LETTI !"));
            EXPECT_EQ(RowCount(DbPath()), 20);
        } else {
            EXPECT_TRUE(program.Lines().last().contains(fifo + ": non è un file regolare"))
                << qPrintable(program.Lines().last());
        }
        EXPECT_EQ(program.EndWith({SIGTERM}), 0) << qPrintable(program.Errors());
        QFile::remove(fifo);
    }
}

} // namespace
