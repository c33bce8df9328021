#pragma once

#include "consumption/log_fixture.h"

#include "graph/graph_tables.h"

#include <functional>
#include <memory>
#include <vector>

// Log records for the graph tests: the four fields the graph reads.
struct GraphRow {
    float level = 50;    // Dato2, C1
    int16_t rpm = 800;   // Dato3, C2
    int16_t speed = 30;  // Dato5, C3
    int16_t sensor = 0;  // Dato14, C4
};

// count records one second apart from start; row(i) gives record i's fields.
inline std::vector<LogRecord> GraphRecords(DateTime start, int count, const std::function<GraphRow(int)>& row)
{
    std::vector<LogRecord> records = RecordsFrom(start, std::vector<LogRow>(static_cast<size_t>(count)));
    for (int i = 0; i < count; ++i) {
        const GraphRow r = row(i);
        records[i].Dato2 = r.level;
        records[i].Dato3 = r.rpm;
        records[i].Dato5 = r.speed;
        records[i].Dato14 = r.sensor;
    }
    return records;
}

// Record i's C1 level is i modulo 100, so a sample tells which record it is.
inline GraphRow Numbered(int i) { return {static_cast<float>(i % 100), 800, 30, 0}; }

inline const DateTime kDay = At(2013, 6, 17, 6, 0, 0);

// The sample tables are large: keep them off the stack.
inline std::unique_ptr<GraphSamples> NewSamples() { return std::make_unique<GraphSamples>(); }
