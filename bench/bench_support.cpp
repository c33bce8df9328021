/*
 * Shared helpers for the benchmarks: a command line parsed once at start, wall-clock timing of a
 * callable with a median over repeats, two figures printed side by side with their ratio, resident
 * memory read from /proc/self/status, and child runs of the sqlite3 shell and of this executable.
 * Seconds is the one clock the others build on. MedianSeconds repeats it, and RunThisProgram wraps
 * a child run in it. RunSqliteShell times the shell's whole process and also parses the times the
 * shell prints itself.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status ("VmRSS:", "VmHWM:"), in kB.
long StatusKb(const char* field)
{
    // Reads line by line until one starts with the field. std::stol skips the spaces after the
    // colon and stops at the unit, so "VmRSS:     51234 kB" gives 51234. A file that cannot be
    // opened, or no such line, gives -1.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

} // namespace

BenchArguments::BenchArguments(int argc, char** argv, const char* help, int maxPositionals, const QStringList& flags)
    : help_(help)
{
    // Starts at 1 to skip the program's own path. Anything beginning with '-' counts as an option,
    // so a negative number is refused as an unknown option rather than read as a positional.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Help is honoured where it stands: an unknown option earlier on the line is refused
        // first, with exit code 2.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::printf("%s", help_);
            std::exit(0);
        }
        if (argument.startsWith(u'-') && !flags.contains(argument))
            Refuse(QStringLiteral("unknown option %1").arg(argument));
        (argument.startsWith(u'-') ? flags_ : positionals_).append(argument);
    }
    // Checked only after every argument is read, so an unknown option anywhere is reported before
    // too many positionals.
    if (maxPositionals >= 0 && positionals_.size() > maxPositionals)
        Refuse(QStringLiteral("too many arguments"));
}

QString BenchArguments::Text(int index, const QString& fallback) const
{
    return index < positionals_.size() ? positionals_[index] : fallback;
}

int64_t BenchArguments::Count(int index, int64_t fallback, int64_t minimum) const
{
    if (index >= positionals_.size())
        return fallback;
    bool ok = false;
    const int64_t count = positionals_[index].toLongLong(&ok);
    // toLongLong takes only digits with an optional sign, so "1,000" or "1e6" is refused, as is a
    // number below minimum; Refuse does not return.
    if (!ok || count < minimum)
        Refuse(QStringLiteral("%1 is not a whole number of at least %2").arg(positionals_[index]).arg(minimum));
    return count;
}

std::vector<int64_t> BenchArguments::Counts(int from, std::vector<int64_t> fallback) const
{
    if (from >= Positionals())
        return fallback;
    std::vector<int64_t> counts;
    // Each given argument goes through Count with its default minimum of 1; the fallback 0 is
    // never used because every index here is below Positionals().
    for (int i = from; i < Positionals(); ++i)
        counts.push_back(Count(i, 0));
    return counts;
}

void BenchArguments::Refuse(const QString& why) const
{
    // The usage shown is the first line of help_, up to its first newline.
    const QString usage = QString::fromUtf8(help_).section(u'\n', 0, 0);
    std::fprintf(stderr, "%s\n%s\n(--help says what it measures)\n", qPrintable(why), qPrintable(usage));
    std::exit(2);
}

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> seconds)
{
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    // nth_element puts the middle value in place with nothing larger before it. For an even count,
    // the other middle value is therefore the largest of the lower half: {4, 1, 3, 2} gives 3 and
    // 2, hence 2.5.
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

void PrintBeside(const char* what, double seconds, const char* peer, double peerSeconds,
                 std::optional<double> targetRatio)
{
    const QString target = targetRatio ? QStringLiteral("  (target <= %1x)").arg(*targetRatio, 0, 'f', 2) : QString();
    // The ratio is ours over the peer's, so 1.20x means ours took a fifth longer.
    std::printf("  %-40s median %10s   %-40s median %10s   ratio %6.2fx%s\n", what, qPrintable(Duration(seconds)),
                peer, qPrintable(Duration(peerSeconds)), seconds / peerSeconds, qPrintable(target));
}

QString Duration(double seconds)
{
    if (seconds >= 1)
        return QStringLiteral("%1 s").arg(seconds, 0, 'f', 3);
    // 0.0042 s lands here and prints as "4.200 ms"; anything under a millisecond is shown in
    // microseconds.
    if (seconds >= 1e-3)
        return QStringLiteral("%1 ms").arg(seconds * 1e3, 0, 'f', 3);
    return QStringLiteral("%1 us").arg(seconds * 1e6, 0, 'f', 3);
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

// On Linux, writing 5 to clear_refs resets the peak that VmHWM reports, so a later PeakResidentKb
// covers only what follows.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

ShellRun RunSqliteShell(const QString& dbPath, const QString& script)
{
    ShellRun run;
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    // sqlite3 is looked up on the search path. Closing the write channel after the script gives
    // the shell end of input so it exits, and waitForFinished(-1) waits without a time limit.
    // seconds therefore includes starting and ending the process.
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
    // Each match overwrites the previous one, so a script with several timed statements leaves the
    // time of the final one.
    while (times.hasNext())
        run.reportedSeconds = times.next().captured(1).toDouble();
    return run;
}

ShellRun TimeShellQuery(const QString& dbPath, const QString& sql)
{
    const ShellRun run = RunSqliteShell(dbPath, QStringLiteral(".timer on\n") + sql + u'\n');
    if (!run.ok || run.reportedSeconds < 0) {
        std::fprintf(stderr, "the sqlite3 shell failed on %s: %s\n", qPrintable(sql), qPrintable(run.errors));
        std::exit(1);
    }
    return run;
}
