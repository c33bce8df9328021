#pragma once

#include "record_set.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;

// One row of table Anagrafica in the registry database: a vehicle of the fleet.
struct VehicleRecord {
    QString Targa;
    QString MarcaModello;
    int16_t Capacita = 0; // tank capacity, litres
    int16_t Altezza = 0;  // tank height, mm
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

// Append every plate of the registry (PathAnagrafica), in the table's order,
// to the plate list of the import window, or of the window that the mode
// names: 1 usage chart, 2 consumption, 3 graph. Any other mode reads the
// registry and adds nothing. Lists are not cleared first.
void LoadImportVehicleList();
void FillVehicleCombo(int16_t mode);

} // namespace Funzioni

// The plate lists (Cmb_Targa) of the windows that choose a vehicle.
enum class PlateList { Import, Usage, Consumption, Graph };
// Window code tells how to reach a list: the getter loads its window first
// when it is not loaded, and is called only when there are plates to add.
void RegisterPlateList(PlateList list, std::function<QComboBox*()> combo);
// Makes a combo box a plate list showing its window's no-plate text. A plate
// may be typed into it, but typing chooses none, Enter included: only a plate
// picked from the list runs the window's plate handler.
void SetUpPlateList(QComboBox* combo, const QString& noPlateText);
