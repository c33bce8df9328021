#include "graph_loader.h"

#include "sensor_average.h"

#include "core/conversions.h"
#include "core/store/log_record.h"
#include "core/store/record_set.h"

#include <array>
#include <limits>

namespace {

// The stored value as a sample, halves to even; a value beyond the 16-bit
// range keeps to its end instead of wrapping round.
int16_t SampleValue(double stored)
{
    const double rounded = RoundHalfEven(stored);
    if (!(rounded >= std::numeric_limits<int16_t>::min()))
        return std::numeric_limits<int16_t>::min();
    if (!(rounded <= std::numeric_limits<int16_t>::max()))
        return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(rounded);
}

} // namespace

void ClearSamplesFrom(int first, GraphSamples& samples)
{
    for (int k = first; k <= kLastSampleIndex; ++k) {
        samples.SampleTimes[k].clear();
        for (SampleTable& values : samples.Values)
            values[k] = 0;
    }
}

int16_t LoadGraphSamples(Recordset& logs, double startRow, GraphSamples& samples)
{
    logs.MoveFirst();
    logs.Move(static_cast<int64_t>(RoundHalfEven(startRow)));
    // The fields the samples come from, in this order.
    static constexpr std::array<int, 5> kFields = {kTimeDate, kDato2, kDato3, kDato5, kDato14};
    RecordRun rows = logs.ReadForward(kFields, kBlockSampleLimit);
    SensorAverage average;
    DateTimeTextWriter times;
    int k = 0;
    DateTime previous;
    while (rows.Next()) {
        const DateTime at = rows.FieldDate(0);
        if (k > 0 && at.Seconds() - previous.Seconds() >= kSensorGapSeconds)
            average.Restart();
        previous = at;
        times.Write(at, samples.SampleTimes[k]);
        samples.Values[kC1][k] = SampleValue(rows.FieldDouble(1));
        samples.Values[kC2][k] = SampleValue(rows.FieldDouble(2));
        samples.Values[kC3][k] = SampleValue(rows.FieldDouble(3));
        const int16_t reading = SampleValue(rows.FieldDouble(4));
        // A record without a reading shows the average as it stands.
        samples.Values[kC4][k] = reading > 0 ? average.Add(reading) : average.Current();
        ++k;
    }
    if (k > 0)
        ClearSamplesFrom(k, samples);
    samples.SampleCount = static_cast<int16_t>(k);
    return samples.SampleCount;
}
