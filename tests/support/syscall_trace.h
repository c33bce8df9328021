#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The file-system calls of a program run to its end under strace, one line
// per call in the order made, each descriptor shown with the path it is open
// on, so a test can tell what reached the disk before the program told of it.
class SyscallTrace {
public:
    // Runs the program under strace, which writes the trace into traceFile;
    // Ran() tells whether that worked and the program exited with 0.
    SyscallTrace(const QString& traceFile, const QString& program, const QStringList& arguments);

    testing::AssertionResult Ran() const;
    // The lines of the calls that match, by their place in the trace.
    std::vector<qsizetype> Find(const QRegularExpression& call) const;
    // A write of the text's start to the program's standard output.
    static QRegularExpression OutputWrite(const QString& text);
    // Success when, before line `told`, the last call that matches `change`
    // comes after line `since` and is followed before `told` by an fsync or
    // fdatasync of a descriptor open on the folder.
    testing::AssertionResult FolderSyncedBefore(qsizetype told, const QRegularExpression& change,
                                                const QString& folder, qsizetype since = -1) const;

private:
    QStringList calls_;
    QString failure_;
};
