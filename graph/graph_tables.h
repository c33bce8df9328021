#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The graph's fixed-size tables: one loaded block of samples, and the heights
// of the visible part of it.

inline constexpr int kChannelCount = 4;
// The channels, as they index the tables.
enum GraphChannel : int { kC1 = 0, kC2, kC3, kC4 };

inline constexpr int kLastSampleIndex = 14400;
// A load reads at most this many records: one short of four hours.
inline constexpr int kBlockSampleLimit = 14399;
// A page flip moves the block by this many records.
inline constexpr int kBlockRows = 7200;
inline constexpr int kLastPixelIndex = 7200;
// Pixel columns of the plot; the view holds this many times ScalaX samples.
inline constexpr int kPlotColumns = 720;
inline constexpr int16_t kMinZoom = 1;
inline constexpr int16_t kMaxZoom = 10;

using SampleTable = std::array<int16_t, kLastSampleIndex + 1>;
using PixelTable = std::array<int16_t, kLastPixelIndex + 1>;

// What the loads write. Entries at and past SampleCount hold zeros and empty
// texts until a load reaches them.
struct GraphSamples {
    std::array<QString, kLastSampleIndex + 1> SampleTimes;
    // SamplesC1 to SamplesC4: tank level %, engine rpm, road speed km/h (-1
    // where the record has none), smoothed sensor level in litres.
    std::array<SampleTable, kChannelCount> Values{};
    int16_t SampleCount = 0;
};
