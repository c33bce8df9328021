#include "import_window_fixture.h"
#include "support/fault_child.h"
#include "support/list_picking.h"

#include "import/safe_file_copy.h"

#include "core/file_utils.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// The import window on many files, and on files named by bytes that are not
// UTF-8, as a logger or a drive written elsewhere may name them.

namespace {

DateTime First() { return *DateTime::FromParts(2013, 6, 17, 6, 0, 0); }

// A file made by the bytes of its name.
void WriteByteNamed(const QString& folder, const QByteArray& name, const QByteArray& content)
{
    const QByteArray path = FilePathBytes(folder, name);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toHex().constData();
    EXPECT_EQ(::write(fd, content.constData(), static_cast<size_t>(content.size())), content.size());
    ::close(fd);
}

// What the file holds, read by the bytes of its name; null when it cannot be read.
QByteArray ReadByteNamed(const QString& folder, const QByteArray& name)
{
    QFile file;
    const int fd = ::open(FilePathBytes(folder, name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// The folder's entries, by the bytes of their names, in byte order.
QList<QByteArray> EntryBytes(const QString& folder)
{
    QList<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

// QTemporaryDir removes its folder through QDir, which cannot name these
// files: the folder and all in it go by their bytes.
void RemoveTree(const QString& folder)
{
    ::nftw(QFile::encodeName(folder).constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

TEST_F(ImportWindowTest, ThousandsOfFilesAreImportedWithOneListLineEachWhileTheWindowGoesOnAnswering)
{
    constexpr int kFiles = 3000;
    QStringList names;
    QStringList listLines;
    for (int i = 0; i < kFiles; ++i) {
        names.append(QStringLiteral("L%1.csv").arg(i, 5, 10, QChar(u'0')));
        const QByteArray line = DataLine(First().AddSeconds(i));
        WriteBytes(key + "/" + names.back(), line + "\r\n");
        listLines.append(" -> " + QString::fromLatin1(line.left(17)) + " : file n° " + NumberText(i + 1));
    }
    PelmoravinImport& w = Ready("AB123CD");
    ASSERT_EQ(Lines(w.File), names);

    // A timer of the window's thread sees the move and the run go on: the
    // message loop is served all along, and the move shows how far it is.
    const QString archive = Archive("AB123CD", 1);
    int ticksWhileMoving = 0;
    std::vector<int> barWhileMoving;
    bool barCountsTheFiles = true;
    QStringList movingTexts;
    std::vector<int> barWhileRunning;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w.Prb_Import->isVisible()) {
            barWhileRunning.push_back(w.Prb_Import->value());
        } else if (IsDirectory(archive)) {
            ++ticksWhileMoving;
            barCountsTheFiles = barCountsTheFiles && w.Prb_running->isVisible() && w.Prb_running->maximum() == kFiles;
            barWhileMoving.push_back(w.Prb_running->value());
            movingTexts.append(w.Lbl_Stato->text());
        }
    });
    watch.start();
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    watch.stop();

    EXPECT_TRUE(KeyFiles().isEmpty());
    EXPECT_EQ(QDir(archive).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), static_cast<size_t>(kFiles));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Importazione terminata\r\nRecord:  3000\r\nError:  0\r\n");
    // One line per file, in order; the lists end on the archive folder.
    EXPECT_EQ(Lines(w.Lst_File), listLines);
    EXPECT_EQ(w.Dir->Path(), QFile::encodeName(archive));
    EXPECT_EQ(Lines(w.File), names);
    EXPECT_EQ(w.Lbl_Nfile->text(), "N° File importati :  3000");
    EXPECT_GT(ticksWhileMoving, 0);
    // Served by time, not once per file.
    EXPECT_LT(ticksWhileMoving, kFiles);
    EXPECT_TRUE(barCountsTheFiles);
    ASSERT_GE(barWhileMoving.size(), 2u);
    EXPECT_TRUE(std::is_sorted(barWhileMoving.begin(), barWhileMoving.end()));
    EXPECT_LT(barWhileMoving.front(), barWhileMoving.back());
    for (std::size_t i = 0; i < barWhileMoving.size(); ++i)
        EXPECT_EQ(movingTexts[i], "Spostamento file: " + PlainNumberText(barWhileMoving[i]) + " / 3000");
    EXPECT_EQ(w.Lbl_Stato->text(), "");
    ASSERT_GE(barWhileRunning.size(), 2u);
    EXPECT_TRUE(std::is_sorted(barWhileRunning.begin(), barWhileRunning.end()));
    EXPECT_LT(barWhileRunning.front(), barWhileRunning.back());
}

TEST_F(ImportWindowTest, FilesNamedByBytesThatAreNotUtf8AreListedMovedAndImportedByThem)
{
    const auto removeByBytes = qScopeGuard([this] {
        RemoveTree(key);
        RemoveTree(PathIn("DATA"));
    });
    const QByteArray header = "Data,Ora,ID=1\r\n";
    struct LoggerFile {
        QByteArray name;
        QString shown;
        QByteArray content;
    };
    // In the order the list shows them: by the text, ignoring letter case.
    const LoggerFile files[] = {
        {"\xFF\xFE.csv", "\\xFF\\xFE.csv", DataLines(First().AddSeconds(20), 4)},
        {"caf\xE9.csv", "caf\\xE9.csv", header + DataLines(First(), 3)},
        {"na\xC3\xAFve.CSV", QString::fromUtf8("naïve.CSV"), DataLines(First().AddSeconds(10), 2)},
    };
    for (const LoggerFile& file : files)
        WriteByteNamed(key, file.name, file.content);
    WriteByteNamed(key, "caf\xE9.txt", "no logger file");
    ASSERT_EQ(::mkfifo(FilePathBytes(key, "pipe\xE9.csv").constData(), 0600), 0);

    PelmoravinImport& w = Ready("AB123CD");
    const QStringList shown = {files[0].shown, files[1].shown, files[2].shown};
    EXPECT_EQ(Lines(w.File), shown);
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);

    // Each left the logger's folder and reached the archive under its bytes, whole.
    const QString archive = Archive("AB123CD", 1);
    EXPECT_EQ(EntryBytes(key), QList<QByteArray>({"caf\xE9.txt", "pipe\xE9.csv"}));
    EXPECT_EQ(EntryBytes(archive), QList<QByteArray>({"caf\xE9.csv", "na\xC3\xAFve.CSV", "\xFF\xFE.csv"}));
    for (const LoggerFile& file : files)
        EXPECT_EQ(ReadByteNamed(archive, file.name), file.content) << qPrintable(file.shown);
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), 9u);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Importazione terminata\r\nRecord:  9\r\nError:  1\r\n"
                                "Lasciati nella cartella del logger, perché non sono file da importare:\r\n"
                                "- pipe\\xE9.csv (FIFO)\r\n\r\n");
    const QStringList report = ReportLines(PathIn("DATA/AB123CD_" + NumberText(DateTime::Now().Year()) + ".txt"));
    EXPECT_TRUE(report.contains("Prima riga " + archive + "/caf\\xE9.csv")) << qPrintable(report.join('\n'));
    EXPECT_EQ(w.Dir->Path(), QFile::encodeName(archive));
    EXPECT_EQ(Lines(w.File), shown);
    EXPECT_EQ(w.Lst_File->count(), 3);
}

