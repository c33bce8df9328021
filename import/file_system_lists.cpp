#include "file_system_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace {

constexpr int kIndentPerLevel = 2;

// 0 when the folder can be listed, otherwise the error of trying.
int FolderError(const QString& path)
{
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return errno;
    ::closedir(dir);
    return 0;
}

QListWidgetItem* AddFolderItem(QListWidget* list, const QString& name, const QString& path, int level)
{
    auto* item = new QListWidgetItem(QString(level * kIndentPerLevel, u' ') + PathText(name), list);
    item->setData(Qt::UserRole, path);
    return item;
}

} // namespace

std::vector<MountedDrive> MountedDrives()
{
    std::vector<MountedDrive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            drives.push_back({volume.rootPath(), volume.name()});
    }
    return drives;
}

QString DriveOf(const QString& path)
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit FolderChosen(item->data(Qt::UserRole).toString()); });
}

bool FolderList::SetPath(const QString& path, int* errorNumber, QString* description)
{
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    const int error = FolderError(folder);
    if (error != 0) {
        if (errorNumber)
            *errorNumber = error;
        if (description)
            *description = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    if (folder == path_)
        return true;
    path_ = folder;
    Fill();
    emit PathChanged();
    return true;
}

void FolderList::Fill()
{
    clear();
    QStringList chain;
    for (QDir dir(path_);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int level = 0;
    for (const QString& folder : chain) {
        const QString name = QFileInfo(folder).fileName();
        QListWidgetItem* item = AddFolderItem(this, name.isEmpty() ? folder : name, folder, level++);
        if (folder == path_)
            setCurrentItem(item);
    }
    const QStringList subfolders =
        QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders)
        AddFolderItem(this, name, QDir(path_).filePath(name), level);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::SetPath(const QString& folder)
{
    path_ = folder;
    clear();
    listing_ = ListLoggerFolder(folder);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(listing_.files.size()));
    for (const FileName& file : listing_.files)
        lines.append(file.text);
    addItems(lines);
}
