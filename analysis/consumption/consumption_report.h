#pragma once

#include "period_figures.h"

#include "core/date_time.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The report file of a period analysis: a header line, one block per
// completed trip and a final block with the last trip's header and the
// totals. Each block ends with an empty line.

// "REPORT/Report_<plate>_<YYYY-MM-DD HH-MM-SS>.txt" in the application folder.
QString ReportFilePath(const QString& plate, DateTime runTime);

// "File Output Report <YYYY-MM-DD HH:MM:SS> Identificato da : <plate>"
QString ReportHeaderLine(DateTime clock, const QString& plate);

// The block of a completed trip (without its closing empty line), from the
// trip's figures at its last record.
QStringList TripBlockLines(double tripCount, DateTime tripStart, DateTime lastRecord, const RunningFigures& trip,
                           int64_t speedThreshold);

// The last trip's header and the totals of the period (without the closing
// empty line).
QStringList FinalBlockLines(double tripCount, DateTime tripStart, DateTime lastRecord, const RunningFigures& period,
                            int64_t speedThreshold);
