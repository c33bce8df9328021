#include "core/db_test_support.h"
#include "import_test_support.h"
#include "support/app_folder_test.h"

#include "import/logger_line_parser.h"
#include "tools/loggergen/logger_files.h"

#include "core/conversions.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <map>
#include <random>

namespace {

const QString kPlate = QStringLiteral("AB123CD");

// A real import in a child process, killed at a random moment of its run.
class ImportKillTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        key = PathIn("key");
    }

    // Fresh logger files in the key, and nothing in DATA.
    void NewRound(uint32_t seed)
    {
        ASSERT_TRUE(QDir(PathIn("DATA")).removeRecursively());
        ASSERT_TRUE(QDir(key).removeRecursively());
        QDir().mkpath(PathIn("DATA"));
        QDir().mkpath(key);
        LoggerOptions options;
        options.days = 2;
        options.seed = seed;
        LoggerFileOptions files;
        files.folder = key;
        files.maxLinesPerFile = 6000;
        const auto paths = WriteLoggerFiles(options, files);
        ASSERT_TRUE(paths.has_value());
        originals.clear();
        dataLines = 0;
        for (const QString& path : *paths) {
            const QByteArray bytes = ReadBytes(path);
            originals[QFileInfo(path).fileName()] = bytes;
            for (const QByteArray& line : bytes.split('\n'))
                dataLines += ParseLoggerLine(line.trimmed().toStdString(), 0).kind == LoggerLineKind::DataLine;
        }
    }

    // Runs an import of the folder to its end and gives the milliseconds from
    // its start; or kills it killAfterMs after its start.
    int RunChild(const QString& folder, int killAfterMs = -1)
    {
        QProcess child;
        child.start(PELMO_IMPORT_CHILD, {Folder(), folder, kPlate});
        EXPECT_TRUE(child.waitForStarted());
        while (!child.canReadLine())
            if (!child.waitForReadyRead(60'000))
                break;
        EXPECT_EQ(child.readLine(), "start\n");
        QElapsedTimer timer;
        timer.start();
        if (killAfterMs >= 0) {
            QThread::msleep(static_cast<unsigned long>(killAfterMs));
            child.kill();
            EXPECT_TRUE(child.waitForFinished());
            return killAfterMs;
        }
        EXPECT_TRUE(child.waitForFinished(120'000));
        const int ms = static_cast<int>(timer.elapsed());
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
        lastOutput = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_TRUE(lastOutput.endsWith("done\n")) << qPrintable(lastOutput);
        return ms;
    }

    // The part files of a copy cut short in the folder.
    static QStringList PartFiles(const QString& folder)
    {
        return QDir(folder).entryList({".pelmo-*.part"}, QDir::Files | QDir::Hidden);
    }

    // Every archive folder of the vehicle holding a logger file or the part
    // file of one.
    QStringList ArchivesWithFiles() const
    {
        QStringList folders;
        for (const QString& name : QDir(PathIn("DATA")).entryList({kPlate + "_*"}, QDir::Dirs, QDir::Name)) {
            const QString folder = PathIn("DATA/" + name);
            if (!QDir(folder).entryList({"*.csv"}, QDir::Files).isEmpty() || !PartFiles(folder).isEmpty())
                folders.append(folder);
        }
        return folders;
    }

    QString DbPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".mdb"); }
    QString ReportPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".txt"); }

    // Each logger file is in the key or whole in an archive (or both, when the
    // kill came between the copy and the delete); nothing else is anywhere.
    void ExpectEveryFileSafe()
    {
        std::map<QString, int> found;
        QDirIterator it(Folder(), {"*.csv"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            ASSERT_TRUE(originals.count(name)) << qPrintable(path);
            EXPECT_TRUE(ReadBytes(path) == originals[name]) << "not whole: " << qPrintable(path);
            ++found[name];
        }
        for (const auto& [name, bytes] : originals)
            EXPECT_GE(found[name], 1) << "lost: " << qPrintable(name);
    }

    QString key;
    std::map<QString, QByteArray> originals;
    int64_t dataLines = 0;
    QString lastOutput;
};

TEST_F(ImportKillTest, AKilledImportLosesNoFileAndImportingTheArchiveAgainCompletesTheData)
{
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);

    // An uncut run gives the length of a run.
    NewRound(seed);
    const int runMs = RunChild(key);
    ASSERT_EQ(RowCount(DbPath()), dataLines);

    for (int round = 1; round <= 6; ++round) {
        NewRound(seed + static_cast<uint32_t>(round));
        const int killAfter = std::uniform_int_distribution<int>(0, runMs)(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", killed after " << killAfter << " of " << runMs << " ms");
        RunChild(key, killAfter);

        ExpectEveryFileSafe();
        const bool hasDb = QFile::exists(DbPath());
        const int64_t stored = hasDb ? RowCount(DbPath()) : 0;
        if (hasDb) {
            EXPECT_EQ(QueryText(DbPath(), "PRAGMA integrity_check"), "ok");
        }

        // The archive of the killed run again: what it had stored comes back
        // refused and reported, and the part files of a move cut short go.
        const QStringList archives = ArchivesWithFiles();
        ASSERT_LE(archives.size(), 1);
        qsizetype partsLeft = 0;
        for (const QString& archive : archives) {
            partsLeft = PartFiles(archive).size();
            RunChild(archive);
            EXPECT_TRUE(lastOutput.contains("Record: " + NumberText(RowCount(DbPath()) - stored) + "\r\n"));
            EXPECT_EQ(ReportLines(ReportPath()).filter("Errore record duplicato ").size(), stored);
            EXPECT_EQ(lastOutput.contains("rimosse dalla cartella del logger"), partsLeft > 0) << qPrintable(lastOutput);
            EXPECT_TRUE(PartFiles(archive).isEmpty());
        }
        // Then what the kill left in the key.
        if (!QDir(key).entryList({"*.csv"}, QDir::Files).isEmpty())
            RunChild(key);
        EXPECT_EQ(RowCount(DbPath()), dataLines);
        EXPECT_EQ(QueryText(DbPath(), "PRAGMA integrity_check"), "ok");
        ExpectEveryFileSafe();
        EXPECT_TRUE(QDir(key).entryList({"*.csv"}, QDir::Files).isEmpty());
        std::printf("round %d: killed after %d of %d ms, %lld of %lld records stored by then, %lld part files left\n",
                    round, killAfter, runMs, static_cast<long long>(stored), static_cast<long long>(dataLines),
                    static_cast<long long>(partsLeft));
    }
}

} // namespace
