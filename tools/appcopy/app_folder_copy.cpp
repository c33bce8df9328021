#include "app_folder_copy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool CopyApplicationData(const QString& from, const QString& to)
{
    const QDir source(from);
    bool copied = true;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + u'/' + source.relativeFilePath(info.filePath());
        if (info.isDir())
            copied = QDir().mkpath(target) && copied;
        else
            copied = QFile::copy(info.filePath(), target) && copied;
    }
    return copied;
}
