#include "file_utils.h"

#include <QDir>
#include <QFileInfo>

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    // Iterative match with one back-track point per "*".
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

QString FindFile(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    const QString pattern = path.mid(slash + 1);
    if (pattern.isEmpty())
        return {};

    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The exact name first, so two names that differ only in case resolve to
    // the one asked for.
    if (names.contains(pattern))
        return pattern;
    for (const QString& name : names) {
        if (MatchesWildcard(name, pattern))
            return name;
    }
    return {};
}

QString FindFileInFolder(const QString& folder, const QString& fileName)
{
    return FindFile(folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName);
}

bool IsDirectory(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }
