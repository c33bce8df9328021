/*
 * Defines the registry's plate list and count, initially empty and zero.
 */
#include "fleet_list.h"

namespace Funzioni {

std::array<QString, kMaxVehicles> ElencoTarghe;
int16_t NumeroVeicoli = 0;

} // namespace Funzioni
