#include "file_system_lists.h"

#include "core/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

const QString kLoggerFilePattern = QStringLiteral("*.csv");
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

// What the entry is when it is no regular file after following links; empty
// for a regular file.
QString OddEntryKind(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat target {};
    if (::stat(name.constData(), &target) != 0) {
        struct stat link {};
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return QStringLiteral("collegamento interrotto");
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISREG(target.st_mode))
        return {};
    if (S_ISDIR(target.st_mode))
        return QStringLiteral("collegamento a una cartella");
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return QStringLiteral("dispositivo");
    if (S_ISFIFO(target.st_mode))
        return QStringLiteral("FIFO");
    return QStringLiteral("non è un file regolare");
}

QListWidgetItem* AddFolderItem(QListWidget* list, const QString& text, const QString& path, int level)
{
    auto* item = new QListWidgetItem(QString(level * kIndentPerLevel, u' ') + text, list);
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
    oddEntries_.clear();
    // System takes in devices, FIFOs and broken links, which Files leaves out.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!MatchesWildcard(entry.fileName(), kLoggerFilePattern) || (entry.isDir() && !entry.isSymLink()))
            continue;
        const QString kind = OddEntryKind(entry.filePath());
        if (kind.isEmpty())
            addItem(entry.fileName());
        else
            oddEntries_.push_back({entry.fileName(), kind});
    }
}

QString OddLoggerEntriesText(const std::vector<OddLoggerEntry>& entries)
{
    QString text;
    for (const OddLoggerEntry& entry : entries)
        text += QStringLiteral("- ") + entry.name + QStringLiteral(" (") + entry.kind + QStringLiteral(")\r\n");
    return text;
}

QStringList FileList::FileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(item(i)->text());
    return names;
}
