#include "install/bash_lines.h"
#include "install/user_files.h"
#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "core/app_folder.h"
#include "core/settings.h"
#include "core/store/vehicle_registry.h"
#include "core/ui/form_window.h"
#include "import/pelmoravin_import.h"
#include "tools/appcopy/app_folder_copy.h"
#include "tools/loggergen/logger_files.h"

#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Funzioni;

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

// The process whose executable is `program`, once it has installed its
// handler of SIGINT (so a signal sent now closes it rather than killing it);
// 0 when there is none.
pid_t ProgramReadyForSignals(const QString& program)
{
    const QString wanted = QFileInfo(program).canonicalFilePath();
    if (wanted.isEmpty())
        return 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != wanted)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1)
                return pid;
        }
    }
    return 0;
}

// The folder the process runs in.
std::string CurrentFolderOf(pid_t pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget().toStdString();
}

// Clicks the main window's Chiudi as a user of the program's screen would,
// from another client of that screen (xdotool), once the window shows: that
// client's exit code and what it wrote.
std::pair<int, QByteArray> ClickChiudi(pid_t program)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(program));
    if (!environ.open(QIODevice::ReadOnly))
        return {-1, "the program's environment cannot be read"};
    QProcessEnvironment screen = QProcessEnvironment::systemEnvironment();
    for (const QByteArray& variable : environ.readAll().split('\0')) {
        for (const char* name : {"DISPLAY=", "XAUTHORITY="}) {
            if (variable.startsWith(name))
                screen.insert(QString::fromUtf8(variable.left(variable.indexOf('='))),
                              QString::fromUtf8(variable.mid(variable.indexOf('=') + 1)));
        }
    }
    // Chiudi lies at 104, 392 below the menu bar (18 pixels), 129 by 41 pixels.
    QProcess xdotool;
    xdotool.setProcessEnvironment(screen);
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", "^Pelmoravin ", "mousemove",
                                              "--window", "%1", "168", "430", "click", "1"});
    if (!xdotool.waitForFinished(60000) || xdotool.exitStatus() != QProcess::NormalExit)
        return {-1, "xdotool did not end: " + xdotool.readAll()};
    return {xdotool.exitCode(), xdotool.readAll()};
}