// A name holding a newline, a tab or a backslash, in the logger's folder or
// in the folder's own name, shows as one line wherever it shows, told apart
// from other names, while the file moves and imports by its exact bytes.
TEST_F(ImportWindowTest, ANameHoldingANewlineIsOneLineInTheListsTheReportAndTheMessages)
{
    const QString logger = key + "/log\nger";
    const QString loggerShown = key + "/log\\x0Ager";
    const QByteArray content = "Data,Ora,ID=1\r\n" + DataLines(First(), 3);
    WriteBytes(logger + "/a\nb.csv", content);
    WriteBytes(logger + "/a\\x0Ab.csv", DataLines(First().AddSeconds(10), 2));
    WriteBytes(logger + "/swapped\t.csv", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(logger + "/fifo\n.csv").constData(), 0600), 0);

    PelmoravinImport& w = Ready("AB123CD");
    EXPECT_EQ(w.Dir->findItems("log\\x0Ager", Qt::MatchEndsWith).size(), 1);
    ASSERT_TRUE(w.Dir->SetPath(logger));
    EXPECT_TRUE(w.Dir->findItems("\n", Qt::MatchContains).isEmpty());
    const QStringList shown = {"a\\\\x0Ab.csv", "a\\x0Ab.csv"};
    EXPECT_EQ(Lines(w.File), shown + QStringList({"swapped\\x09.csv"}));
    // Listed, then put in the place of a FIFO before the import.
    QFile::remove(logger + "/swapped\t.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(logger + "/swapped\t.csv").constData(), 0600), 0);
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);

    const QString archive = Archive("AB123CD", 1);
    EXPECT_EQ(ReadBytes(archive + "/a\nb.csv"), content);
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), 5u);
    EXPECT_EQ(Lines(w.File), shown);
    EXPECT_EQ(w.Lst_File->count(), 2);
    const QStringList report = ReportLines(PathIn("DATA/AB123CD_" + NumberText(DateTime::Now().Year()) + ".txt"));
    EXPECT_EQ(report.filter(archive + "/a"), QStringList({"Prima riga " + archive + "/a\\x0Ab.csv"}));
    EXPECT_TRUE(report.filter(QRegularExpression("[\\x00-\\x1F]")).isEmpty()) << qPrintable(report.join('|'));

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Alcuni file non sono stati spostati da " + loggerShown + " a " + archive +
                                    ":\r\n- non copiato, resta nell'origine: swapped\\x09.csv (" + loggerShown +
                                    "/swapped\\x09.csv: non è un file regolare)\r\n");
    EXPECT_EQ(messages[1].text, "Importazione terminata\r\nRecord:  5\r\nError:  1\r\n"
                                "Lasciati nella cartella del logger, perché non sono file da importare:\r\n"
                                "- fifo\\x0A.csv (FIFO)\r\n\r\n");
    for (const MessageRequest& message : messages)
        EXPECT_FALSE(QString(message.text).remove("\r\n").contains(u'\n')) << qPrintable(message.text);
}

