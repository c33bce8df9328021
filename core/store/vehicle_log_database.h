#pragma once

#include <QString>

#include <optional>

// The log database of a vehicle for the year in AnnoCorrente (LogDatabasePath),
// when it exists, under the name the folder stores (the import finds an
// existing database whatever the plate's letter case). Otherwise, and for a plate that cannot be part of a file
// name, the user is told "Non esistono dati del mezzo targato <plate> per
// l'anno <AnnoCorrente>" and there is none.
std::optional<QString> FindVehicleLogDatabase(const QString& plate);
