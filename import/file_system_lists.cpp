#include "file_system_lists.h"

#include "core/system_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cctype>
#include <cerrno>
#include <dirent.h>

namespace {

constexpr int kIndentPerLevel = 2;

// 0 when the folder can be listed, otherwise the error of trying.
int FolderError(const QByteArray& path)
{
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return errno;
    ::closedir(dir);
    return 0;
}

// The names of the path from the root down, the ".", ".." and empty ones
// resolved as QDir::cleanPath does; a relative path starts at the current
// folder.
QList<QByteArray> PathNames(const QByteArray& path)
{
    const QByteArray absolute = path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    QList<QByteArray> names;
    for (const QByteArray& name : absolute.split('/')) {
        if (name == "..") {
            if (!names.isEmpty())
                names.removeLast();
        } else if (!name.isEmpty() && name != ".") {
            names.append(name);
        }
    }
    return names;
}

// The path, or when a QString cannot name it (a name in it is not valid
// UTF-8) the nearest folder above it that one can: on the same volume, unless
// a volume is mounted on a folder of such a name.
QByteArray NearestNameablePath(QByteArray path)
{
    while (QFile::encodeName(QFile::decodeName(path)) != path) {
        const qsizetype slash = path.lastIndexOf('/');
        path = slash > 0 ? path.left(slash) : QByteArrayLiteral("/");
    }
    return path;
}

// udev's links to the devices of labelled volumes, each named after its label.
const QString kLabelLinks = QStringLiteral("/dev/disk/by-label");

// The label's bytes from its link's name, where udev writes every byte that is
// not safe in a name (a blank, a slash, a backslash, a control, a byte that is
// no part of valid UTF-8) as "\xNN". The names are thus valid UTF-8 and
// survive a QString.
QByteArray LabelOfLinkName(const QByteArray& name)
{
    const auto isHexDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    QByteArray label;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.mid(i, 2) == "\\x" && i + 3 < name.size() && isHexDigit(name[i + 2]) && isHexDigit(name[i + 3])) {
            label += QByteArray::fromHex(name.mid(i + 2, 2));
            i += 3;
        } else {
            label += name[i];
        }
    }
    return label;
}

// The label's bytes of the volume on the device; empty when no link leads to
// the device. QStorageInfo::name() is no help: Qt 6.4 finds no label through
// these links, and later versions decode udev's escapes to different degrees.
QByteArray VolumeLabel(const QByteArray& device)
{
    const QString devicePath = QFileInfo(QFile::decodeName(device)).canonicalFilePath();
    if (devicePath.isEmpty())
        return {};
    QDirIterator links(kLabelLinks, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (links.hasNext()) {
        const QFileInfo link = links.nextFileInfo();
        if (link.canonicalFilePath() == devicePath)
            return LabelOfLinkName(QFile::encodeName(link.fileName()));
    }
    return {};
}

QListWidgetItem* AddFolderItem(QListWidget* list, const QString& text, const QByteArray& path, int level)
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
            drives.push_back({volume.rootPath(), VolumeLabel(volume.device())});
    }
    return drives;
}

QString DriveOf(const QByteArray& path)
{
    const QStorageInfo volume(QFile::decodeName(NearestNameablePath(path)));
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit FolderChosen(item->data(Qt::UserRole).toByteArray()); });
}

bool FolderList::SetPath(const QByteArray& path, int* errorNumber, QString* description)
{
    const QByteArray folder = '/' + PathNames(path).join('/');
    const int error = FolderError(folder);
    if (error != 0) {
        if (errorNumber)
            *errorNumber = error;
        if (description)
            *description = SystemErrorText(error);
        return false;
    }
    if (folder == path_)
        return true;
    path_ = folder;
    Fill();
    emit PathChanged();
    return true;
}

bool FolderList::SetPath(const QString& path, int* errorNumber, QString* description)
{
    return SetPath(QFile::encodeName(path), errorNumber, description);
}

void FolderList::Fill()
{
    clear();
    QListWidgetItem* current = AddFolderItem(this, QStringLiteral("/"), "/", 0);
    QByteArray folder;
    int level = 1;
    for (const QByteArray& name : PathNames(path_)) {
        folder += '/' + name;
        current = AddFolderItem(this, FileNameText(name), folder, level++);
    }
    setCurrentItem(current);
    for (const FileName& subfolder : ListSubfolders(path_))
        AddFolderItem(this, subfolder.text, FilePathBytes(path_, subfolder.bytes), level);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::SetPath(const QByteArray& folder)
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
