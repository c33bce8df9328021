/*
 * Builds the text of the period report: its file path, its header line, one block of figures for
 * each completed trip and a final block that holds the last trip's header and the period totals.
 * Trip blocks and the final block take their figures from a RunningFigures and share the same
 * formatters, so a trip and the whole period are written the same way. Distance and mean speed are
 * both derived from speedSum: the distance divides it by 3600, and the mean speed divides it by
 * movingSecs.
 */
#include "consumption_report.h"

#include "core/app_folder.h"
#include "core/conversions.h"
#include "core/store/plate_names.h"

namespace {

// The trip's header line; a trip block has four blanks before "Al:", the
// final block one.
QString TripHeaderLine(double tripCount, DateTime tripStart, DateTime lastRecord, const QString& gap)
{
    // The gap sits between the start time and "Al:". Its width is the only difference between the
    // two kinds of block header.
    return QStringLiteral("Viaggio : ") + NumberText(tripCount) + QStringLiteral(" Dal : ") + DateTimeText(tripStart) +
           gap + QStringLiteral("Al: ") + DateTimeText(lastRecord);
}

// With a speedSum of 180000 the line reads "180 Km" before the divisor is applied; divided by 3600
// and rounded to 3 decimals it becomes "50 Km".
QString DistanceText(const RunningFigures& figures)
{
    return NumberText(RoundDecimals(figures.speedSum / 3600, 3)) + QStringLiteral(" Km");
}

// The divisor is the moving time, not the engine-on time, so time spent standing with the engine
// running does not lower the mean.
QString MeanSpeedLine(const RunningFigures& figures)
{
    const QString label = QStringLiteral("Velocità media calcolata: ");
    // With no moving seconds the division would be by zero, so the line shows the kNotComputable
    // text instead. For example, a speedSum of 180000 over 3600 moving seconds prints "50Km/h",
    // with no space before the unit.
    if (figures.movingSecs > 0)
        return label + NumberText(RoundDecimals(figures.speedSum / figures.movingSecs, 3)) + QStringLiteral("Km/h");
    return label + kNotComputable;
}

// Both the threshold and the count are printed, so the line reads, for example, "N° volte velocità
// >90 Km/h :3".
QString OverSpeedLine(const RunningFigures& figures, int64_t speedThreshold)
{
    return QStringLiteral("N° volte velocità >") + NumberText(speedThreshold) + QStringLiteral(" Km/h :") +
           NumberText(figures.overSpeedCount);
}

} // namespace

QString ReportFilePath(const QString& plate, DateTime runTime)
{
    // Only the relative name is built here; AppPath places it under the application folder.
    return AppPath(QStringLiteral("REPORT/") + ConsumptionReportFileName(plate, runTime));
}

QString ReportHeaderLine(DateTime clock, const QString& plate)
{
    return QStringLiteral("File Output Report ") + FormatIsoDateTime(clock) + QStringLiteral(" Identificato da : ") +
           plate;
}

// The trip header uses a four-space gap. The four figure labels are padded so their colons line
// up.
QStringList TripBlockLines(double tripCount, DateTime tripStart, DateTime lastRecord, const RunningFigures& trip,
                           int64_t speedThreshold)
{
    return {TripHeaderLine(tripCount, tripStart, lastRecord, QStringLiteral("    ")),
            QStringLiteral("Tempo Motore Acceso    : ") + SecondiToTime(trip.engineOnSecs),
            QStringLiteral("Tempo in marcia        : ") + SecondiToTime(trip.movingSecs),
            QStringLiteral("Km percorsi calcolati  : ") + DistanceText(trip),
            MeanSpeedLine(trip),
            QStringLiteral("Velocita Massima viaggio: ") + NumberText(trip.maxSpeed) + QStringLiteral(" Km/h"),
            OverSpeedLine(trip, speedThreshold)};
}

// The final block repeats the last trip's header with a one-space gap. An empty line and the
// "Report totale :" title follow, then the same figures taken from the whole period's totals.
QStringList FinalBlockLines(double tripCount, DateTime tripStart, DateTime lastRecord, const RunningFigures& period,
                            int64_t speedThreshold)
{
    return {TripHeaderLine(tripCount, tripStart, lastRecord, QStringLiteral(" ")),
            QString(),
            QStringLiteral("Report totale :"),
            QStringLiteral("Tempo Motore Acceso : ") + SecondiToTime(period.engineOnSecs),
            QStringLiteral("Tempo in marcia     : ") + SecondiToTime(period.movingSecs),
            QStringLiteral("Kilometri percorsi calcolati: ") + DistanceText(period),
            MeanSpeedLine(period),
            QStringLiteral("Velocita Massima periodo: ") + NumberText(period.maxSpeed) + QStringLiteral(" Km/h"),
            OverSpeedLine(period, speedThreshold)};
}
