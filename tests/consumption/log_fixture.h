#pragma once

#include "core/date_time.h"
#include "core/store/log_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <ostream>
#include <vector>

// Small log databases for the consumption tests, written through the data
// store's own routines.

// The fields the analysis reads; the rest stay 0.
struct LogRow {
    int16_t pt = 1;      // DatoPT: 0 starts a trip
    float level = 50;    // Dato2
    int16_t rpm = 900;   // Dato3
    int16_t speed = 0;   // Dato5
    int32_t flow = 0;    // Dato8
    double km = 1000;    // Dato10
    double litres = 500; // Dato11
};

// One record per second from the start time, in order.
std::vector<LogRecord> RecordsFrom(DateTime start, const std::vector<LogRow>& rows);

// A new log database at the path (made from the template) holding the records.
void WriteLogDatabase(const QString& path, const std::vector<LogRecord>& records);

// The vehicle's log database for AnnoCorrente in DATA, holding the records.
QString WriteVehicleDatabase(const QString& plate, const std::vector<LogRecord>& records);

// Adds the plates to the registry database.
void RegisterVehicles(const QStringList& plates);

inline DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *DateTime::FromParts(year, month, day, hour, minute, second);
}

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
