#pragma once

#include <QString>

#include <chrono>
#include <functional>

// How a writer that must lose no row meets a database file that another
// program holds locked (a backup, a sync client, the sqlite3 shell inside a
// transaction): the lock is waited out in short steps, with `serve` run
// between them so that a window keeps answering. Each time one lock has
// lasted kAskAfter, the user is asked Riprova (the default: wait on) or
// Annulla (give up). Once given up, every later lock of the writer fails at
// once, without a question.
class LockWait {
public:
    static constexpr std::chrono::milliseconds kStep{20};
    static constexpr std::chrono::seconds kAskAfter{30};

    explicit LockWait(std::function<void()> serve);

    // SQLite's busy handler for the file at path: attempts counts the calls
    // before this one for the same statement. True to try the lock again.
    bool KeepWaiting(int attempts, const QString& path);
    bool GaveUp() const { return gaveUp_; }

    // While serve runs: how long the statement it serves has waited for the
    // lock so far, for a window to show. Zero at any other time.
    static std::chrono::milliseconds Waited();

    // Why a write failed once the user gave up waiting.
    static QString GaveUpReason();

private:
    using Clock = std::chrono::steady_clock;

    std::function<void()> serve_;
    Clock::time_point lockMet_;    // when the statement met the lock
    Clock::time_point askedLast_;  // or when the user last said Riprova
    bool gaveUp_ = false;
};
