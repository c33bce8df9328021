#include "import_test_support.h"
#include "support/fault_child.h"

#include "import/archive_folder.h"
#include "import/safe_file_copy.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

DateTime Day(int day) { return *DateTime::FromParts(2013, 6, day, 9, 0, 0); }

TEST(ArchiveFolder, ImportsOfADayAreNumberedFromOne)
{
    EXPECT_EQ(ArchiveFolderName("AB123CD", Day(17), 1), "AB123CD_2013-06-17_ 1");

    QTemporaryDir data;
    const auto clock = [] { return Day(17); };
    QString reason;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(CreateArchiveFolder(data.path(), "AB123CD", clock, &reason),
                  data.filePath(QStringLiteral("AB123CD_2013-06-17_ %1").arg(n)));
    // A file in the way of a number is passed over like a folder.
    WriteBytes(data.filePath("AB123CD_2013-06-17_ 4"), "x");
    EXPECT_EQ(CreateArchiveFolder(data.path() + "/", "AB123CD", clock, &reason), data.filePath("AB123CD_2013-06-17_ 5"));
    // Another vehicle, or another day, starts again at 1.
    EXPECT_EQ(CreateArchiveFolder(data.path(), "XY987ZW", clock, &reason), data.filePath("XY987ZW_2013-06-17_ 1"));
    EXPECT_EQ(CreateArchiveFolder(data.path(), "AB123CD", [] { return Day(18); }, &reason),
              data.filePath("AB123CD_2013-06-18_ 1"));
}

TEST(ArchiveFolder, NoFolderForAPlateThatCannotNameOneOrWithoutTheDataFolder)
{
    QTemporaryDir data;
    EXPECT_EQ(ArchiveTargetProblem(data.path(), "AB123CD"), "");
    for (const QString plate : {"../AB", "AB/CD", "AB\\CD", "A\tB", "AB:CD", "AB?", "AB*", "AB|C", "A\"B", "..",
                                "AB<", "AB>"}) {
        EXPECT_TRUE(ArchiveTargetProblem(data.path(), plate).startsWith("La targa \"" + plate + "\" non può far parte"))
            << qPrintable(plate);
    }
    EXPECT_TRUE(ArchiveTargetProblem(data.filePath("missing"), "AB123CD")
                    .startsWith("La cartella dei dati " + data.filePath("missing") + " non esiste."));
}

// A data folder the system will not let us write in, as on a write-protected
// medium: the reason names the folder that could not be made and gives the
// system's words.
TEST(ArchiveFolder, AFolderThatCannotBeMadeIsToldWithTheSystemsReason)
{
    QTemporaryDir data;
    QTemporaryDir found;
    const QString reasonFile = found.filePath("reason.txt");
    const int exit = RunInChild({.readOnly = {data.path().toStdString()}}, [&] {
        QString reason;
        const bool made = CreateArchiveFolder(data.path(), "AB123CD", [] { return Day(17); }, &reason).has_value();
        WriteBytes(reasonFile, reason.toUtf8());
        return made ? 1 : 0;
    });
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(reasonFile)),
              data.filePath("AB123CD_2013-06-17_ 1") + ": " + QString::fromLocal8Bit(std::strerror(EROFS)));
}

class SafeMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(from.isValid() && to.isValid());
        for (const QString name : {"a.csv", "b.csv", "c.csv"})
            WriteBytes(from.filePath(name), "content of " + name.toLatin1() + QByteArray(100000, 'x'));
    }
    QStringList Names(const QTemporaryDir& dir) const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    // By its bytes, as the logger's folder is named.
    QByteArray FromFolder() const { return QFile::encodeName(from.path()); }

    QTemporaryDir from;
    QTemporaryDir to;
};

TEST_F(SafeMove, EveryFileArrivesWholeAndLeavesItsFolder)
{
    int yields = 0;
    const FileMoveReport report = MoveFilesSafely(FromFolder(), FileNames({"a.csv", "b.csv", "c.csv"}), to.path(), [&] { ++yields; });
    EXPECT_EQ(NameTexts(report.arrived), QStringList({"a.csv", "b.csv", "c.csv"}));
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(yields, 3);
    EXPECT_TRUE(Names(from).isEmpty());
    EXPECT_EQ(Names(to), QStringList({"a.csv", "b.csv", "c.csv"}));
    EXPECT_EQ(ReadBytes(to.filePath("b.csv")), "content of b.csv" + QByteArray(100000, 'x'));
    EXPECT_EQ(FileMoveFailuresText(report, from.path(), to.path()), "");
}

