#pragma once

#include "tools/loggergen/logger_generator.h"

#include <QString>

// Logger files generated from the options, written into the folder
// "<plate>_import" of the data folder (which ends in "/") and imported by the
// import run into the plate's log database of AnnoCorrente. True when the
// files were written and the import completed.
bool ImportGeneratedLogs(const QString& dataFolder, const QString& plate, const LoggerOptions& options);
