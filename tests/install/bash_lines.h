#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>

// What bash gave for a script: its exit code (-1 when it was ended by a
// signal or did not end in time) and its output, both streams in one.
struct BashResult {
    int status = -1;
    QByteArray output;
};

// The test's environment without the variables that name an application
// folder, so that a script finds only the folder a test gives it.
QProcessEnvironment BashEnvironment();

struct BashRun {
    QString folder; // the folder it runs in
    QProcessEnvironment environment = BashEnvironment();
    std::chrono::milliseconds timeout = std::chrono::minutes(1);
    // Run in the child before bash starts, to set a limit for the script.
    std::function<void()> inChild = {};
    // Called once bash has started, with its process group, while the script
    // runs.
    std::function<void(pid_t group)> meanwhile = {};
};

// Runs the script with `bash -c` in a process group of its own, as a shell
// runs a command line, and waits until every process of the group has ended:
// a process that outlived bash (a subshell still cleaning up after a signal)
// could still change what the test is about to look at. The group is killed
// whole when the script has not ended in time.
BashResult RunBash(const QString& script, const BashRun& run);
