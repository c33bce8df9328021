#pragma once

#include <functional>

class QApplication;

// The program from its main window's first show to its end: the windows
// wired, SIGINT, SIGTERM and SIGHUP set to end it as the main window's Esci
// does, the main window shown, then the event loop. `afterStart` runs first
// thing in the event loop (a scripted start of the tests). Gives the exit
// status.
int RunProgram(QApplication& app, const std::function<void()>& afterStart = {});
