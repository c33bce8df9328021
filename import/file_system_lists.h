#pragma once

#include "logger_folder.h"

#include <QByteArray>
#include <QListWidget>
#include <QString>

#include <vector>

// The drive, folder and file lists from which the import window picks the
// logger's files.

// A mounted volume; a removable drive appears here once it is mounted.
struct MountedDrive {
    QString root;     // its mount point
    QByteArray label; // its volume name's bytes, when it has one: any bytes its maker wrote
};
std::vector<MountedDrive> MountedDrives();
// The mount point of the volume that holds the absolute path.
QString DriveOf(const QByteArray& path);

// The folders from the root down to the current one, indented, then the
// current one's subfolders (ListSubfolders), each shown by its name's text.
// Activating a folder asks to go there; the owner decides whether it does.
// The path is kept by its bytes: a folder of a logger's drive may have a name
// that is not valid UTF-8, which no QString can name.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent);

    // Absolute, without "." or ".." or a slash at its end.
    const QByteArray& Path() const { return path_; }
    // Points the list at the folder and announces it when it changed. A
    // folder that cannot be read leaves the list where it was and gives the
    // platform's error number and description.
    bool SetPath(const QByteArray& path, int* errorNumber = nullptr, QString* description = nullptr);
    // The same for a folder the program names itself: the current folder, a
    // drive, an archive folder.
    bool SetPath(const QString& path, int* errorNumber = nullptr, QString* description = nullptr);

signals:
    void PathChanged();
    void FolderChosen(const QByteArray& path);

private:
    void Fill();

    QByteArray path_;
};

// The logger files of one folder (ListLoggerFolder), one line each, shown by
// their names' text; the other "*.csv" entries are kept apart, to be named to
// the user and left where they are.
class FileList : public QListWidget {
public:
    explicit FileList(QWidget* parent);

    const QByteArray& Path() const { return path_; }
    void SetPath(const QByteArray& folder);
    // In the order of the lines.
    const std::vector<FileName>& Files() const { return listing_.files; }
    const std::vector<OddLoggerEntry>& OddEntries() const { return listing_.oddEntries; }

private:
    QByteArray path_;
    LoggerFolder listing_;
};