// Names that differ only by a character that shows nothing, a zero width
// space or a word joiner, are told apart in the file and folder lists and in
// the report.
TEST_F(ImportWindowTest, NamesThatDifferByAnInvisibleCharacterAreToldApartInTheListsAndTheReport)
{
    WriteBytes(key + "/zwsp.csv", "Data,Ora,ID=1\r\n" + DataLines(First(), 2));
    WriteBytes(key + QString::fromUtf8("/zwsp\u200B.csv"), "Data,Ora,ID=2\r\n" + DataLines(First().AddSeconds(10), 2));
    for (const QString& name : {QStringLiteral("A"), QString::fromUtf8("A\u2060")})
        ASSERT_TRUE(QDir().mkpath(key + '/' + name));

    PelmoravinImport& w = Ready("AB123CD");
    const QStringList files = {"zwsp.csv", "zwsp\\xE2\\x80\\x8B.csv"};
    EXPECT_EQ(Lines(w.File), files);
    const QStringList folderLines = Lines(w.Dir);
    ASSERT_GE(folderLines.size(), 2);
    EXPECT_TRUE(folderLines[folderLines.size() - 2].endsWith(" A")) << qPrintable(folderLines.join('|'));
    EXPECT_EQ(folderLines.back(), folderLines[folderLines.size() - 2] + "\\xE2\\x81\\xA0");

    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
    const QString archive = Archive("AB123CD", 1);
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), 4u);
    const QStringList report = ReportLines(PathIn("DATA/AB123CD_" + NumberText(DateTime::Now().Year()) + ".txt"));
    EXPECT_EQ(report.filter("Prima riga"),
              QStringList({"Prima riga " + archive + '/' + files[0], "Prima riga " + archive + '/' + files[1]}));
}

