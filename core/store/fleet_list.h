#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace Funzioni {

// The registry holds at most this many vehicles.
inline constexpr int16_t kMaxVehicles = 16;

// The plates of the registry window's latest load, entry i for the i-th row of
// Anagrafica, and how many rows that load read. They outlive the window.
extern std::array<QString, kMaxVehicles> ElencoTarghe;
extern int16_t NumeroVeicoli;

} // namespace Funzioni
