#include "busy_guard.h"

#include "core/message_box.h"

#include <QTimer>

#include <utility>
#include <vector>

namespace {

int busyDepth = 0;
std::vector<std::function<void()>> tasksWhenIdle;

// From the event loop, once the caller (the action's last handler) is done.
void RunSoon(std::function<void()> task) { QTimer::singleShot(0, std::move(task)); }

} // namespace

BusyScope::BusyScope() { ++busyDepth; }

BusyScope::~BusyScope()
{
    if (--busyDepth > 0)
        return;
    for (std::function<void()>& task : std::exchange(tasksWhenIdle, {}))
        RunSoon(std::move(task));
}

bool IsBusy() { return busyDepth > 0; }

bool RefuseWhileBusy()
{
    if (!IsBusy())
        return false;
    ShowMessage(QStringLiteral("Operazione in corso: attendere che finisca."), MsgIcon::Exclamation, MsgButtons::Ok,
                QStringLiteral("Avviso"));
    return true;
}

void RunWhenIdle(std::function<void()> task)
{
    if (IsBusy())
        tasksWhenIdle.push_back(std::move(task));
    else
        RunSoon(std::move(task));
}