TEST_F(SafeMove, AFileThatCannotBeCopiedStaysWhereItWasAndTheOthersStillMove)
{
    // Something of that name is in the way in the destination.
    QDir(to.path()).mkdir("b.csv");
    const FileMoveReport report = MoveFilesSafely(FromFolder(), FileNames({"a.csv", "b.csv", "gone.csv", "c.csv"}), to.path());
    EXPECT_EQ(NameTexts(report.arrived), QStringList({"a.csv", "c.csv"}));
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].name, "b.csv");
    EXPECT_EQ(report.failures[1].name, "gone.csv");
    EXPECT_FALSE(report.failures[0].copied);
    EXPECT_FALSE(report.failures[0].gone);
    EXPECT_TRUE(report.failures[1].gone);
    EXPECT_EQ(Names(from), QStringList({"b.csv"}));
    EXPECT_EQ(ReadBytes(from.filePath("b.csv")), "content of b.csv" + QByteArray(100000, 'x'));
    // No half copy is left behind.
    EXPECT_EQ(QDir(to.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"a.csv", "c.csv"}));

    const QString text = FileMoveFailuresText(report, from.path(), to.path());
    EXPECT_TRUE(text.startsWith("Alcuni file non sono stati spostati da " + from.path() + " a " + to.path() + ":\r\n"));
    EXPECT_TRUE(text.contains("- non copiato, resta nell'origine: b.csv ("));
    EXPECT_TRUE(text.endsWith("- non più presente nella cartella del logger: gone.csv\r\n"));
}

TEST_F(SafeMove, WhatChangesWhileItsBatchWaitsForTheFlushIsNeitherDeletedNorReplaced)
{
    // The three files are one batch: a.csv and b.csv are copied and wait for
    // the flush when c.csv is about to be copied.
    int before = 0;
    const FileMoveReport report =
        MoveFilesSafely(FromFolder(), FileNames({"a.csv", "b.csv", "c.csv"}), to.path(), [&] {
            if (++before == 3) {
                WriteBytes(from.filePath("a.csv"), "written again");
                WriteBytes(to.filePath("b.csv"), "appeared meanwhile");
            }
        });
    EXPECT_EQ(NameTexts(report.arrived), QStringList({"a.csv", "c.csv"}));
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].name, "b.csv");
    EXPECT_FALSE(report.failures[0].copied);
    EXPECT_EQ(report.failures[1].name, "a.csv");
    EXPECT_TRUE(report.failures[1].copied);
    EXPECT_TRUE(report.failures[1].reason.endsWith("il file è cambiato durante la copia"));
    // The changed source stays beside its copy; the name taken is not replaced.
    EXPECT_EQ(ReadBytes(from.filePath("a.csv")), "written again");
    EXPECT_EQ(ReadBytes(to.filePath("a.csv")), "content of a.csv" + QByteArray(100000, 'x'));
    EXPECT_EQ(ReadBytes(from.filePath("b.csv")), "content of b.csv" + QByteArray(100000, 'x'));
    EXPECT_EQ(ReadBytes(to.filePath("b.csv")), "appeared meanwhile");
    EXPECT_EQ(Names(from), QStringList({"a.csv", "b.csv"}));
    EXPECT_EQ(QDir(to.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"a.csv", "b.csv", "c.csv"}));
}

