#include "install/user_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Adds every file and folder under `folder`, by its path relative to `base`.
void AddTree(FileContents& contents, const QDir& base, const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QFile f(entry.filePath());
        contents[base.relativeFilePath(entry.filePath())] =
            entry.isDir() ? kFolderMark : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
}

} // namespace

FileContents AllFiles(const QString& folder)
{
    FileContents contents;
    AddTree(contents, QDir(folder), folder);
    return contents;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

FileContents UserFiles(const QString& appFolder)
{
    const QDir app(appFolder);
    FileContents contents;
    for (const char* file : {"DB/Anagrafica97.mdb", "Pelmoravinini.ini", "Pelmoravinini.Log"}) {
        QFile f(app.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            contents[file] = f.readAll();
    }
    for (const char* folder : {"DATA", "REPORT"})
        AddTree(contents, app, app.filePath(folder));
    return contents;
}

std::vector<std::string> Changes(const FileContents& before, const FileContents& after)
{
    std::vector<std::string> changes;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            changes.push_back("gone: " + name.toStdString());
        else if (now->second != bytes)
            changes.push_back("changed: " + name.toStdString());
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name))
            changes.push_back("new: " + name.toStdString());
    return changes;
}
