#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "core/app_folder.h"
#include "core/settings.h"
#include "core/store/vehicle_registry.h"
#include "core/ui/form_window.h"
#include "import/pelmoravin_import.h"
#include "tools/loggergen/logger_files.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Funzioni;

using FileContents = std::map<QString, QByteArray>;

const QByteArray kFolderMark = "<folder>";

// What the user keeps in an application folder, by its path there: the
// registry, the settings file, the trace log, and every file and folder in
// DATA and REPORT. A file missing is missing from the map.
FileContents UserFiles(const QString& appFolder)
{
    const QDir app(appFolder);
    FileContents contents;
    for (const char* file : {"DB/Anagrafica97.mdb", "Pelmoravinini.ini", "Pelmoravinini.Log"}) {
        QFile f(app.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            contents[file] = f.readAll();
    }
    for (const char* folder : {"DATA", "REPORT"}) {
        QDirIterator it(app.filePath(folder), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            QFile f(entry.filePath());
            contents[app.relativeFilePath(entry.filePath())] =
                entry.isDir() ? kFolderMark : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return contents;
}

// What became of the user's files, one line a file: empty when nothing did.
std::vector<std::string> Changes(const FileContents& before, const FileContents& after)
{
    std::vector<std::string> changes;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            changes.push_back("gone: " + name.toStdString());
        else if (now->second != bytes)
            changes.push_back("changed: " + name.toStdString());
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name))
            changes.push_back("new: " + name.toStdString());
    return changes;
}

QStringList Names(const FileContents& contents)
{
    QStringList names;
    for (const auto& [name, bytes] : contents)
        names << name;
    return names;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The source tree without its build folders and its history.
bool CopySources(const QString& from, const QString& to)
{
    const QDir source(from);
    const QDir binary(QStringLiteral(PELMO_BINARY_DIR));
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString relative = source.relativeFilePath(entry.filePath());
        const QString top = relative.section(u'/', 0, 0);
        if (top.startsWith(QStringLiteral("build")) || top == QStringLiteral(".git") ||
            entry.absoluteFilePath().startsWith(binary.absolutePath() + u'/'))
            continue;
        const QString target = to + u'/' + relative;
        const bool copied = entry.isDir() ? QDir().mkpath(target) : QFile::copy(entry.filePath(), target);
        if (!copied)
            return false;
    }
    return true;
}

// Runs cmake with the arguments and waits for it; its output on failure.
::testing::AssertionResult CMake(const QStringList& arguments)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(PELMO_CMAKE_COMMAND), arguments);
    if (!cmake.waitForFinished(-1) || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return ::testing::AssertionFailure() << "cmake " << qPrintable(arguments.join(u' ')) << " failed:\n"
                                             << cmake.readAll().right(6000).constData();
    return ::testing::AssertionSuccess();
}

class UserFilesTest : public AppFolderTest {
protected:
    // What a user leaves in the folder after a day's work: a registered
    // vehicle, settings changed and written, the graph's trace, an import
    // (its database, archive folder and report) and a consumption report.
    void UseTheProgramIn(const QString& appFolder, const QString& plate)
    {
        FormWindow::DestroyAll();
        SetApplicationFolder(appFolder);
        InitDefaults();
        CodiceLingua = QStringLiteral("IT");
        ASSERT_TRUE(OpenVehicleRegistry(PathAnagrafica));
        ASSERT_TRUE(AddVehicleRecord({plate, "Iveco Stralis", 400, 600, 0.85, 0.78, "rimorchio"}));
        CloseVehicleRegistry();
        CapacitaSerbatoio = 321;
        LivelloAllertVelocita = 90;
        ASSERT_TRUE(WriteSettingsFile());
        AppendTraceLog(QStringLiteral("Start redpen"), 1);

        const QString logger = PathIn(QStringLiteral("logger"));
        ASSERT_TRUE(QDir().mkpath(logger));
        LoggerOptions options;
        options.tripsPerDay = 2;
        ASSERT_TRUE(WriteLoggerFiles(options, {logger}).has_value());
        PelmoravinImport& import = Form<PelmoravinImport>();
        import.Show();
        import.Dir->SetPath(logger);
        PickFromList(import.Cmb_Targa, plate);
        QTest::mouseClick(import.Cmd_Import, Qt::LeftButton);

        PelmoraAnalisiConsumi& consumption = Form<PelmoraAnalisiConsumi>();
        consumption.Show();
        PickFromList(consumption.Cmb_Targa, plate);
        QTest::mouseClick(consumption.Cmd_Analizza2, Qt::LeftButton);
        FormWindow::DestroyAll();
        SetApplicationFolder(Folder());
    }

