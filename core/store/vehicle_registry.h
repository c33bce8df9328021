#pragma once

#include "record_set.h"

#include <QString>

#include <cstdint>
#include <memory>

// One row of table Anagrafica in the registry database: a vehicle of the fleet.
struct VehicleRecord {
    QString Targa;
    QString MarcaModello;
    // 16-bit values; wider here only so that a value another program stored
    // outside that range is shown as it is, never wrapped (the boxes refuse
    // to write it back).
    int32_t Capacita = 0; // tank capacity, litres
    int32_t Altezza = 0;  // tank height, mm
    double KGasolio = 0;
    double KSensore = 0;
    QString AltreInfo;

    friend bool operator==(const VehicleRecord&, const VehicleRecord&) = default;
};

// Positions of the fields in a row of Anagrafica.
enum VehicleField : int {
    kTarga = 0,
    kMarcaModello,
    kCapacita,
    kAltezza,
    kKGasolio,
    kKSensore,
    kAltreInfo,
    kVehicleFieldCount
};

// The current row of a recordset on Anagrafica.
VehicleRecord ReadVehicleRecord(const Recordset& registry);
// For each 16-bit field of the vehicle that holds a value outside 16 bits, a
// line for the user naming the vehicle, the field and the value.
QStringList VehicleRangeProblems(const VehicleRecord& vehicle);

namespace Funzioni {

// The one open registry table.
extern std::unique_ptr<Connection> AnagraficaConnection;
extern std::unique_ptr<Recordset> AnagraficaRecordset;

// Opens the registry database and its rows in the table's own order (the
// order of insertion); the current row is the first. A missing file or one
// without table Anagrafica is told to the user and gives false.
bool OpenVehicleRegistry(const QString& dbPath);
void CloseVehicleRegistry();
// With the registry open: writes the other six fields into the first row
// whose plate equals vehicle.Targa exactly, and stores it. False, after
// telling the user, when no row has that plate or the write fails; nothing
// changes then.
bool UpdateVehicleRecord(const VehicleRecord& vehicle);
// With the registry open: appends the vehicle, stored at once. False, after
// telling the user, when the plate is there already or the write fails.
bool AddVehicleRecord(const VehicleRecord& vehicle);

} // namespace Funzioni
