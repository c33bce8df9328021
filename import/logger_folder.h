#pragma once

#include "core/file_name.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What the logger's folder holds for an import, and the folders it holds
// for the folder list, read by the bytes of its names: QDir drops or mangles a
// name that is not valid UTF-8, and every file there must be either imported
// or named to the user.

// A "*.csv" entry of the logger folder that cannot be imported: no regular
// file once links are followed (a link to a device, a FIFO or a folder, a
// broken link), or a file that cannot be opened.
struct OddLoggerEntry {
    QString name; // FileNameText of its bytes
    QString kind; // what it is or why it cannot be read, in words for the user
};

struct LoggerFolder {
    std::vector<FileName> files; // regular files that open for reading
    std::vector<OddLoggerEntry> oddEntries;
};

// The entries named "*.csv" in any letter case ("*.CSV" as a FAT drive writes
// them), matched on their bytes, hidden ones left out, each list sorted by
// name ignoring case. A real folder is left out: it is the folder list's.
// Nothing when the folder cannot be read.
LoggerFolder ListLoggerFolder(const QByteArray& folder);

// The folders in the folder, links to folders among them, hidden ones left
// out, sorted as the files are. Nothing when the folder cannot be read.
std::vector<FileName> ListSubfolders(const QByteArray& folder);

// How the odd entries are named in a message: one per line.
QString OddLoggerEntriesText(const std::vector<OddLoggerEntry>& entries);
