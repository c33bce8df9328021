#include "logger_generator.h"

#include "core/conversions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSecondsPerDay = 86400;
// Trips start between 05:00 and 22:00, at most four hours long each.
constexpr int kFirstStart = 5 * 3600;
constexpr int kDrivingWindow = 17 * 3600;
constexpr int kLongestTrip = 4 * 3600;

// The tank starts a fifth full, so that the first refuel is a big jump as
// well, and is filled up once a day. The pump runs with the engine off, after
// the day's first trip (on a day of one trip, before it), so the logger next
// sees the level at the following ignition. The sudden drop happens from one
// second to the next in a five-minute stop of the day's last trip, once the
// truck has surely stopped. The engine moves the level by thousandths of a
// per cent a second, so nothing else comes near the size of these jumps.
constexpr double kStartShare = 0.2;
constexpr double kFullShare = 0.95;
constexpr double kDropShare = 0.4;
constexpr int kStopLength = 300;
constexpr int kDropAfter = 100;

constexpr double kNoDataChance = 1.0 / 400;

bool Within(int t, int from, int length)
{
    return from >= 0 && t >= from && t < from + length;
}

} // namespace

LoggerGenerator::LoggerGenerator(const LoggerOptions& options)
    : options_(options), random_(options.seed), tank_(options.tankLitres * kStartShare)
{
}

double LoggerGenerator::Uniform(double low, double high)
{
    // From the raw 32-bit draws, not a standard distribution, so the data is
    // the same with every standard library.
    return low + (high - low) * (static_cast<double>(random_()) / 4294967296.0);
}

bool LoggerGenerator::Chance(double probability) { return Uniform(0, 1) < probability; }

std::vector<LoggerRecording> LoggerGenerator::NextDay()
{
    std::vector<LoggerRecording> recordings;
    const DateTime dayStart = options_.firstDay.DateOnly().AddSeconds(int64_t{day_} * kSecondsPerDay);
    ++day_;
    outsideTemp_ = RoundDecimals(Uniform(8, 28), 1);
    const int trips = std::clamp(options_.tripsPerDay, 0, kDrivingWindow / 2);
    if (trips == 0)
        return recordings;
    const int slot = kDrivingWindow / trips;
    const int refuelBefore = std::min(1, trips - 1);
    for (int k = 0; k < trips; ++k) {
        const int startOffset = kFirstStart + k * slot + static_cast<int>(Uniform(0, 0.2 * slot));
        const double longest = std::min(0.7 * slot, double{kLongestTrip});
        const int seconds = std::max(1, static_cast<int>(longest * Uniform(0.6, 1.0)));
        if (k == refuelBefore)
            tank_ = options_.tankLitres * kFullShare;
        recordings.push_back(Trip(dayStart.AddSeconds(startOffset), seconds, k == refuelBefore, k == trips - 1));
    }
    return recordings;
}

