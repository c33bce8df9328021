#include "sensor_average.h"

#include "core/conversions.h"

#include <numeric>

int16_t SensorAverage::Add(int16_t reading)
{
    slots_[index_] = reading;
    index_ = (index_ + 1) % kSlots;
    if (count_ < kSlots)
        ++count_;
    return Current();
}

int16_t SensorAverage::Current() const
{
    if (count_ == 0)
        return 0;
    // Slots not filled since the last restart hold 0, so the sum of all of
    // them is the sum of the readings kept.
    const int32_t sum = std::accumulate(slots_.begin(), slots_.end(), int32_t{0});
    return static_cast<int16_t>(Int(static_cast<double>(sum) / count_));
}

void SensorAverage::Restart()
{
    slots_.fill(0);
    index_ = 0;
    count_ = 0;
}