// A logger's folder whose own name is not valid UTF-8, or holds a control
// that would show it reversed, shows escaped in the folder list, in its place
// among the others, and opens from it by a double click or by Enter; its
// files are listed, moved and imported by their bytes, and the messages and
// the report name them escaped.
TEST_F(ImportWindowTest, AFolderNamedByBytesOrHoldingABidiControlShowsEscapedOpensAndImports)
{
    const auto removeByBytes = qScopeGuard([this] {
        RemoveTree(key);
        RemoveTree(PathIn("DATA"));
    });
    enum class Open { DoubleClick, EnterKey };
    struct LoggerFolder {
        QByteArray name;
        QString shown;
        QByteArray file;
        QStringList listed;
        QString fileShown;
        QByteArray content;
        Open open;
    };
    const QByteArray header = "Data,Ora,ID=1\r\n";
    const LoggerFolder folders[] = {
        {"caf\xE9", "caf\\xE9", "log\xE9.csv", {"gone.csv", "log\\xE9.csv"}, "log\\xE9.csv",
         header + DataLines(First(), 3), Open::DoubleClick},
        // U+202E, which would show "AB1" as "1BA" and "1_LOG.csv" as "vsc.GOL_1".
        {"key\xE2\x80\xAE" "AB1", "key\\xE2\\x80\\xAEAB1", "\xE2\x80\xAE" "1_LOG.csv",
         {"\\xE2\\x80\\xAE1_LOG.csv", "gone.csv"}, "\\xE2\\x80\\xAE1_LOG.csv",
         header + DataLines(First().AddSeconds(60), 3), Open::EnterKey},
    };
    for (const LoggerFolder& folder : folders) {
        ASSERT_EQ(::mkdir(FilePathBytes(key, folder.name).constData(), 0755), 0);
        WriteByteNamed(key, folder.name + '/' + folder.file, folder.content);
        WriteByteNamed(key, folder.name + "/gone.csv", DataLines(First(), 1));
    }
    for (const QString name : {"b", "A", ".hidden"})
        ASSERT_TRUE(QDir().mkpath(key + '/' + name));
    ASSERT_TRUE(QFile::link(key + "/A", key + "/link"));
    WriteBytes(key + "/f.csv", "");

    PelmoravinImport& w = Ready("AB123CD");
    // The key's folder is current; its subfolders follow, a level further in,
    // by their text ignoring case.
    const QStringList keyLines = Lines(w.Dir);
    const int keyRow = w.Dir->currentRow();
    ASSERT_TRUE(keyLines.value(keyRow).endsWith(" key")) << qPrintable(keyLines.join('|'));
    constexpr qsizetype kLevelIndent = 2;
    const QString inside(keyLines[keyRow].size() - QStringLiteral("key").size() + kLevelIndent, u' ');
    const QStringList subfolders = {"A", "b", folders[0].shown, folders[1].shown, "link"};
    QStringList subfolderLines;
    for (const QString& name : subfolders)
        subfolderLines.append(inside + name);
    EXPECT_EQ(keyLines.mid(keyRow + 1), subfolderLines);

    int imports = 0;
    for (const LoggerFolder& folder : folders) {
        SCOPED_TRACE(qPrintable(folder.shown));
        ASSERT_TRUE(w.Dir->SetPath(key));
        QListWidgetItem* item = w.Dir->item(keyRow + 1 + static_cast<int>(subfolders.indexOf(folder.shown)));
        ASSERT_EQ(item->text(), inside + folder.shown);
        if (folder.open == Open::DoubleClick) {
            w.Dir->scrollToItem(item);
            // As the system gives a double click: a click, then a second press
            // that comes as the double click, and its release.
            const QPoint at = w.Dir->visualItemRect(item).center();
            QTest::mouseClick(w.Dir->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w.Dir->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(w.Dir->viewport(), Qt::LeftButton, {}, at);
        } else {
            FocusInto(w.Dir);
            for (int row = w.Dir->currentRow(); row < w.Dir->row(item); ++row)
                QTest::keyClick(w.Dir, Qt::Key_Down);
            QTest::keyClick(w.Dir, Qt::Key_Return);
        }
        ASSERT_EQ(w.Dir->Path(), FilePathBytes(key, folder.name));
        EXPECT_EQ(Lines(w.Dir).mid(keyRow + 1), QStringList({inside + folder.shown}));
        EXPECT_EQ(w.Dir->currentRow(), keyRow + 1);
        EXPECT_EQ(Lines(w.File), folder.listed);

        // Listed, then taken off the drive before the import.
        ASSERT_EQ(::unlink(FilePathBytes(key, folder.name + "/gone.csv").constData()), 0);
        messages.clear();
        QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);
        const QString archive = Archive("AB123CD", ++imports);
        EXPECT_TRUE(ReadByteNamed(key, folder.name + '/' + folder.file).isNull());
        EXPECT_EQ(ReadByteNamed(archive, folder.file), folder.content);
        EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), static_cast<size_t>(3 * imports));
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text, "Alcuni file non sono stati spostati da " + key + '/' + folder.shown + " a " +
                                        archive + ":\r\n- non più presente nella cartella del logger: gone.csv\r\n");
        EXPECT_EQ(messages[1].text, "Importazione terminata\r\nRecord:  3\r\nError:  1\r\n");
        const QStringList report = ReportLines(PathIn("DATA/AB123CD_" + NumberText(DateTime::Now().Year()) + ".txt"));
        EXPECT_TRUE(report.contains("Prima riga " + archive + '/' + folder.fileShown)) << qPrintable(report.join('\n'));
        EXPECT_EQ(Lines(w.File), QStringList({folder.fileShown}));
    }
}

