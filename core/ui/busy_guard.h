#pragma once

#include <functional>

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
// Runs the task from the event loop once no action runs: soon when none does,
// else as soon as the running one has returned. What must not be refused (the
// program's end on a signal) waits for the action instead.
void RunWhenIdle(std::function<void()> task);
