#pragma once

#include <QString>

// The file name, without its folder, of the first ordinary, non-hidden file
// that matches the last part of the path; "*" and "?" act as wildcards and
// letter case is ignored, as on the logger's drives. The name comes back as
// the folder stores it. Empty when nothing matches or the folder is missing.
QString FindFile(const QString& path);
// FindFile of the folder joined with the name by exactly one "/".
QString FindFileInFolder(const QString& folder, const QString& fileName);
// True when the path names an existing folder.
bool IsDirectory(const QString& path);
// True when the name matches the pattern ("*" any run, "?" one character),
// ignoring letter case.
bool MatchesWildcard(const QString& name, const QString& pattern);
