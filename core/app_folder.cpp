/*
 * Holds an optional override of the application folder; while the override is empty, the
 * executable's folder is used, and AppPath adds a single slash.
 */
#include "app_folder.h"

#include <QCoreApplication>

namespace {

QString& Override()
{
    static QString folder;
    return folder;
}

} // namespace

void SetApplicationFolder(const QString& folder) { Override() = folder; }

QString ApplicationFolder()
{
    return Override().isEmpty() ? QCoreApplication::applicationDirPath() : Override();
}

QString AppPath(const QString& relative)
{
    QString folder = ApplicationFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + relative;
}
