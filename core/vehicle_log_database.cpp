#include "vehicle_log_database.h"

#include "file_utils.h"
#include "log_table.h"
#include "message_box.h"
#include "safe_names.h"
#include "settings.h"

std::optional<QString> FindVehicleLogDatabase(const QString& plate)
{
    const QString path = LogDatabasePath(plate, Funzioni::AnnoCorrente);
    // A plate with a wildcard or a path in it names no vehicle's database.
    if (IsSafeNamePart(plate) && !FindFile(path).isEmpty())
        return path;
    ShowMessage(QStringLiteral("Non esistono dati del mezzo targato ") + plate + QStringLiteral(" per l'anno ") +
                Funzioni::AnnoCorrente);
    return std::nullopt;
}
