#pragma once

#include <cstdint>
#include <optional>

// Stepping through the registry window's entries. Next goes one past the last
// vehicle, to the blank mask where a new one is typed, and never beyond the
// last entry of the tables. Empty when the button does nothing.
std::optional<int16_t> PreviousVehicleIndex(int16_t index);
std::optional<int16_t> NextVehicleIndex(int16_t index, int16_t vehicleCount);