    void ExpectEveryKindOfUserFile(const FileContents& files, const QString& plate)
    {
        const QStringList names = Names(files);
        for (const QString& kind : {QStringLiteral("^DB/Anagrafica97.mdb$"), QStringLiteral("^Pelmoravinini.ini$"),
                                    QStringLiteral("^Pelmoravinini.Log$"), "^DATA/" + plate + "_ \\d{4}\\.mdb$",
                                    "^DATA/" + plate + "_ \\d{4}\\.txt$", "^DATA/" + plate + "_[-\\d]+_ 1/LOG_.*\\.csv$",
                                    "^REPORT/Report_" + plate + "_.*\\.txt$"})
            EXPECT_FALSE(names.filter(QRegularExpression(kind)).isEmpty()) << qPrintable(kind);
    }

    ::testing::AssertionResult Install() { return CMake({"--install", Build(), "--prefix", PathIn("inst")}); }

    QString Sources() const { return PathIn(QStringLiteral("src")); }
    QString Build() const { return PathIn(QStringLiteral("build")); }
    QString BuiltApp() const { return Build() + QStringLiteral("/Pelmoravin"); }
    QString InstalledApp() const { return PathIn(QStringLiteral("inst/pelmoravin")); }
};

TEST_F(UserFilesTest, RebuildsAndInstallsKeepEveryUserFileAndRefreshWhatShips)
{
    ASSERT_TRUE(CopySources(QStringLiteral(PELMO_SOURCE_DIR), Sources()));
    ASSERT_TRUE(CMake({"-S", Sources(), "-B", Build(), "-G", PELMO_CMAKE_GENERATOR, "-DCMAKE_BUILD_TYPE=Debug",
                       "-DPELMO_BUILD_TESTS=OFF", "-DPELMO_BUILD_BENCH=OFF"}));
    const QString jobs = QString::number(QThread::idealThreadCount());
    ASSERT_TRUE(CMake({"--build", Build(), "-j", jobs}));

    UseTheProgramIn(BuiltApp(), QStringLiteral("AB123CD"));
    const FileContents built = UserFiles(BuiltApp());
    ExpectEveryKindOfUserFile(built, QStringLiteral("AB123CD"));

    // A core source touched and a language text changed: the core library,
    // the program and the layout of the shipped files are all made again.
    const QString core = Sources() + QStringLiteral("/core/conversions.cpp");
    QFile touched(core);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime));
    touched.close();
    const QString language = Sources() + QStringLiteral("/resources/lang/IT.lan");
    QByteArray texts = ReadAll(language);
    ASSERT_TRUE(texts.contains("2000 1 - Selezione chiave"));
    texts.replace("2000 1 - Selezione chiave", "2000 1 - Selezione della chiave");
    QFile changed(language);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write(texts);
    changed.close();
    ASSERT_TRUE(CMake({"--build", Build(), "-j", jobs}));

    EXPECT_EQ(Changes(built, UserFiles(BuiltApp())), std::vector<std::string>{});
    EXPECT_EQ(ReadAll(BuiltApp() + QStringLiteral("/IT.lan")), texts);

    // A first installation carries nothing of the build's user files.
    ASSERT_TRUE(Install());
    const QByteArray emptyRegistry = ReadAll(Build() + QStringLiteral("/shipped/DB/Anagrafica97.mdb"));
    ASSERT_FALSE(emptyRegistry.isEmpty());
    EXPECT_EQ(Changes({{"DB/Anagrafica97.mdb", emptyRegistry}}, UserFiles(InstalledApp())), std::vector<std::string>{});
    for (const char* folder : {"/DATA", "/REPORT"})
        EXPECT_TRUE(QDir(InstalledApp() + folder).exists()) << folder;

    // Installs over an installation in use keep its user files and put back
    // a shipped file that was damaged.
    UseTheProgramIn(InstalledApp(), QStringLiteral("XY987ZW"));
    const FileContents used = UserFiles(InstalledApp());
    ExpectEveryKindOfUserFile(used, QStringLiteral("XY987ZW"));
    for (int install = 1; install <= 2; ++install) {
        SCOPED_TRACE(install);
        QFile damaged(InstalledApp() + QStringLiteral("/IT.lan"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.close();
        ASSERT_TRUE(Install());
        EXPECT_EQ(Changes(used, UserFiles(InstalledApp())), std::vector<std::string>{});
        EXPECT_EQ(ReadAll(InstalledApp() + QStringLiteral("/IT.lan")), texts);
    }

    // A registry is made only where there is none.
    ASSERT_TRUE(QFile::remove(InstalledApp() + QStringLiteral("/DB/Anagrafica97.mdb")));
    ASSERT_TRUE(Install());
    EXPECT_EQ(ReadAll(InstalledApp() + QStringLiteral("/DB/Anagrafica97.mdb")), emptyRegistry);
}

} // namespace
