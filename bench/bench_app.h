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
// A copy of the shipped files in the folder, made the application folder,
// with the default settings and the Italian texts; every message box is
// printed and answered OK. False when the copy could not be made.
bool UseCopyOfShippedFiles(const QString& folder);
