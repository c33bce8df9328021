#include "graph_loader.h"

#include "sensor_average.h"

#include "core/conversions.h"
#include "core/store/log_record.h"
#include "core/store/record_set.h"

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
    SensorAverage average;
    int k = 0;
    DateTime at;
    if (!logs.Bof() && !logs.Eof())
        at = logs.FieldDate(kTimeDate);
    while (!logs.Bof() && !logs.Eof() && k < kBlockSampleLimit) {
        samples.SampleTimes[k] = DateTimeText(at);
        samples.Values[kC1][k] = SampleValue(logs.FieldDouble(kDato2));
        samples.Values[kC2][k] = SampleValue(logs.FieldDouble(kDato3));
        samples.Values[kC3][k] = SampleValue(logs.FieldDouble(kDato5));
        const int16_t reading = SampleValue(logs.FieldDouble(kDato14));
        // A record without a reading shows the average as it stands.
        samples.Values[kC4][k] = reading > 0 ? average.Add(reading) : average.Current();
        ++k;
        logs.MoveNext();
        if (logs.Eof())
            break;
        const DateTime next = logs.FieldDate(kTimeDate);
        if (next.Seconds() - at.Seconds() >= kSensorGapSeconds)
            average.Restart();
        at = next;
    }
    if (k > 0)
        ClearSamplesFrom(k, samples);
    samples.SampleCount = static_cast<int16_t>(k);
    return samples.SampleCount;
}
