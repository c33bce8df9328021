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
// once, without a question. The program's end on a signal stops the wait at
// once, as the user's Annulla would.
class LockWait {
public:
    static constexpr std::chrono::milliseconds kStep{20};
    static constexpr std::chrono::seconds kAskAfter{30};

    // Why the writer stopped writing.
    enum class Stop { No, UserGaveUp, ProgramEnd };

    explicit LockWait(std::function<void()> serve);

    // SQLite's busy handler for the file at path: attempts counts the calls
    // before this one for the same statement. True to try the lock again.
    bool KeepWaiting(int attempts, const QString& path);
    // True once the writer stopped, for either cause.
    bool GaveUp() const { return stop_ != Stop::No; }
    Stop Stopped() const { return stop_; }
    // The program is ending: nothing more is waited for.
    void StopForProgramEnd() { stop_ = Stop::ProgramEnd; }

    // While serve runs: how long the statement it serves has waited for the
    // lock so far, for a window to show. Zero at any other time.
    static std::chrono::milliseconds Waited();

    // Why a write failed once the writer stopped for that cause.
    static QString StopReason(Stop cause);

private:
    using Clock = std::chrono::steady_clock;

    std::function<void()> serve_;
    Clock::time_point lockMet_;    // when the statement met the lock
    Clock::time_point askedLast_;  // or when the user last said Riprova
    Stop stop_ = Stop::No;
};
