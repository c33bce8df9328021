#include "install/user_files.h"
#include "tools/appcopy/app_folder_copy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The README's restore line names the archive by this placeholder.
const QString kArchivePlaceholder = QStringLiteral("~/pelmoravin-<date>-<time>.tar.gz");

template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// The README's indented blocks that hold `words`, each as bash reads a
// script: its lines without the indent.
QStringList ReadmeBlocks(const QString& words)
{
    QFile readme(QStringLiteral(PELMO_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QStringList blocks;
    QStringList block;
    const auto endBlock = [&] {
        if (block.join(u'\n').contains(words))
            blocks << block.join(u'\n');
        block.clear();
    };
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("    ")))
            block << line.mid(4);
        else
            endBlock();
    }
    endBlock();
    return blocks;
}

struct Shell {
    int status = -1;
    QByteArray output;
};

// Runs the lines with bash in `cwd`, with HOME at `home` and PELMO_HOME at
// `pelmoHome`, unset when empty, as is XDG_DATA_HOME.
Shell RunLines(const QString& lines, const QString& cwd, const QString& home, const QString& pelmoHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PELMO_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("HOME"), home);
    if (!pelmoHome.isEmpty())
        env.insert(QStringLiteral("PELMO_HOME"), pelmoHome);
    QProcess bash;
    bash.setProcessEnvironment(env);
    bash.setProcessChannelMode(QProcess::MergedChannels);
    bash.setWorkingDirectory(cwd);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), lines});
    if (!bash.waitForFinished(60000)) {
        bash.kill();
        bash.waitForFinished();
        return {-1, "did not end: " + bash.readAll()};
    }
    return {bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1, bash.readAll()};
}

// The README's lines that keep a copy of the user's data and put it back,
// read out of README.md and run by bash as they stand, in a scratch home.
class ReadmeLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QStringList backups = ReadmeBlocks(QStringLiteral("tar czf"));
        const QStringList restores = ReadmeBlocks(QStringLiteral("tar xzf"));
        ASSERT_EQ(backups.size(), 1) << qPrintable(backups.join(u'\n'));
        ASSERT_EQ(restores.size(), 1) << qPrintable(restores.join(u'\n'));
        ASSERT_EQ(restores[0].count(kArchivePlaceholder), 1) << qPrintable(restores[0]);
        backup_ = backups[0];
        restore_ = restores[0];
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }

    // The folders a case works in, made empty.
    void MakeFolders(const QStringList& folders)
    {
        for (const QString& folder : folders)
            ASSERT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
    }

    // An application folder after some use: a registry of the user's, a log
    // database, an import's archive folder and report, a consumption report,
    // names with blanks among them; and the settings and the trace log once
    // the program has closed.
    void SeedUsersFolder(const QString& app, bool programClosed)
    {
        ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), app));
        std::vector<std::pair<QString, QByteArray>> files = {
            {"DB/Anagrafica97.mdb", Bytes("SQLite format 3\0AB123CD Iveco Stralis\xff\x01")},
            {"DATA/AB123CD_ 2026.mdb", Bytes("SQLite format 3\0\x10\0\x01\x01\0@  \0\0\0\x02")},
            {"DATA/AB123CD_ 2026.txt", "File Output Errori\r\nIMPORTAZIONE ESEGUITA !\r\n"},
            {"DATA/AB123CD_2026-03-06_ 1/LOG_20260306_0800.csv", "06/03/2026 08:00:00;45;800;0\r\n"},
            {"REPORT/Report_AB123CD_2026-03-06 10-00-00.txt", "Report consumi AB123CD\r\n"},
        };
        if (programClosed) {
            files.push_back({"Pelmoravinini.ini", "File ini Pelmoravin\r\nTipoDB:\r\n 1\r\n"});
            files.push_back({"Pelmoravinini.Log", "Start redpen\r\n 1\r\n"});
        }
        for (const auto& [name, bytes] : files) {
            const QString path = app + u'/' + name;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
    }

    // The backup line run on `app`; the name of the one archive it left in
    // `home`, empty when it failed.
    QString Backup(const QString& app, const QString& home, const QString& cwd)
    {
        const Shell backup = RunLines(backup_, cwd, home, app);
        EXPECT_EQ(backup.status, 0) << backup.output.constData();
        const QStringList archives =
            QDir(home).entryList({QStringLiteral("pelmoravin-*.tar.gz")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(archives.size(), 1) << qPrintable(archives.join(u' '));
        return backup.status == 0 && archives.size() == 1 ? archives[0] : QString();
    }

    // The restore line with the placeholder, and only that, naming the
    // archive in the home folder.
    QString Restore(const QString& archive) const
    {
        return QString(restore_).replace(kArchivePlaceholder, QStringLiteral("~/") + archive);
    }

    QString backup_;
    QString restore_;

private:
    QTemporaryDir dir_;
};

// Put back into the folder a first run lays out on another machine, a copy
// holds every file of the user's as it was, whether or not the program had
// closed once and written the settings and the trace log.
TEST_F(ReadmeLinesTest, ACopyPutBackIntoAFreshFolderHoldsEveryFileOfTheUsersByteForByte)
{
    for (const bool programClosed : {false, true}) {
        SCOPED_TRACE(programClosed ? "with the settings and the trace log" : "before the program first closed");
        const QString run = Path(programClosed ? QStringLiteral("closed") : QStringLiteral("first"));
        const QString app = run + "/app", home = run + "/home", cwd = run + "/cwd", fresh = run + "/fresh";
        ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(app, programClosed));
        ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
        ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), fresh));
        const QString archive = Backup(app, home, cwd);
        ASSERT_FALSE(archive.isEmpty());

        const Shell restore = RunLines(Restore(archive), cwd, home, fresh);
        EXPECT_EQ(restore.status, 0) << restore.output.constData();
        const FileContents kept = UserFiles(app);
        EXPECT_EQ(kept.count(QStringLiteral("Pelmoravinini.ini")), programClosed ? 1u : 0u);
        EXPECT_EQ(Changes(kept, UserFiles(fresh)), std::vector<std::string>{});
        EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
    }
}

