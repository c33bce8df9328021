#pragma once

#include "core/date_time.h"

#include <QString>

#include <cstdint>

// Shown, by the window and in the report alike, for a figure with nothing to divide by.
inline const QString kNotComputable = QStringLiteral("Non calcolabile");

// What one trip, or the whole period, has added up so far. Seconds and sums
// are doubles; the highest speed and the over-speed count are held wide, so
// no period is long enough to overflow them.
struct RunningFigures {
    double engineOnSecs = 0;
    double movingSecs = 0;  // engine on and speed above 0
    double speedSum = 0;    // every record's speed, -1 included
    int64_t maxSpeed = 0;
    int64_t overSpeedCount = 0;
};

// Everything the captions of a period analysis are made of.
struct PeriodTotals {
    double tripCount = 0;
    double recordCount = 0;
    RunningFigures period;
    double fuelSum = 0;       // flows other than -1
    double fuelMovingSum = 0; // flows of moving records, -1 included
    double kmInit = 0;
    double kmFinal = 0;
    double litriInit = 0;
    double litriFinal = 0;
};

// Litres from a sum of per-second fuel flows.
inline double FlowLitres(double flowSum) { return flowSum * 0.05 / 3600; }

// Hours, minutes and seconds of a number of seconds, each as number text:
// 3725 gives "  1h :  2min :  5sec". Hours are not folded into days.
QString SecondiToTime(double seconds);
