#include "import_window_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// Archived files that the import cannot read: the import is incomplete, and
// says which folder to import again and what that brings.

namespace {

const QStringList kFiles = {"a.csv", "b.csv", "c.csv", "d.csv"};
constexpr int kLinesPerFile = 200;

TEST_F(ImportWindowTest, AnArchiveFolderReplacedByAFileMidRunMakesTheImportIncompleteAndSaysWhatToImportAgain)
{
    const DateTime first = *DateTime::FromParts(2013, 6, 17, 6);
    DateTime start = first;
    for (const QString& name : kFiles) {
        WriteBytes(key + "/" + name, "Data,Ora,ID=0001\r\n" + DataLines(start, kLinesPerFile));
        start = start.AddSeconds(2 * kLinesPerFile);
    }
    // The last line the import reads: the first file's.
    const QByteArray lastLine = DataLine(first.AddSeconds(kLinesPerFile - 1));
    PelmoravinImport& w = Ready("AB123CD");
    const QString archive = Archive("AB123CD", 1);
    // As the second file begins, the archive folder becomes a file.
    const QMetaObject::Connection swap = QObject::connect(w.Prb_Import, &QProgressBar::valueChanged, [&](int value) {
        if (value == 2 && QDir().rename(archive, archive + ".moved"))
            WriteBytes(archive, "not a folder");
    });
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    QObject::disconnect(swap);
    ASSERT_TRUE(QFileInfo(archive).isFile());

    // The lines, counts and list as they were; only the end says the truth.
    const QString reportPath = PathIn("DATA/AB123CD_" + NumberText(DateTime::Now().Year()) + ".txt");
    const QStringList report = ReportLines(reportPath);
    const QStringList unread = report.filter("File non leggibile: ");
    ASSERT_EQ(unread.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(unread[i].endsWith(" " + archive + "/" + kFiles[i + 1])) << qPrintable(unread[i]);
    const qsizetype end = report.indexOf("IMPORTAZIONE INCOMPLETA: FILE NON LETTI !");
    ASSERT_GT(end, 0) << qPrintable(report.join('\n'));
    const QString advice = "Alcuni file non sono stati letti per intero: importare di nuovo la cartella " + archive +
                           " per completare i dati. La nuova importazione segnalerà come duplicati (\"Errore record "
                           "duplicato\") almeno 200 record, quelli già presenti nel database.";
    EXPECT_EQ(report.mid(end + 1), QStringList({"Righe importate:  200", "Errori:  4", "", "N° File importati :  4",
                                                " N° Viaggi rilevati :  1", " Tempo importato :  0h,  3min,  20sec",
                                                advice}));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "Importazione terminata\r\nRecord:  200\r\nError:  4\r\n"
                                    "ATTENZIONE: importazione incompleta, 3 file non sono stati letti per intero "
                                    "(vedere il file di report).\r\n" +
                                        advice + "\r\n");
    EXPECT_EQ(messages.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.Lbl_Nfile->text(), "N° File importati :  4, incompleta: reimportare " + QFileInfo(archive).fileName());
    EXPECT_EQ(w.Lbl_Nfile->toolTip(), advice);
    // Each unread file keeps the last line read before it.
    QStringList listed;
    for (int number = 1; number <= 4; ++number)
        listed.append(FileListLine(lastLine.toStdString(), number));
    EXPECT_EQ(Lines(w.Lst_File), listed);

    // The folder back, the advice followed: the records already stored come
    // back as duplicates, as many as it said.
    ASSERT_TRUE(QFile::remove(archive));
    ASSERT_TRUE(QDir().rename(archive + ".moved", archive));
    messages.clear();
    ASSERT_TRUE(w.Dir->SetPath(archive));
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    EXPECT_EQ(ReportLines(reportPath).filter("Errore record duplicato ").size(), 200);
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), 4u * kLinesPerFile);
    EXPECT_EQ(messages.back().icon, MsgIcon::Information);
    EXPECT_EQ(w.Lbl_Nfile->text(), "N° File importati :  4");
}

} // namespace
