#pragma once

#include "graph_tables.h"

#include <cstdint>

class Recordset;

// Two records further apart than this restart the sensor average.
inline constexpr int64_t kSensorGapSeconds = 3;

// Reads up to 14,399 consecutive records of a recordset on Logs into the
// tables, from the record at 0-based position startRow (halves to even): the
// time text and the four channels of each; sets SampleCount. A block that
// reads records clears the entries after its last sample, so what an earlier
// load left there never shows as part of it; a start at or past the last
// record reads nothing and leaves the tables as they were. Moves the
// recordset; gives the number of samples read.
int16_t LoadGraphSamples(Recordset& logs, double startRow, GraphSamples& samples);
// Empties the tables from entry `first` on: no time text, every channel 0.
void ClearSamplesFrom(int first, GraphSamples& samples);
