#pragma once

#include "core/store/fleet_list.h"
#include "core/store/vehicle_registry.h"

#include <array>
#include <cstdint>

class Recordset;

// The registry window's copy of the registry: entry i of every table holds the
// i-th row of Anagrafica. The plates and the count live in Funzioni for the
// whole program; the other fields belong to the window object. An entry that
// the latest load did not fill holds empty texts and zeros.
class VehicleTables {
public:
    // Empties every entry, then copies the rows of the registry, from its first
    // row, into the entries from 0, as many as fit; NumeroVeicoli becomes the
    // number copied. Gives the number of rows the registry holds, and adds to
    // rangeProblems a line for each stored value outside 16 bits.
    int64_t Load(Recordset& registry, QStringList& rangeProblems);

    // Entry i, 0 to kMaxVehicles - 1, with its plate.
    VehicleRecord Entry(int16_t i) const;

    std::array<QString, Funzioni::kMaxVehicles> ElencoMarcaModello;
    std::array<int32_t, Funzioni::kMaxVehicles> ElencoCapacita{};
    std::array<int32_t, Funzioni::kMaxVehicles> ElencoAltezza{};
    std::array<double, Funzioni::kMaxVehicles> ElencoKGasolio{};
    std::array<double, Funzioni::kMaxVehicles> ElencoKSensore{};
    std::array<QString, Funzioni::kMaxVehicles> ElencoAltreInfo;

private:
    void Store(int16_t i, const VehicleRecord& vehicle);
};