TEST_F(SafeMove, ADurableCopyNeverReplacesAFile)
{
    WriteBytes(to.filePath("a.csv"), "older");
    QString reason;
    EXPECT_FALSE(CopyFileDurably(from.filePath("a.csv"), to.filePath("a.csv"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadBytes(to.filePath("a.csv")), "older");
    EXPECT_TRUE(CopyFileDurably(from.filePath("b.csv"), to.filePath("new.csv"), &reason));
    EXPECT_EQ(ReadBytes(to.filePath("new.csv")), ReadBytes(from.filePath("b.csv")));
    EXPECT_TRUE(QFile::exists(from.filePath("b.csv")));
}

// Whatever is found in the destination under a name a temporary copy might
// take, a link planted there above all, is neither written through nor
// removed, and does not block the name.
TEST_F(SafeMove, NothingFoundBesideTheDestinationIsWrittenThroughOrRemoved)
{
    QTemporaryDir elsewhere;
    WriteBytes(elsewhere.filePath("victim"), "not to be written");
    ASSERT_TRUE(QFile::link(elsewhere.filePath("victim"), to.filePath("b.csv.part")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("victim"), to.filePath("new.csv.part")));
    WriteBytes(to.filePath("c.csv.part"), "a user's file");

    const FileMoveReport report = MoveFilesSafely(FromFolder(), FileNames({"a.csv", "b.csv", "c.csv"}), to.path());
    EXPECT_TRUE(report.failures.empty());
    QString reason;
    EXPECT_TRUE(CopyFileDurably(to.filePath("a.csv"), to.filePath("new.csv"), &reason)) << qPrintable(reason);

    EXPECT_EQ(ReadBytes(elsewhere.filePath("victim")), "not to be written");
    EXPECT_EQ(ReadBytes(to.filePath("c.csv.part")), "a user's file");
    for (const QString name : {"b.csv.part", "new.csv.part"})
        EXPECT_EQ(QFileInfo(to.filePath(name)).symLinkTarget(), elsewhere.filePath("victim")) << qPrintable(name);
    const std::pair<const char*, const char*> copies[] = {
        {"a.csv", "a.csv"}, {"b.csv", "b.csv"}, {"c.csv", "c.csv"}, {"new.csv", "a.csv"}};
    for (const auto& [name, copyOf] : copies) {
        EXPECT_FALSE(QFileInfo(to.filePath(name)).isSymLink()) << name;
        EXPECT_EQ(ReadBytes(to.filePath(name)), "content of " + QByteArray(copyOf) + QByteArray(100000, 'x')) << name;
    }
    EXPECT_EQ(QDir(to.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"a.csv", "b.csv", "b.csv.part", "c.csv", "c.csv.part", "new.csv", "new.csv.part"}));
}

// A name may take up to 255 bytes; a temporary copy's name fits whatever the
// length of the name it is for.
TEST_F(SafeMove, NamesOfTheLongestLengthsMoveUnchanged)
{
    const QByteArray longest(251, 'L');
    const std::vector<FileName> names = FileNames({longest + ".csv", longest.left(247) + ".csv"});
    for (const FileName& name : names)
        WriteBytes(from.filePath(name.text), "content of " + name.bytes);

    const FileMoveReport report = MoveFilesSafely(FromFolder(), names, to.path());
    EXPECT_TRUE(report.failures.empty()) << qPrintable(FileMoveFailuresText(report, from.path(), to.path()));
    EXPECT_EQ(NameTexts(report.arrived), NameTexts(names));
    for (const FileName& name : names)
        EXPECT_EQ(ReadBytes(to.filePath(name.text)), "content of " + name.bytes);
    EXPECT_EQ(Names(from), QStringList({"a.csv", "b.csv", "c.csv"}));
}

// A write that stops short on a full disk is told with the system's reason.
TEST_F(SafeMove, AFullDiskIsToldWithTheSystemsReasonAndLeavesNothingBehind)
{
    QTemporaryDir out;
    const QString told = out.filePath("told.txt");
    const int exit = RunInChild({.fileSizeLimit = 50000}, [&] {
        const FileMoveReport report = MoveFilesSafely(FromFolder(), FileNames({"a.csv"}), to.path());
        const QByteArray text = FileMoveFailuresText(report, from.path(), to.path()).toUtf8();
        QFile file(told);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? 0 : 1;
    });
    ASSERT_EQ(exit, 0);
    const QString text = QString::fromUtf8(ReadBytes(told));
    EXPECT_TRUE(text.contains("- non copiato, resta nell'origine: a.csv (" + to.filePath("a.csv") + ": " +
                              QString::fromLocal8Bit(std::strerror(EFBIG)) + ")\r\n"))
        << qPrintable(text);
    EXPECT_FALSE(text.contains("Unknown error"));
    EXPECT_EQ(Names(from), QStringList({"a.csv", "b.csv", "c.csv"}));
    EXPECT_TRUE(QDir(to.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(SafeMove, WhatIsNoRegularFileOrCannotBeReadOrOutgrowsItsSizeIsNeverCopiedAndSaysWhy)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(from.filePath("fifo.csv")).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString source;
        QString told;
    };
    const Case cases[] = {
        {"a device", "/dev/zero", "non è un file regolare"},
        // Reading it fails with EIO, which is the reason, not a change.
        {"a file whose read fails", "/proc/self/mem", ": " + QString::fromLocal8Bit(std::strerror(EIO))},
        {"a FIFO, without waiting for a writer", from.filePath("fifo.csv"), "non è un file regolare"},
        {"a folder", from.path(), "non è un file regolare"},
        // A file of size 0 that reads on: more than it had when the copy began.
        {"a file that reads past its size", "/proc/self/status", "il file è cambiato durante la copia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(CopyFileDurably(c.source, to.filePath("x.csv"), &reason));
        EXPECT_TRUE(reason.endsWith(c.told)) << qPrintable(reason);
        EXPECT_TRUE(QDir(to.path()).isEmpty());
    }
}

} // namespace
