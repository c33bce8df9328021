#include "sensor_average.h"

#include "core/conversions.h"

int16_t SensorAverage::Add(int16_t reading)
{
    sum_ += reading - slots_[index_];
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
    return static_cast<int16_t>(Int(static_cast<double>(sum_) / count_));
}

void SensorAverage::Restart()
{
    slots_.fill(0);
    sum_ = 0;
    index_ = 0;
    count_ = 0;
}
