#include "archive_folder.h"

#include "core/conversions.h"
#include "core/file_name.h"
#include "core/file_utils.h"
#include "core/system_error.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

QString ArchiveTargetProblem(const QString& dataFolder, const QString& plate)
{
    if (const QString problem = PlateNameProblem(plate); !problem.isEmpty())
        return problem + QStringLiteral("\r\nNessuna cartella è stata creata e nessun file è stato spostato.");
    if (!IsDirectory(dataFolder)) {
        return QStringLiteral("La cartella dei dati ") + PathText(dataFolder) +
               QStringLiteral(" non esiste.\r\nNessuna cartella è stata creata e nessun file è stato spostato.");
    }
    return {};
}

std::optional<QString> CreateArchiveFolder(const QString& dataFolder, const QString& plate,
                                           const std::function<DateTime()>& clock, QString* reason)
{
    const QString base = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
    for (int number = 1;; ++number) {
        const QString folder = base + ArchiveFolderName(plate, clock(), number);
        if (IsDirectory(folder))
            continue;
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
            return folder;
        const int error = errno;
        // A file of that name, or a folder made meanwhile: the next number.
        if (error == EEXIST)
            continue;
        if (reason)
            *reason = PathText(folder) + QStringLiteral(": ") + SystemErrorText(error);
        return std::nullopt;
    }
}
