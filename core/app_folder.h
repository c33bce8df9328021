#pragma once

#include <QString>

// The application folder: the folder of the executable, which holds every file
// the program reads or writes (settings, language files, images, DB, DATA,
// REPORT). Tests point it at a folder of their own.
QString ApplicationFolder();
void SetApplicationFolder(const QString& folder);

// The application folder followed by "/" and a relative path.
QString AppPath(const QString& relative);
