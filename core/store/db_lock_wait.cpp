/*
 * Waits out another program's lock in steps of kStep as SQLite's busy handler, calling serve
 * between steps and asking the user each kAskAfter whether to wait on. On a statement's first call
 * both clocks restart. A stop, by Annulla or by the program's end, stays set in stop_, so every
 * later call returns false at once.
 */
#include "db_lock_wait.h"

#include "core/conversions.h"
#include "core/message_box.h"
#include "core/program_end.h"

#include <thread>

namespace {

// Set by KeepWaiting around its call of serve.
thread_local std::chrono::milliseconds servedWait{0};

} // namespace

LockWait::LockWait(std::function<void()> serve) : serve_(std::move(serve)) {}

QString LockWait::StopReason(Stop cause)
{
    switch (cause) {
    case Stop::UserGaveUp:
        return QStringLiteral("database in uso da un altro programma, attesa annullata");
    case Stop::ProgramEnd:
        return QStringLiteral("programma chiuso, scrittura interrotta");
    case Stop::No:
        break;
    }
    return {};
}

std::chrono::milliseconds LockWait::Waited() { return servedWait; }

bool LockWait::KeepWaiting(int attempts, const QString& path)
{
    if (ProgramEnding() && stop_ == Stop::No)
        StopForProgramEnd();
    if (GaveUp())
        return false;
    const Clock::time_point now = Clock::now();
    // Each statement's wait is counted from its own first busy call, not from an earlier
    // statement's.
    if (attempts == 0) {
        lockMet_ = now;
        askedLast_ = now;
    }
    // Asked first 30 s after the lock was met. After Riprova, askedLast_ is reset when the box
    // closes, so the next question comes 30 s later. Its seconds still count from lockMet_.
    if (now - askedLast_ >= kAskAfter) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - lockMet_).count();
        const QString question =
            QStringLiteral("Il database ") + path +
            QStringLiteral(" è in uso da un altro programma: si attende da") + NumberText(int64_t{seconds}) +
            QStringLiteral(" secondi di potervi scrivere.\r\nRiprova per attendere ancora, Annulla per smettere di "
                           "scrivere: i record già salvati restano nel database.");
        if (ShowMessage(question, MsgIcon::Exclamation, MsgButtons::RetryCancel) == MsgResult::Cancel) {
            // A question that the program's end answered was no choice of the user's.
            stop_ = ProgramEnding() ? Stop::ProgramEnd : Stop::UserGaveUp;
            return false;
        }
        askedLast_ = Clock::now();
    }
    if (serve_) {
        // servedWait is thread_local and cleared after serve returns, so Waited is nonzero only on
        // this thread, while serve runs.
        servedWait = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lockMet_);
        serve_();
        servedWait = {};
    }
    // Returning true after the sleep makes SQLite try the lock again.
    std::this_thread::sleep_for(kStep);
    return true;
}