TEST_F(ImportWindowTest, ALoggerFileThatCannotBeOpenedIsNamedAndLeftInTheLoggersFolder)
{
    const auto removeByBytes = qScopeGuard([this] { RemoveTree(key); });
    const QByteArray readable = DataLines(First(), 5);
    WriteBytes(key + "/a.csv", readable);
    const QByteArray locked = "locked\xE9.csv";
    WriteByteNamed(key, locked, DataLines(First().AddSeconds(100), 5));
    // The program's import, run as a user for whom that one file is closed:
    // an unprivileged one when the tests run as root. A process of its own,
    // as a forked copy of this one could not paint.
    ASSERT_TRUE(GiveToUnprivilegedUser(Folder().toStdString()));
    ASSERT_EQ(::chmod(FilePathBytes(key, locked).constData(), 0), 0);
    const QByteArray output = QFile::encodeName(PathIn("child_output.txt"));
    const QByteArray appFolder = QFile::encodeName(Folder());
    const QByteArray loggerFolder = QFile::encodeName(key);
    const int exit = RunInChild({.fileSizeLimit = std::nullopt, .unprivileged = true}, [&] {
        const int fd = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
            return 126;
        ::execl(PELMO_IMPORT_CHILD, PELMO_IMPORT_CHILD, appFolder.constData(), loggerFolder.constData(), "AB123CD",
                static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(exit, 0);
    const QString summary = "Importazione terminata\r\nRecord:  5\r\nError:  0\r\n"
                            "Lasciati nella cartella del logger, perché non sono file da importare:\r\n"
                            "- locked\\xE9.csv (" +
                            QString::fromLocal8Bit(std::strerror(EACCES)) + ")\r\n\r\n";
    EXPECT_EQ(QString::fromUtf8(ReadBytes(PathIn("child_output.txt"))), "start\n" + summary + "\ndone\n");
    EXPECT_EQ(EntryBytes(key), QList<QByteArray>({locked}));
    EXPECT_EQ(ReadBytes(Archive("AB123CD", 1) + "/a.csv"), readable);
    EXPECT_EQ(ReadLog(DbPath("AB123CD")).size(), 5u);
}

// A move killed while the copies of its first files wait for their flush
// leaves them in part files in the archive folder, their sources still in the
// logger folder. Importing that archive folder again removes them and says so;
// every other entry stays as it was.
TEST_F(ImportWindowTest, ImportingAnArchiveAgainRemovesThePartFilesOfACutMoveAndSaysSo)
{
    const QByteArray lines = DataLines(First(), 5);
    for (const QString name : {"a.csv", "b.csv", "c.csv"})
        WriteBytes(key + "/" + name, lines);
    const QString cut = Archive("AB123CD", 1);
    ASSERT_TRUE(QDir().mkpath(cut));
    int turn = 0;
    EXPECT_EQ(RunInChild({}, [&] {
                  MoveFilesSafely(QFile::encodeName(key), FileNames({"a.csv", "b.csv", "c.csv"}), cut, [&] {
                      if (++turn == 3)
                          ::raise(SIGKILL);
                  });
                  return 0;
              }),
              -1);
    const QRegularExpression partName("^\\.pelmo-[0-9a-f]{16}\\.part$");
    ASSERT_EQ(QDir(cut).entryList(QDir::Files | QDir::Hidden).filter(partName).size(), 2);
    // A file whose move was whole, and entries the program did not make.
    const QByteArray moved = DataLines(First().AddSeconds(100), 4);
    WriteBytes(cut + "/d.csv", moved);
    WriteBytes(cut + "/x.part", "a user's file");
    WriteBytes(cut + "/.pelmo-0123456789ABCDEF.part", "a user's file");
    WriteBytes(PathIn("elsewhere/kept"), "kept");
    ASSERT_TRUE(QFile::link(PathIn("elsewhere/kept"), cut + "/.pelmo-0123456789abcdef.part"));

    PelmoravinImport& w = Ready("AB123CD");
    ASSERT_TRUE(w.Dir->SetPath(cut));
    QTest::mouseClick(w.Cmd_Import, Qt::LeftButton);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Importazione terminata\r\nRecord:  4\r\nError:  0\r\n"
                                "Copie incomplete di uno spostamento interrotto rimosse dalla cartella del logger "
                                "(gli originali non erano stati cancellati): 2\r\n");
    QStringList left = QDir(cut).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({".pelmo-0123456789ABCDEF.part", ".pelmo-0123456789abcdef.part", "x.part"}));
    EXPECT_EQ(ReadBytes(PathIn("elsewhere/kept")), "kept");
    EXPECT_EQ(ReadBytes(Archive("AB123CD", 2) + "/d.csv"), moved);
    EXPECT_EQ(KeyFiles(), QStringList({"a.csv", "b.csv", "c.csv"}));
    for (const QString& name : KeyFiles())
        EXPECT_EQ(ReadBytes(key + "/" + name), lines);
}

} // namespace
