#pragma once

#include "core/date_time.h"
#include "core/store/plate_names.h"

#include <QString>

#include <functional>
#include <optional>

// Every import moves the logger files into an archive folder of its own in
// the data folder, named by the plate, the day and a number counting that
// vehicle's imports of the day.

// Why no folder may be made for the plate in the data folder: the plate
// cannot name the program's files (PlateNameProblem), or the data folder is
// missing. Empty when nothing stands in the way.
QString ArchiveTargetProblem(const QString& dataFolder, const QString& plate);

// Makes the plate's first archive folder, numbered from 1, that does not exist
// yet, the day read from the clock at each try. Its path, or nothing with the
// reason.
std::optional<QString> CreateArchiveFolder(const QString& dataFolder, const QString& plate,
                                           const std::function<DateTime()>& clock, QString* reason);