LoggerRecording LoggerGenerator::Trip(DateTime start, int seconds, bool afterRefuel, bool suddenDrop)
{
    LoggerRecording trip;
    trip.samples.reserve(static_cast<std::size_t>(seconds));
    const int idleAtStart = std::min(60, seconds / 10);
    const int idleAtEnd = std::min(30, seconds / 10);
    const int stopAt = suddenDrop ? seconds * 7 / 10 : -1;
    // A trip too short for the whole stop has its drop at its last second;
    // one of a single second has none, its level having nothing to jump from.
    const int dropAt = suddenDrop && seconds > 1 ? std::min(stopAt + kDropAfter, seconds - 1) : -1;
    double speed = 0;
    double target = 0;
    int stretchLeft = 0;
    double engineTemp = outsideTemp_ + 10;

    for (int t = 0; t < seconds; ++t) {
        const bool mustStand = t < idleAtStart || t >= seconds - idleAtEnd || Within(t, stopAt, kStopLength);
        if (mustStand) {
            target = 0;
            stretchLeft = 0;
        } else if (--stretchLeft <= 0) {
            // The next stretch: mostly driving, now and then a short halt.
            const bool halt = Chance(0.15);
            target = halt ? 0 : Uniform(30, 90);
            stretchLeft = static_cast<int>(halt ? Uniform(20, 120) : Uniform(60, 600));
        }
        const double previous = speed;
        speed = target > speed ? std::min(target, speed + Uniform(0.3, 1.0))
                               : std::max(target, speed - Uniform(1.0, 2.0));
        const bool moving = speed >= 0.5;
        const bool accelerating = speed > previous + 0.2;

        const double litresPerHour = moving ? 3 + 0.22 * speed + (accelerating ? 8 : 0) : 2.5;
        const double flow = std::round(litresPerHour / 0.05);
        const double used = flow * 0.05 / 3600;
        litres_ += used;
        tank_ = std::max(0.0, tank_ - used);
        km_ += speed / 3600;
        if (t == dropAt)
            tank_ = std::max(0.0, tank_ - options_.tankLitres * kDropShare);
        engineTemp = std::min(88.0, engineTemp + 0.1);

        LoggerSample sample;
        sample.time = start.AddSeconds(t);
        auto& v = sample.values;
        v[kStatusCount] = 1;
        v[kLineStatus] = 0;
        v[kTankLevel] = RoundDecimals(tank_ / options_.tankLitres * 100, 1);
        v[kEngineSpeed] = std::round(moving ? std::min(2200.0, 800 + speed * 14 + Uniform(-40, 40)) : Uniform(580, 620));
        v[kEngineTemp] = std::round(engineTemp);
        v[kRoadSpeed] = moving ? std::max(0.0, std::round(speed + Uniform(-1, 1))) : 0;
        v[kBatteryVoltage] = RoundDecimals(Uniform(27.4, 27.8), 1);
        v[kBrake] = speed < previous - 0.8 ? 1 : 0;
        v[kFuelFlow] = flow;
        v[kPedal] = accelerating ? std::round(Uniform(40, 90)) : (moving ? std::round(Uniform(10, 30)) : 0);
        v[kKmCounter] = RoundDecimals(km_, 1);
        v[kLitreCounter] = RoundDecimals(litres_, 2);
        v[kInput] = 0;
        v[kOutsideTemp] = outsideTemp_;
        v[kFuelSensor] = std::max(0.0, std::round(tank_ + Uniform(-2, 2)));
        v[kSecondsOn] = t;
        // The record of a jump always holds its level, so the jump shows at
        // the second it happened.
        const double level = v[kTankLevel];
        if (t == dropAt)
            trip.jumps.push_back({TankLevelJump::Kind::SuddenDrop, sample.time, lastLevel_, level});
        else if (afterRefuel && t == 0)
            trip.jumps.push_back({TankLevelJump::Kind::Refuel, sample.time, lastLevel_, level});
        else if (Chance(kNoDataChance))
            WriteMarkers(sample);
        if (v[kTankLevel] == level)
            lastLevel_ = level;
        trip.samples.push_back(sample);
    }
    return trip;
}

// The logger's own no-data markers, one value at a time.
void LoggerGenerator::WriteMarkers(LoggerSample& sample)
{
    struct Marker {
        LoggerValue value;
        double text;
    };
    static constexpr Marker kMarkers[] = {
        {kStatusCount, 65535}, {kLineStatus, 65535}, {kTankLevel, 26214},
        {kEngineSpeed, 65535}, {kRoadSpeed, 40000},  {kFuelFlow, 40000},
    };
    const Marker& marker = kMarkers[static_cast<std::size_t>(Uniform(0, std::size(kMarkers)))];
    sample.values[marker.value] = marker.text;
}

std::vector<LoggerRecording> GenerateLoggerRecordings(const LoggerOptions& options)
{
    std::vector<LoggerRecording> all;
    LoggerGenerator generator(options);
    while (!generator.AtEnd()) {
        auto day = generator.NextDay();
        std::move(day.begin(), day.end(), std::back_inserter(all));
    }
    return all;
}