// The processes still running whose command line names the folder.
QStringList ProcessesNaming(const QString& folder)
{
    QStringList found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        entry.toInt(&isPid);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (isPid && cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray words = cmdline.readAll().replace('\0', ' ');
            if (words.contains(folder.toUtf8()))
                found << QString::fromUtf8(words);
        }
    }
    return found;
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

    // The folder where an earlier version ran the program, in the copy's
    // build tree, after some use.
    void LeaveAnEarlierVersionsFolder(const QString& plate)
    {
        ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), OldApp()));
        QFile program(OldApp() + QStringLiteral("/Pelmoravin"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("an earlier version's program");
        program.close();
        UseTheProgramIn(OldApp(), plate);
    }

    // Starts the copy's scripts/run from the folder `caller` with PELMO_HOME
    // set to `home` (which names Home(), from the caller's folder when
    // relative), in a process group of its own, as a shell starts a command
    // in a terminal without a display, and waits until the program runs and
    // can be closed by a signal. Its pid, 0 on failure.
    pid_t StartRun(QProcess& run, const QString& caller, const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("PELMO_HOME"), home);
        env.insert(QStringLiteral("TMPDIR"), Temporary());
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setChildProcessModifier([] { setpgid(0, 0); });
        run.setWorkingDirectory(caller);
        run.start(Sources() + QStringLiteral("/scripts/run"), {});
        if (!run.waitForStarted())
            return 0;
        // The run builds the program first.
        const QDeadlineTimer deadline(std::chrono::minutes(20));
        while (run.state() == QProcess::Running && !deadline.hasExpired()) {
            if (const pid_t program = ProgramReadyForSignals(Home() + QStringLiteral("/Pelmoravin")))
                return program;
            run.waitForFinished(200);
        }
        if (run.state() == QProcess::Running) {
            kill(-static_cast<pid_t>(run.processId()), SIGTERM);
            run.waitForFinished(30000);
        }
        ADD_FAILURE() << "the program did not come to run:\n" << run.readAll().right(6000).constData();
        return 0;
    }

    // scripts/run ended by the signal as the program closed, leaving nothing
    // of its virtual screen behind.
    void ExpectClosedAndTidy(QProcess& run)
    {
        ASSERT_TRUE(run.waitForFinished(60000));
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.constData();
        EXPECT_EQ(run.exitCode(), 0) << output.constData();
        EXPECT_EQ(QDir(Temporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        EXPECT_EQ(ProcessesNaming(Temporary()), QStringList{});
        EXPECT_EQ(ProgramReadyForSignals(Home() + QStringLiteral("/Pelmoravin")), 0);
        lastOutput_ = output;
    }

    // Runs the command line with bash in the test's folder; long enough for a
    // build, should the line get that far.
    BashResult RunLine(const QString& line)
    {
        BashRun run{Folder()};
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            run.environment.remove(QString::fromLatin1(name));
        run.environment.insert(QStringLiteral("TMPDIR"), Temporary());
        run.timeout = std::chrono::minutes(20);
        return RunBash(line, run);
    }

    ::testing::AssertionResult Install() { return CMake({"--install", Build(), "--prefix", PathIn("inst")}); }

    QString Sources() const { return PathIn(QStringLiteral("src")); }
    QString Build() const { return Sources() + QStringLiteral("/build"); }
    QString OldApp() const { return Build() + QStringLiteral("/Pelmoravin"); }
    QString Home() const { return PathIn(QStringLiteral("home/pelmoravin")); }
    QString Temporary() const { return PathIn(QStringLiteral("tmp")); }
    QString InstalledApp() const { return PathIn(QStringLiteral("inst/pelmoravin")); }

    QByteArray lastOutput_;
};

TEST_F(UserFilesTest, TheUsersFolderLivesOutsideTheTreesAndKeepsEveryFileThroughRunsCleanBuildsAndInstalls)
{
    ASSERT_TRUE(CopySources(QStringLiteral(PELMO_SOURCE_DIR), Sources()));
    ASSERT_TRUE(QDir().mkpath(Temporary()));
    LeaveAnEarlierVersionsFolder(QStringLiteral("AB123CD"));
    const FileContents seeded = UserFiles(OldApp());
    ExpectEveryKindOfUserFile(seeded, QStringLiteral("AB123CD"));

    // The first run, from the test's folder with PELMO_HOME relative to it,
    // builds, moves the earlier version's files to the user's folder and
    // leaves nothing in the build tree; the program runs in the folder the
    // run was started from. Ctrl+C reaches the whole process group and closes
    // the program as Chiudi does.
    {
        QProcess run;
        const pid_t program = StartRun(run, Folder(), QStringLiteral("home/pelmoravin"));
        ASSERT_NE(program, 0);
        EXPECT_EQ(CurrentFolderOf(program), QFileInfo(Folder()).canonicalFilePath().toStdString());
        ASSERT_EQ(kill(-static_cast<pid_t>(run.processId()), SIGINT), 0);
        ExpectClosedAndTidy(run);
    }
    EXPECT_TRUE(lastOutput_.contains("moved your files")) << lastOutput_.constData();
    EXPECT_FALSE(QFileInfo::exists(OldApp()));
    for (const char* shipped : {"/Pelmoravin", "/IT.lan", "/EN.lan", "/ES.lan", "/DB/proto97.mdb",
                                "/images/button3D_gray_Import_IT.bmp"})
        EXPECT_TRUE(QFileInfo::exists(Home() + shipped)) << shipped;
    EXPECT_EQ(Changes(seeded, UserFiles(Home())), std::vector<std::string>{});

    // A clean build, with a language text changed meanwhile: the next run,
    // from another folder, works on the same files and refreshes the shipped
    // text. This time the signal reaches the script alone, which passes it on.
    QProcess removal;
    removal.start(QStringLiteral("rm"), {QStringLiteral("-rf"), Build()});
    ASSERT_TRUE(removal.waitForFinished(-1));
    ASSERT_EQ(removal.exitCode(), 0);
    const QString language = Sources() + QStringLiteral("/resources/lang/IT.lan");
    QByteArray texts = ReadAll(language);
    ASSERT_TRUE(texts.contains("2000 1 - Selezione chiave"));
    texts.replace("2000 1 - Selezione chiave", "2000 1 - Selezione della chiave");
    QFile changed(language);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write(texts);
    changed.close();
    const QString elsewhere = PathIn(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    {
        QProcess run;
        const pid_t program = StartRun(run, elsewhere, Home());
        ASSERT_NE(program, 0);
        EXPECT_EQ(CurrentFolderOf(program), QFileInfo(elsewhere).canonicalFilePath().toStdString());
        ASSERT_EQ(kill(static_cast<pid_t>(run.processId()), SIGTERM), 0);
        ExpectClosedAndTidy(run);
    }
    EXPECT_EQ(Changes(seeded, UserFiles(Home())), std::vector<std::string>{});
    EXPECT_EQ(ReadAll(Home() + QStringLiteral("/IT.lan")), texts);

    // Chiudi ends the run too, and the screen waits for whoever clicked it to
    // let go before it goes, so no connection to it breaks.
    {
        QProcess run;
        const pid_t program = StartRun(run, elsewhere, Home());
        ASSERT_NE(program, 0);
        const auto [code, said] = ClickChiudi(program);
        EXPECT_EQ(code, 0) << said.constData();
        EXPECT_EQ(said, QByteArray());
        ExpectClosedAndTidy(run);
        EXPECT_FALSE(lastOutput_.contains("X connection")) << lastOutput_.constData();
    }

    // The shipped files deleted from the build tree come back at the next build.
    ASSERT_TRUE(QDir(Build() + QStringLiteral("/shipped")).removeRecursively());
    ASSERT_TRUE(CMake({"--build", Build(), "--target", "pelmo_shipped_files"}));
    EXPECT_EQ(ReadAll(Build() + QStringLiteral("/shipped/IT.lan")), texts);

    // A first installation carries nothing of the user's files.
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

// A folder the scripts cannot use is refused with a sentence naming it,
// before anything is built or made there; install-home alone refuses it too.
TEST_F(UserFilesTest, AnApplicationFolderThatCannotBeUsedIsRefusedBeforeAnythingIsBuiltOrMade)
{
    ASSERT_TRUE(CopySources(QStringLiteral(PELMO_SOURCE_DIR), Sources()));
    ASSERT_TRUE(QDir().mkpath(Temporary()));
    // Mounted read-only in a namespace of its own, where not even root can write.
    const QString readOnly = QStringLiteral("mkdir -p ro && unshare -rm sh -c 'mount --bind ro ro && "
                                            "mount -o remount,ro,bind ro ro && PELMO_HOME=\"$PWD/%1\" src/scripts/run'");
    struct Refusal {
        const char* what;
        QString line;
        QString folder;  // the application folder, in the test's folder
        bool madeByTheLine;
    };
    // Only the first names the folder from the caller's; the others name it
    // whole, so that each fails for its own reason alone. A folder given as
    // a whole path lies outside the test's folder.
    const Refusal refusals[] = {
        {"in the tree, from the caller's folder", "PELMO_HOME=src/pelmoravin src/scripts/run", "src/pelmoravin", false},
        {"in the build folder", "PELMO_HOME=\"$PWD/src/build/pelmoravin\" src/scripts/run", "src/build/pelmoravin", false},
        {"in the tree through a link", "ln -s src link && PELMO_HOME=\"$PWD/link/pelmoravin\" src/scripts/run",
         "src/pelmoravin", false},
        {"in the tree, install-home alone", "PELMO_HOME=\"$PWD/src/pelmoravin\" src/scripts/install-home",
         "src/pelmoravin", false},
        {"under a file", "touch file && PELMO_HOME=\"$PWD/file/pelmoravin\" src/scripts/run", "file/pelmoravin", false},
        {"read-only", readOnly.arg("ro"), "ro", true},
        {"to be made in a read-only folder", readOnly.arg("ro/pelmoravin"), "ro/pelmoravin", false},
        // Root passes the permission tests there, but can make no folder.
        {"to be made where nobody can make one", "PELMO_HOME=/proc/pelmoravin src/scripts/run", "/proc/pelmoravin",
         false},
    };
    const QString here = QFileInfo(Folder()).canonicalFilePath();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const auto [code, output] = RunLine(refusal.line);
        EXPECT_GT(code, 0) << output.constData();
        // Named whole, not as the start of a path below it.
        const QString folder = refusal.folder.startsWith(u'/') ? refusal.folder : here + u'/' + refusal.folder;
        const QRegularExpression naming(QRegularExpression::escape(folder) + "(?![/\\w])");
        EXPECT_TRUE(naming.match(QString::fromUtf8(output)).hasMatch()) << output.constData();
        EXPECT_FALSE(QFileInfo::exists(Build())) << output.constData();
        if (refusal.madeByTheLine)
            EXPECT_EQ(Changes({}, AllFiles(PathIn(refusal.folder))), std::vector<std::string>{});
        else
            EXPECT_FALSE(QFileInfo::exists(folder));
    }
    EXPECT_EQ(Changes({}, AllFiles(Temporary())), std::vector<std::string>{});
}

} // namespace
