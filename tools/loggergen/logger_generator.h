#pragma once

#include "core/date_time.h"

#include <QString>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

// Realistic logger data for tests, benchmarks and trying the program out:
// trips of one sample per second with engine and road speed, fuel flow,
// rising dashboard counters, a tank that empties slowly, and the logger's
// no-data markers now and then. Once a day the tank level jumps up for a
// refuel, made with the engine off between two trips, and once it falls
// suddenly inside a trip (a theft, a leak, a sensor fault); each jump is
// far larger than the level moves anywhere else between two records.

// What each logger value F0..F15 holds.
enum LoggerValue : int {
    kStatusCount = 0, // 65535 when missing
    kLineStatus,      // 65535 when missing
    kTankLevel,       // per cent, 26214 when missing
    kEngineSpeed,     // rpm, 65535 when missing
    kEngineTemp,      // degrees
    kRoadSpeed,       // km/h, 40000 when missing
    kBatteryVoltage,  // volts
    kBrake,           // 0 or 1
    kFuelFlow,        // F8 x 0.05 = litres per hour, 40000 when missing
    kPedal,           // per cent
    kKmCounter,       // dashboard kilometres
    kLitreCounter,    // dashboard litres
    kInput,           // a digital input, always 0
    kOutsideTemp,     // degrees
    kFuelSensor,      // litres in the tank
    kSecondsOn,       // seconds since ignition
    kLoggerValueCount
};

struct LoggerOptions {
    DateTime firstDay = *DateTime::FromParts(2013, 6, 3);
    int days = 1;
    int tripsPerDay = 3;
    uint32_t seed = 1;
    double tankLitres = 400;
    QString loggerId = QStringLiteral("0001");
};

// One second as the logger writes it: each value is exactly the number its
// text in the line reads back as.
struct LoggerSample {
    DateTime time;
    std::array<double, kLoggerValueCount> values{};
};

// A jump of the tank level from one record that holds a level to the next.
struct TankLevelJump {
    enum class Kind { Refuel, SuddenDrop };
    Kind kind = Kind::Refuel;
    DateTime time; // of the record that shows the new level
    double levelBefore = 0; // of the last record before that holds a level; 0 when none does
    double levelAfter = 0;
};

// One recording, from ignition on to ignition off.
struct LoggerRecording {
    std::vector<LoggerSample> samples;
    // The jumps its records show, in time order: a refuel at its first record,
    // made before the ignition; a sudden drop within.
    std::vector<TankLevelJump> jumps;
};

// Produces the recordings day by day; the same options give the same data.
class LoggerGenerator {
public:
    explicit LoggerGenerator(const LoggerOptions& options);

    bool AtEnd() const { return day_ >= options_.days; }
    // The recordings of the next day, in time order.
    std::vector<LoggerRecording> NextDay();

private:
    LoggerRecording Trip(DateTime start, int seconds, bool afterRefuel, bool suddenDrop);
    double Uniform(double low, double high);
    bool Chance(double probability);
    void WriteMarkers(LoggerSample& sample);

    LoggerOptions options_;
    std::mt19937 random_;
    int day_ = 0;
    double km_ = 125000;
    double litres_ = 41000;
    double tank_;
    double lastLevel_ = 0; // of the last record that holds a level
    double outsideTemp_ = 18;
};

// Every recording of every day.
std::vector<LoggerRecording> GenerateLoggerRecordings(const LoggerOptions& options);
