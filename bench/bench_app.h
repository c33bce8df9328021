#pragma once

#include <QString>

// The program's side of a benchmark that runs windows or routines that read
// the settings.

// The windows draw off screen unless QT_QPA_PLATFORM names a platform. Before
// the QApplication is made.
void DrawWindowsOffScreen();
// A new log database at the path, from the template for TipoDB 0 of the
// application folder (replacing any file there), open as the log table for
// the benchmark to write; false when it could not be made or opened.
bool OpenNewLogDatabase(const QString& path);
// The folder the program reads and writes, with the default settings and the
// Italian texts; every message box is printed and answered OK.
void UseApplicationFolder(const QString& folder);
// UseApplicationFolder on a copy of the built application folder's data made
// in the folder; false when it could not be copied.
bool UseCopyOfApplicationFolder(const QString& folder);
