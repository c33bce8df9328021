#include "busy_guard.h"

#include "core/message_box.h"

namespace {
int busyDepth = 0;
}

BusyScope::BusyScope() { ++busyDepth; }
BusyScope::~BusyScope() { --busyDepth; }

bool IsBusy() { return busyDepth > 0; }

bool RefuseWhileBusy()
{
    if (!IsBusy())
        return false;
    ShowMessage(QStringLiteral("Operazione in corso: attendere che finisca."), MsgIcon::Exclamation, MsgButtons::Ok,
                QStringLiteral("Avviso"));
    return true;
}
