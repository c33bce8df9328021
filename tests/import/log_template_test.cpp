/*
 * Tests what an import does when the log database template cannot serve. LogTemplateTest clicks
 * Import on the window after spoiling the template for each TipoDB. The second test calls
 * RunImport directly on a prepared ImportJob in an unprivileged child process, with the template
 * made unreadable. Both check that no database or .part file is left, that the message names the
 * template and the cause, and that once restored the template serves the next import with all
 * kLines records.
 */
#include "core/db_test_support.h"
#include "import_test_support.h"
#include "support/app_folder_test.h"
#include "support/fault_child.h"

#include "import/archive_folder.h"
#include "import/file_system_lists.h"
#include "import/import_run.h"
#include "import/pelmoravin_import.h"

#include "core/conversions.h"
#include "core/settings.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

using namespace Funzioni;

const QString kPlate = QStringLiteral("AB123CD");
// The number of data lines per logger file, checked back as "Record:  50".
constexpr int kLines = 50;

// A log-database template that cannot serve: the import makes no database
// that a later import would trip over, and says the template is the cause.
class LogTemplateTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        key = PathIn("key");
        QDir().mkpath(key);
    }

    QString DbPath() const { return PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".mdb"); }
    QString Archive(int n) const { return PathIn("DATA/" + ArchiveFolderName(kPlate, DateTime::Now(), n)); }
    QStringList DataEntries() const
    {
        // Files only, so archive folders are ignored; an empty list means no database or report
        // file remains in DATA.
        return QDir(PathIn("DATA")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A click on Import with the window on the folder and the plate typed.
    void ImportFrom(const QString& folder)
    {
        // The same form is reused across calls in a test, and messages are cleared so each call is
        // checked on its own.
        PelmoravinImport& w = Form<PelmoravinImport>();
        w.Show();
        // A failed ASSERT in this helper returns only from the helper, not from the calling test.
        ASSERT_TRUE(w.Dir->SetPath(folder));
        w.Cmb_Targa->setEditText(kPlate);
        messages.clear();
        QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    }

    QString key;
};

TEST_F(LogTemplateTest, ACopyOfACorruptTemplateIsRemovedAndTheMendedTemplateServesTheNextImport)
{
    // One spoilt template: the name serves as file name and trace label, tipoDB picks the
    // template, spoil damages it, and reason is the expected cause.
    struct Case {
        const char* name;
        int16_t tipoDB;
        std::function<void(const QString&)> spoil;
        QString reason;
    };
    // The template is overwritten with filler bytes, cut to 4096 bytes, or left without its Logs
    // table. The first two reasons are the database engine's own error texts.
    const Case cases[] = {
        {"garbage", 0, [](const QString& t) { WriteBytes(t, QByteArray(8192, '\x5a')); }, "file is not a database"},
        {"truncated", 1, [](const QString& t) { QFile::resize(t, 4096); }, "database disk image is malformed"},
        {"without Logs", 2, [](const QString& t) { ExecSql(t, "DROP TABLE Logs"); }, "la tabella Logs non esiste"},
    };
    // Each ImportFrom makes the next archive folder of the day, two per case, so this counter
    // follows the sequence 1 to 6.
    int archive = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TipoDB is a global setting, so the import uses the template of the type under test.
        TipoDB = c.tipoDB;
        const QString templ = LogTemplatePath(c.tipoDB);
        // The intact bytes are kept so the template can be mended after the failing import.
        const QByteArray good = ReadBytes(templ);
        c.spoil(templ);
        WriteBytes(key + "/" + c.name + ".csv", DataLines(*DateTime::FromParts(2013, 6, 17, 6), kLines));

        ImportFrom(key);
        ++archive;
        // The database created from the spoilt template was removed.
        EXPECT_EQ(DataEntries(), QStringList());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Il modello " + templ + " non è utilizzabile: " + c.reason + "\r\nIl database " +
                                        DbPath() + " creato da esso è stato rimosso.\r\nImportazione interrotta. I "
                                        "file spostati restano nella cartella " + Archive(archive) +
                                        "; i record già importati restano nel database.");
        EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
        // The files were still moved into the archive before the import stopped.
        EXPECT_EQ(QDir(Archive(archive)).entryList(QDir::Files), QStringList({QString(c.name) + ".csv"}));

        // Mended, the template serves the import of the archive with no other step.
        WriteBytes(templ, good);
        // Importing from the archive moves its files on into the next archive folder.
        ImportFrom(Archive(archive));
        ++archive;
        EXPECT_EQ(RowCount(DbPath()), kLines);
        EXPECT_TRUE(messages.back().text.startsWith("Importazione terminata\r\nRecord:  50\r\n"));
        // The database and report are removed so the next case starts with neither.
        ASSERT_TRUE(QFile::remove(DbPath()));
        QFile::remove(PathIn("DATA/" + kPlate + "_" + NumberText(DateTime::Now().Year()) + ".txt"));
    }
}

TEST_F(LogTemplateTest, AnUnreadableTemplateMakesNoDatabaseAndOnceReadableServesTheNextImport)
{
    ImportJob job;
    job.dataFolder = PathIn("DATA/");
    // The database and folder names are given directly, so the test does not depend on today's
    // date.
    job.logDbName = kPlate + "_ 2013";
    job.importFolder = PathIn("DATA/" + kPlate + "_2013-06-17_ 1");
    job.files = FileNames({"LOG_1.csv"});
    job.importTime = *DateTime::FromParts(2013, 6, 17, 10, 30);
    WriteBytes(job.importFolder + "/LOG_1.csv", DataLines(*DateTime::FromParts(2013, 6, 17, 6), kLines));
    const QString db = job.dataFolder + job.logDbName + ".mdb";
    const QString templ = LogTemplatePath(0);
    // A mode of 0 does not stop a privileged user, so the child runs unprivileged and must own the
    // folder.
    ASSERT_TRUE(GiveToUnprivilegedUser(Folder().toStdString()));
    ASSERT_EQ(::chmod(QFile::encodeName(templ).constData(), 0), 0);

    ImportProgress progress;
    // The lambda's return value becomes the child's exit code: 0 only if the import did not
    // complete and exactly one box reported the template.
    const int exit = RunInChild({.fileSizeLimit = std::nullopt, .unprivileged = true}, [&] {
        const ImportResult result = RunImport(job, progress);
        const bool told = messages.size() == 1 &&
                          messages[0].text.startsWith("Impossibile creare il database " + db + " dal modello " +
                                                      templ + ":\r\n" + templ + ": ");
        return !result.completed && told ? 0 : 1;
    });
    EXPECT_EQ(exit, 0);
    // Neither the database nor its partial .part file is left behind.
    EXPECT_FALSE(QFile::exists(db));
    EXPECT_FALSE(QFile::exists(db + ".part"));

    // With the mode restored, the same job completes in this process and stores all the lines.
    ASSERT_EQ(::chmod(QFile::encodeName(templ).constData(), 0644), 0);
    ASSERT_TRUE(RunImport(job, progress).completed);
    EXPECT_EQ(RowCount(db), kLines);
}

} // namespace
