/*
 * Writes generated logger files into a "<plate>_import" folder under the data folder, then runs
 * the import on them into the plate's log database for the current year. The result is false if
 * the folder cannot be made, if no files are written, or if the import does not complete.
 */
#include "imported_logs.h"

#include "import/import_run.h"
#include "tools/loggergen/logger_files.h"

#include "core/store/log_table.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool ImportGeneratedLogs(const QString& dataFolder, const QString& plate, const LoggerOptions& options)
{
    const QString archive = dataFolder + plate + QStringLiteral("_import");
    if (!QDir().mkpath(archive))
        return false;
    const std::optional<QStringList> files = WriteLoggerFiles(options, {archive});
    if (!files || files->isEmpty())
        return false;
    ImportJob job;
    job.dataFolder = dataFolder;
    job.logDbName = LogDatabaseName(plate, Funzioni::AnnoCorrente.toInt());
    job.importFolder = archive;
    for (const QString& path : *files)
        job.files.emplace_back(QFile::encodeName(QFileInfo(path).fileName()));
    job.importTime = DateTime::Now();
    ImportProgress progress;
    // The progress is discarded; only whether the import completed is returned.
    return RunImport(job, progress).completed;
}
