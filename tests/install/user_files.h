#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

// Files by their path in a folder, with their bytes; a folder's entry holds
// kFolderMark.
using FileContents = std::map<QString, QByteArray>;

inline const QByteArray kFolderMark = "<folder>";

// Every file and folder under `folder`, hidden ones included.
FileContents AllFiles(const QString& folder);

// Every name in the folder itself, hidden ones included.
QStringList Entries(const QString& folder);

// What the user keeps in an application folder: the registry, the settings
// file, the trace log, and every file and folder in DATA and REPORT. A file
// missing is missing from the map.
FileContents UserFiles(const QString& appFolder);

// What became of the files, one line a file: empty when nothing did.
std::vector<std::string> Changes(const FileContents& before, const FileContents& after);
