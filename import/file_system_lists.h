#pragma once

#include "logger_folder.h"

#include <QListWidget>
#include <QString>

#include <vector>

// The drive, folder and file lists from which the import window picks the
// logger's files.

// A mounted volume; a removable drive appears here once it is mounted.
struct MountedDrive {
    QString root;  // its mount point
    QString label; // its volume name, when it has one
};
std::vector<MountedDrive> MountedDrives();
// The mount point of the volume that holds the path.
QString DriveOf(const QString& path);

// The folders from the root down to the current one, indented, then the
// current one's subfolders. Activating a folder asks to go there; the owner
// decides whether it does.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent);

    const QString& Path() const { return path_; }
    // Points the list at the folder and announces it when it changed. A
    // folder that cannot be read leaves the list where it was and gives the
    // platform's error number and description.
    bool SetPath(const QString& path, int* errorNumber = nullptr, QString* description = nullptr);

signals:
    void PathChanged();
    void FolderChosen(const QString& path);

private:
    void Fill();

    QString path_;
};

// The logger files of one folder (ListLoggerFolder), one line each, shown by
// their names' text; the other "*.csv" entries are kept apart, to be named to
// the user and left where they are.
class FileList : public QListWidget {
public:
    explicit FileList(QWidget* parent);

    const QString& Path() const { return path_; }
    void SetPath(const QString& folder);
    // In the order of the lines.
    const std::vector<FileName>& Files() const { return listing_.files; }
    const std::vector<OddLoggerEntry>& OddEntries() const { return listing_.oddEntries; }

private:
    QString path_;
    LoggerFolder listing_;
};
