#pragma once

// One long action (import, analysis, month scan) at a time may hold the shared
// log table across pauses of the event loop. While one runs, every other
// action that would open or close a log table, and closing the window that
// runs it, is refused.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

bool IsBusy();
// When an action is running, tells the user so and returns true.
bool RefuseWhileBusy();
