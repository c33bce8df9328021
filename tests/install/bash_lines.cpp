#include "install/bash_lines.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

bool GroupGone(pid_t group) { return ::kill(-group, 0) != 0 && errno == ESRCH; }

// Waits for the group's last process, killing the group once the deadline
// has passed.
void WaitForGroupEnd(pid_t group, const QDeadlineTimer& deadline)
{
    while (!GroupGone(group) && !deadline.hasExpired())
        QThread::msleep(10);
    if (!GroupGone(group))
        ::kill(-group, SIGKILL);
}

} // namespace

QProcessEnvironment BashEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PELMO_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    return env;
}

BashResult RunBash(const QString& script, const BashRun& run)
{
    // A file, as a terminal, stays open to every process of the script: a
    // pipe closed once bash has ended would end with SIGPIPE a process that
    // still has something to say, before it has cleaned up.
    QTemporaryFile output;
    if (!output.open())
        return {-1, "no file for the output: " + output.errorString().toUtf8()};
    QProcess bash;
    bash.setProcessEnvironment(run.environment);
    bash.setProcessChannelMode(QProcess::MergedChannels);
    bash.setStandardOutputFile(output.fileName());
    bash.setChildProcessModifier([&run] {
        ::setpgid(0, 0);
        if (run.inChild)
            run.inChild();
    });
    bash.setWorkingDirectory(run.folder);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    if (!bash.waitForStarted())
        return {-1, "bash did not start: " + bash.errorString().toUtf8()};
    const auto group = static_cast<pid_t>(bash.processId());
    const QDeadlineTimer deadline(run.timeout);
    if (run.meanwhile)
        run.meanwhile(group);
    const bool ended = bash.waitForFinished(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
    if (!ended) {
        ::kill(-group, SIGKILL);
        bash.waitForFinished();
    }
    WaitForGroupEnd(group, ended ? QDeadlineTimer(std::chrono::seconds(30)) : QDeadlineTimer(0));
    const QByteArray said = output.readAll();
    if (!ended)
        return {-1, "did not end in time: " + said};
    return {bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1, said};
}
