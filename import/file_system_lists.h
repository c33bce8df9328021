#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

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

// A "*.csv" entry of the logger folder that is no regular file once links are
// followed: a link to a device, a FIFO or a folder, a broken link.
struct OddLoggerEntry {
    QString name;
    QString kind; // what it is, in words for the user
};

// The "*.csv" files of one folder, in any letter case ("*.CSV" as a FAT drive
// writes them), sorted by name. Only regular files are listed (a link to one
// is followed); the other "*.csv" entries are kept apart, to be named to the
// user and left where they are. A real folder is the folder list's.
class FileList : public QListWidget {
public:
    explicit FileList(QWidget* parent);

    const QString& Path() const { return path_; }
    void SetPath(const QString& folder);
    QStringList FileNames() const;
    const std::vector<OddLoggerEntry>& OddEntries() const { return oddEntries_; }

private:
    QString path_;
    std::vector<OddLoggerEntry> oddEntries_;
};

// How the odd entries are named in a message: one per line.
QString OddLoggerEntriesText(const std::vector<OddLoggerEntry>& entries);
