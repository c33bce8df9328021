#pragma once

#include <QString>

// Copies the data of a built application folder (language files, pictures,
// databases, the empty DATA and REPORT folders; not the executables) into
// another folder, for a test or a benchmark that must not touch the built one.
// False when a folder or a file could not be copied.
bool CopyApplicationData(const QString& from, const QString& to);
