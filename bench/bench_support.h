#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What the benchmarks share: their command line, timing, the process's memory
// and runs of the sqlite3 shell to set beside our figures.

// A benchmark's command line. --help (or -h) prints what the benchmark
// measures and exits with 0; an argument it does not take prints the usage
// line and exits with 2, before any work starts.
class BenchArguments {
public:
    // help: the usage line, then what the benchmark measures. maxPositionals:
    // how many arguments other than flags it takes, -1 for any number. flags:
    // the options it takes, as "--sparse".
    BenchArguments(int argc, char** argv, const char* help, int maxPositionals, const QStringList& flags = {});

    bool Has(const QString& flag) const { return flags_.contains(flag); }
    int Positionals() const { return static_cast<int>(positionals_.size()); }
    // The argument at the index, the fallback when it is not given.
    QString Text(int index, const QString& fallback = {}) const;
    // The argument at the index as a whole number of at least minimum, the
    // fallback when it is not given.
    int64_t Count(int index, int64_t fallback, int64_t minimum = 1) const;
    // The arguments from the index on as whole numbers of at least 1, the
    // fallback when none is given.
    std::vector<int64_t> Counts(int from, std::vector<int64_t> fallback) const;
    [[noreturn]] void Refuse(const QString& why) const;

private:
    const char* help_;
    QStringList positionals_;
    QStringList flags_;
};

// The time one run of the work takes, in seconds.
double Seconds(const std::function<void()>& work);
// The median of the times: on a shared machine a single run is noise, and the
// middle run is what a user feels.
double Median(std::vector<double> seconds);
double MedianSeconds(const std::function<void()>& work, int repeats = 5);
// One figure beside its peer's, both medians from the same run, with the
// ratio of ours to the peer's and the target ratio when there is one.
void PrintBeside(const char* what, double seconds, const char* peer, double peerSeconds,
                 std::optional<double> targetRatio = std::nullopt);
// A time in s, ms or us, whichever keeps three or more figures.
QString Duration(double seconds);

// This benchmark's own executable run with the arguments, e.g. to write its
// data in a child process that leaves no trace in the peak memory; the seconds
// it took, or none when it failed.
std::optional<double> RunThisProgram(const QStringList& arguments);

// The process's resident memory now, and its peak since it started or since
// the last ResetPeakResident, in kB.
long ResidentKb();
long PeakResidentKb();
void ResetPeakResident();

// The sqlite3 shell on a database, fed a script on its standard input.
struct ShellRun {
    bool ok = false;     // it started and exited with 0
    double seconds = 0;  // the whole process
    // The "Run Time: real" that ".timer on" prints after a statement (the
    // last one printed); -1 without.
    double reportedSeconds = -1;
    QString output;      // its standard output
    QString errors;      // and its standard error
};
ShellRun RunSqliteShell(const QString& dbPath, const QString& script);
// One statement with the shell's timer on. The benchmark stops when the shell
// fails or reports no time: every figure set beside it would be wrong.
ShellRun TimeShellQuery(const QString& dbPath, const QString& sql);
