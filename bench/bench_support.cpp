#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status ("VmRSS:", "VmHWM:"), in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

} // namespace

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double Best(const std::vector<double>& seconds) { return *std::min_element(seconds.begin(), seconds.end()); }

double BestSeconds(const std::function<void()>& work, int repeats)
{
    std::vector<double> seconds;
    for (int i = 0; i < repeats; ++i)
        seconds.push_back(Seconds(work));
    return Best(seconds);
}

double Median(std::vector<double> seconds)
{
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    if (seconds.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(seconds.begin(), middle)) / 2;
}

double MedianSeconds(const std::function<void()>& work, int repeats)
{
    std::vector<double> seconds;
    for (int i = 0; i < repeats; ++i)
        seconds.push_back(Seconds(work));
    return Median(std::move(seconds));
}

void PrintBeside(const char* what, double seconds, const char* peer, double peerSeconds)
{
    std::printf("  %-34s median %9.3f ms   %-34s median %9.3f ms   ratio %.2fx\n", what, seconds * 1e3, peer,
                peerSeconds * 1e3, seconds / peerSeconds);
}

std::optional<double> RunThisProgram(const QStringList& arguments)
{
    int exitCode = -1;
    const double seconds =
        Seconds([&] { exitCode = QProcess::execute(QCoreApplication::applicationFilePath(), arguments); });
    if (exitCode != 0)
        return std::nullopt;
    return seconds;
}

long ResidentKb() { return StatusKb("VmRSS:"); }

long PeakResidentKb() { return StatusKb("VmHWM:"); }

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

ShellRun RunSqliteShell(const QString& dbPath, const QString& script)
{
    ShellRun run;
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {dbPath});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    const bool finished = shell.waitForFinished(-1);
    run.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    run.ok = finished && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    run.output = QString::fromUtf8(shell.readAllStandardOutput());
    run.errors = QString::fromUtf8(shell.readAllStandardError());
    QRegularExpressionMatchIterator times =
        QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).globalMatch(run.output);
    while (times.hasNext())
        run.reportedSeconds = times.next().captured(1).toDouble();
    return run;
}

ShellRun TimeShellQuery(const QString& dbPath, const QString& sql)
{
    return RunSqliteShell(dbPath, QStringLiteral(".timer on\n") + sql + u'\n');
}

BestShellQuery BestOfShellQuery(const QString& dbPath, const QString& sql, int repeats)
{
    std::vector<double> seconds;
    QString answer;
    for (int i = 0; i < repeats; ++i) {
        const ShellRun run = TimeShellQuery(dbPath, sql);
        seconds.push_back(run.reportedSeconds);
        answer = run.output.section(u'\n', 0, 0);
    }
    return {Best(seconds), answer};
}