// Where the lines find no application folder (PELMO_HOME not set in this
// shell and the default folder not made yet, or a name mistyped), both stop:
// no archive is written, nothing is unpacked where the user is, and no
// folder is made.
TEST_F(ReadmeLinesTest, BothLinesStopWhenTheApplicationFolderIsNotThere)
{
    const QString archiveHome = Path(QStringLiteral("home"));
    ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(Path(QStringLiteral("app")), true));
    ASSERT_NO_FATAL_FAILURE(MakeFolders({archiveHome, Path(QStringLiteral("cwd"))}));
    const QString archive = Backup(Path(QStringLiteral("app")), archiveHome, Path(QStringLiteral("cwd")));
    ASSERT_FALSE(archive.isEmpty());
    const FileContents archiveHomeBefore = AllFiles(archiveHome);

    const std::pair<const char*, QString> missing[] = {
        {"PELMO_HOME unset", QString()},
        {"PELMO_HOME mistyped", Path(QStringLiteral("ap"))},
    };
    for (const auto& [what, pelmoHome] : missing) {
        SCOPED_TRACE(what);
        const QString cwd = Path(QString::fromLatin1(what) + "/cwd"), home = Path(QString::fromLatin1(what) + "/home");
        ASSERT_NO_FATAL_FAILURE(MakeFolders({cwd, home}));
        const Shell restore = RunLines(Restore(archive), cwd, archiveHome, pelmoHome);
        EXPECT_NE(restore.status, 0) << restore.output.constData();
        EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
        EXPECT_EQ(Changes(archiveHomeBefore, AllFiles(archiveHome)), std::vector<std::string>{});

        const Shell backup = RunLines(backup_, cwd, home, pelmoHome);
        EXPECT_NE(backup.status, 0) << backup.output.constData();
        EXPECT_EQ(Changes({}, AllFiles(cwd)), std::vector<std::string>{});
        EXPECT_EQ(Changes({}, AllFiles(home)), std::vector<std::string>{});
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("ap"))));
    }
}

// Only the settings and the trace log may be missing from a copy: without
// the registry, DATA or REPORT the backup line fails.
TEST_F(ReadmeLinesTest, TheBackupFailsWithoutTheRegistryDataOrReports)
{
    int run = 0;
    for (const char* entry : {"DB/Anagrafica97.mdb", "DATA", "REPORT"}) {
        SCOPED_TRACE(entry);
        const QString folder = Path(QString::number(++run));
        const QString app = folder + "/app", home = folder + "/home", cwd = folder + "/cwd";
        ASSERT_NO_FATAL_FAILURE(SeedUsersFolder(app, true));
        ASSERT_NO_FATAL_FAILURE(MakeFolders({home, cwd}));
        const QFileInfo missing(app + u'/' + QString::fromLatin1(entry));
        ASSERT_TRUE(missing.isDir() ? QDir(missing.filePath()).removeRecursively() : QFile::remove(missing.filePath()));
        const Shell backup = RunLines(backup_, cwd, home, app);
        EXPECT_NE(backup.status, 0) << backup.output.constData();
    }
}

} // namespace
