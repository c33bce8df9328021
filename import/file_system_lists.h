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

// The "*.csv" files of one folder, in any letter case ("*.CSV" as a FAT drive
// writes them), sorted by name.
class FileList : public QListWidget {
public:
    explicit FileList(QWidget* parent);

    const QString& Path() const { return path_; }
    void SetPath(const QString& folder);
    QStringList FileNames() const;

private:
    QString path_;
};
