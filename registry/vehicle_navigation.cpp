/*
 * Gives the neighbouring entry index for the list buttons, or none at either end.
 */
#include "vehicle_navigation.h"

#include "core/store/fleet_list.h"

std::optional<int16_t> PreviousVehicleIndex(int16_t index)
{
    if (index > 0)
        return static_cast<int16_t>(index - 1);
    return std::nullopt;
}

std::optional<int16_t> NextVehicleIndex(int16_t index, int16_t vehicleCount)
{
    // With 3 vehicles, index 2 gives 3, the blank mask, and index 3 gives none.
    if (index < vehicleCount && index < Funzioni::kMaxVehicles - 1)
        return static_cast<int16_t>(index + 1);
    return std::nullopt;
}
