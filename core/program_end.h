#pragma once

#include <functional>

// How the program ends when the system asks it to: SIGINT (Ctrl+C), SIGTERM
// (a kill, a system shutdown) and SIGHUP (the terminal or the virtual screen
// gone). The handlers only wake the event loop through a pipe; the loop then
// marks the program ending and runs `end` once. From then on nobody is there
// to answer: every message box is answered as by a user who has left (OK, or
// Annulla), and a writer holding a LogWriteBatch stores nothing after its
// next commit. A later signal changes nothing.

// Installs the handlers, once per process, with the application object made.
void InstallEndSignals(std::function<void()> end);

// True once one of those signals has reached the event loop.
bool ProgramEnding();
