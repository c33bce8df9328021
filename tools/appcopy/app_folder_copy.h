#pragma once

#include <QString>

// Copies the shipped files as the build laid them out (language files,
// pictures, databases, the empty DATA and REPORT folders) into another folder,
// for a test or a benchmark that works in an application folder of its own.
// False when a folder or a file could not be copied.
bool CopyApplicationData(const QString& from, const QString& to);
