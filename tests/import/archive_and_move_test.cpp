#include "import_test_support.h"

#include "import/archive_folder.h"
#include "import/safe_file_copy.h"

#include <QDir>
#include <QTemporaryDir>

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

class SafeMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(from.isValid() && to.isValid());
        for (const QString name : {"a.csv", "b.csv", "c.csv"})
            WriteBytes(from.filePath(name), "content of " + name.toLatin1() + QByteArray(100000, 'x'));
    }
    QStringList Names(const QTemporaryDir& dir) const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir from;
    QTemporaryDir to;
};

TEST_F(SafeMove, EveryFileArrivesWholeAndLeavesItsFolder)
{
    int yields = 0;
    const FileMoveReport report = MoveFilesSafely(from.path(), FileNames({"a.csv", "b.csv", "c.csv"}), to.path(), [&] { ++yields; });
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
    const FileMoveReport report = MoveFilesSafely(from.path(), FileNames({"a.csv", "b.csv", "gone.csv", "c.csv"}), to.path());
    EXPECT_EQ(NameTexts(report.arrived), QStringList({"a.csv", "c.csv"}));
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].name, "b.csv");
    EXPECT_EQ(report.failures[1].name, "gone.csv");
    EXPECT_FALSE(report.failures[0].copied);
    EXPECT_EQ(Names(from), QStringList({"b.csv"}));
    EXPECT_EQ(ReadBytes(from.filePath("b.csv")), "content of b.csv" + QByteArray(100000, 'x'));
    // No half copy is left behind.
    EXPECT_EQ(QDir(to.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"a.csv", "c.csv"}));

    const QString text = FileMoveFailuresText(report, from.path(), to.path());
    EXPECT_TRUE(text.startsWith("Alcuni file non sono stati spostati da " + from.path() + " a " + to.path() + ":\r\n"));
    EXPECT_TRUE(text.contains("- non copiato, resta nell'origine: b.csv ("));
    EXPECT_TRUE(text.contains("- non copiato, resta nell'origine: gone.csv ("));
}

TEST_F(SafeMove, WhatChangesWhileItsBatchWaitsForTheFlushIsNeitherDeletedNorReplaced)
{
    // The three files are one batch: a.csv and b.csv are copied and wait for
    // the flush when c.csv is about to be copied.
    int before = 0;
    const FileMoveReport report =
        MoveFilesSafely(from.path(), FileNames({"a.csv", "b.csv", "c.csv"}), to.path(), [&] {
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

TEST_F(SafeMove, APartFileLeftByAKilledCopyDoesNotBlockTheName)
{
    WriteBytes(to.filePath("new.csv.part"), "half a copy");
    QString reason;
    EXPECT_TRUE(CopyFileDurably(from.filePath("b.csv"), to.filePath("new.csv"), &reason)) << qPrintable(reason);
    EXPECT_EQ(ReadBytes(to.filePath("new.csv")), ReadBytes(from.filePath("b.csv")));
    EXPECT_FALSE(QFile::exists(to.filePath("new.csv.part")));
}

TEST_F(SafeMove, WhatIsNoRegularFileOrOutgrowsItsSizeIsNeverCopied)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(from.filePath("fifo.csv")).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString source;
        const char* told;
    };
    const Case cases[] = {
        {"a device", "/dev/zero", "non è un file regolare"},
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
