#include "program_end.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler, read by the event loop.
int wakePipe[2] = {-1, -1};
bool ending = false;

// Only an async-signal-safe write: the event loop does the rest. A full pipe
// already holds a wake-up, so a failed write loses nothing.
void OnEndSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void DrainWakePipe()
{
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

void InstallEndSignals(std::function<void()> end)
{
    if (wakePipe[0] >= 0 || ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Listening before the first handler is in place, so no signal goes unseen.
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        DrainWakePipe();
        if (ending)
            return;
        ending = true;
        end();
    });
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

bool ProgramEnding() { return ending; }
