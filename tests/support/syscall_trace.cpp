#include "syscall_trace.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The calls that create, remove, rename or flush a name or a file, and the writes.
constexpr char kTracedCalls[] = "trace=write,unlink,unlinkat,rename,renameat,renameat2,link,linkat,fsync,fdatasync";

} // namespace

SyscallTrace::SyscallTrace(const QString& traceFile, const QString& program, const QStringList& arguments)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        failure_ = QStringLiteral("strace not found on the PATH (scripts/install-deps installs it)");
        return;
    }
    QProcess process;
    // LeakSanitizer cannot work under ptrace: in a sanitized build it would
    // end the traced program with an error of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizerOptions.isEmpty() ? QString() : sanitizerOptions + u':') + "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.start(strace, QStringList{"-f", "-y", "-qq", "-s", "64", "-e", kTracedCalls, "-o", traceFile, "--", program}
                              + arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure_ = QStringLiteral("%1 under strace: exit %2, %3")
                       .arg(program)
                       .arg(process.exitCode())
                       .arg(QString::fromLocal8Bit(process.readAllStandardError()));
        return;
    }
    QFile trace(traceFile);
    if (!trace.open(QIODevice::ReadOnly)) {
        failure_ = QStringLiteral("no trace in ") + traceFile;
        return;
    }
    calls_ = QString::fromUtf8(trace.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

testing::AssertionResult SyscallTrace::Ran() const
{
    if (failure_.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << qPrintable(failure_);
}

std::vector<qsizetype> SyscallTrace::Find(const QRegularExpression& call) const
{
    std::vector<qsizetype> lines;
    for (qsizetype i = 0; i < calls_.size(); ++i)
        if (call.match(calls_[i]).hasMatch())
            lines.push_back(i);
    return lines;
}

QRegularExpression SyscallTrace::OutputWrite(const QString& text)
{
    return QRegularExpression(QStringLiteral(R"(\bwrite\(1<[^>]*>, ")") + QRegularExpression::escape(text));
}

testing::AssertionResult SyscallTrace::FolderSyncedBefore(qsizetype told, const QRegularExpression& change,
                                                          const QString& folder, qsizetype since) const
{
    qsizetype changed = told - 1;
    while (changed > since && !change.match(calls_[changed]).hasMatch())
        --changed;
    if (changed <= since)
        return testing::AssertionFailure() << "no " << qPrintable(change.pattern()) << " between lines " << since
                                           << " and " << told << " of the trace";
    const QRegularExpression sync(QStringLiteral(R"(\bf(data)?sync\(\d+<)") +
                                  QRegularExpression::escape(QFileInfo(folder).canonicalFilePath()) +
                                  QStringLiteral(">\\)"));
    for (qsizetype i = changed + 1; i < told; ++i)
        if (sync.match(calls_[i]).hasMatch())
            return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the folder " << qPrintable(folder) << " is not synced between\n  "
                                       << qPrintable(calls_[changed]) << "\nand\n  " << qPrintable(calls_[told]);
}
