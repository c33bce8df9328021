#include "vehicle_log_database.h"

#include "core/file_utils.h"
#include "log_table.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "core/store/plate_names.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> FindVehicleLogDatabase(const QString& plate)
{
    const QString path = LogDatabasePath(plate, Funzioni::AnnoCorrente);
    // A plate with a wildcard or a path in it names no vehicle's database.
    // The file is the one the import wrote, whatever the plate's letter case.
    if (const QString stored = PlateNameProblem(plate).isEmpty() ? FindFile(path) : QString(); !stored.isEmpty())
        return QFileInfo(path).dir().filePath(stored);
    ShowMessage(QStringLiteral("Non esistono dati del mezzo targato ") + plate + QStringLiteral(" per l'anno ") +
                Funzioni::AnnoCorrente);
    return std::nullopt;
}
