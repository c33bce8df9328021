#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// The hour and minute boxes of an analysis period.

inline constexpr int16_t kLastHour = 23;
inline constexpr int16_t kLastMinute = 59;

// One press of an up-down arrow (step +1 or -1) on a kept hour or minute:
// below 0 wraps to the last value, above the last value to 0.
int16_t StepWrapped(int16_t value, int step, int16_t last);

// The whole number a box holds (blanks around it allowed), when it lies
// from 0 to last; none otherwise.
std::optional<int> ReadPeriodBox(QStringView text, int last);
