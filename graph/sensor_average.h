#pragma once

#include <array>
#include <cstdint>

// The moving average of the fuel-level sensor: the last 121 positive
// readings, or those since the last restart.
class SensorAverage {
public:
    static constexpr int kSlots = 121;

    // Takes a positive reading; gives the largest whole number not above the
    // mean of the readings kept.
    int16_t Add(int16_t reading);
    // That mean as it stands, without a new reading; 0 with none kept.
    int16_t Current() const;
    // A gap in the recording: the readings kept so far no longer count.
    void Restart();

    int Count() const { return count_; }
    int NextSlot() const { return index_; }

private:
    // Slots not filled since the last restart hold 0, so the sum of all of
    // them is the sum of the readings kept; it is kept as they change rather
    // than added up at every reading.
    std::array<int16_t, kSlots> slots_{};
    int32_t sum_ = 0;
    int index_ = 0;
    int count_ = 0;
};
