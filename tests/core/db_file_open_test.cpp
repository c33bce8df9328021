#include "db_test_support.h"
#include "support/app_folder_test.h"
#include "support/fault_child.h"

#include "core/store/db_connection.h"
#include "core/store/db_file_open.h"
#include "core/store/log_table.h"
#include "core/text_file.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using DatabaseFileOpenTest = AppFolderTest;

// A program started with its standard descriptors closed: SQLite keeps a
// database off them by opening the null device on each, and the database
// opens as usual.
TEST_F(DatabaseFileOpenTest, ALogDatabaseOpensWithTheStandardDescriptorsClosed)
{
    const QString path = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/AB123CD_ 2013.mdb");
    const QString whyFile = PathIn("why.txt");
    const int exit = RunInChild({}, [&] {
        for (int fd = 0; fd <= 2; ++fd)
            ::close(fd);
        QString whyNot;
        if (Funzioni::OpenLogTable(path, &whyNot))
            return 0;
        WriteTextFile(whyFile, {whyNot});
        return 1;
    });
    EXPECT_EQ(exit, 0) << qPrintable(ReadTextLines(whyFile).value_or(QStringList()).join(u'\n'));
}

// SQLite names no file when it cannot open one, so the store adds the name of
// the file whose open failed; a name left by an earlier failure is not added
// to a later error that opened nothing (a path longer than SQLite takes).
TEST_F(DatabaseFileOpenTest, AFileThatFailedEarlierIsNotNamedInALaterError)
{
    const QString first = CopyTemplate(Folder(), "DB/proto97.mdb", "DATA/AB123CD_ 2013.mdb");
    const QString journal = first + "-journal";
    Connection failing;
    ASSERT_TRUE(failing.Open(first));
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    ASSERT_EQ(sqlite3_exec(failing.Handle(), "INSERT INTO Logs (TimeDate) VALUES (1)", nullptr, nullptr, nullptr),
              SQLITE_CANTOPEN);
    ASSERT_EQ(LastDatabaseFileFailure(), journal + ": non è un file regolare");

    QString deep = PathIn("DATA");
    while (deep.size() < 600)
        deep += QStringLiteral("/cartella-dai-nomi-lunghi");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString second =
        CopyTemplate(Folder(), "DB/proto97.mdb", deep.mid(Folder().size() + 1) + "/XY987ZW_ 2013.mdb");
    Connection later;
    const DbResult opened = later.Open(second);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Error().description, "unable to open database file")
        << qPrintable(opened.Error().description);
}

// A link to the null device put at a database's name once the store's
// check has passed: SQLite follows it and opens the device with the flags of
// a database, which only its own fill-in of a closed standard descriptor may
// open. The open itself refuses it, read-write and read-only.
TEST_F(DatabaseFileOpenTest, ALinkToTheNullDeviceAtADatabasesNameIsRefusedByTheOpenItself)
{
    OpenOnlyRegularDatabaseFiles();
    const QString path = PathIn("DATA/AB123CD_ 2013.mdb");
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(path).constData()), 0);
    for (const int access : {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READONLY}) {
        SCOPED_TRACE(access == SQLITE_OPEN_READWRITE ? "read-write" : "read-only");
        ForgetDatabaseFileFailure();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, access, nullptr), SQLITE_CANTOPEN);
        sqlite3_close(db);
        EXPECT_EQ(LastDatabaseFileFailure(), "/dev/null: non è un file regolare");
    }
}

} // namespace
