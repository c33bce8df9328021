/*
 * Fills and reads the registry window's entry tables. Load clears every entry, then walks the
 * recordset and copies each row through Store. Store spreads one VehicleRecord across the Funzioni
 * plate table and the window's own arrays at the same index, and Entry gathers those values back
 * into one record.
 */
#include "vehicle_tables.h"

#include "core/store/record_set.h"

using Funzioni::ElencoTarghe;
using Funzioni::kMaxVehicles;
using Funzioni::NumeroVeicoli;

int64_t VehicleTables::Load(Recordset& registry, QStringList& rangeProblems)
{
    // A registry that shrank since the last load must not leave its old rows
    // behind the new last vehicle, where the blank mask stands.
    for (int16_t i = 0; i < kMaxVehicles; ++i)
        Store(i, VehicleRecord{});
    NumeroVeicoli = 0;
    // A recordset at both BOF and EOF has no rows, so MoveFirst is never attempted on it.
    if (registry.Bof() && registry.Eof())
        return 0;
    // Rows past kMaxVehicles are left uncopied. NumeroVeicoli grows with each copy, so it always
    // equals the number stored.
    for (registry.MoveFirst(); !registry.Eof() && NumeroVeicoli < kMaxVehicles; registry.MoveNext()) {
        const VehicleRecord vehicle = ReadVehicleRecord(registry);
        rangeProblems += VehicleRangeProblems(vehicle);
        Store(NumeroVeicoli, vehicle);
        ++NumeroVeicoli;
    }
    // Returns the full row count, not the copied one, so the caller can tell how many rows were
    // left out.
    return registry.RecordCount();
}

VehicleRecord VehicleTables::Entry(int16_t i) const
{
    return {ElencoTarghe[i],   ElencoMarcaModello[i], ElencoCapacita[i], ElencoAltezza[i],
            ElencoKGasolio[i], ElencoKSensore[i],     ElencoAltreInfo[i]};
}

void VehicleTables::Store(int16_t i, const VehicleRecord& vehicle)
{
    ElencoTarghe[i] = vehicle.Targa;
    ElencoMarcaModello[i] = vehicle.MarcaModello;
    ElencoCapacita[i] = vehicle.Capacita;
    ElencoAltezza[i] = vehicle.Altezza;
    ElencoKGasolio[i] = vehicle.KGasolio;
    ElencoKSensore[i] = vehicle.KSensore;
    ElencoAltreInfo[i] = vehicle.AltreInfo;
}
