#pragma once

#include "easy_print.h"

#include "core/activity_map.h"
#include "core/date_time.h"

#include <QString>

#include <array>
#include <functional>

// The printed reports: one A4 page each, the common header and one body. A
// Print button makes three calls in this order: SetupReportPage,
// PrintReportHeader and a body, which ends the print job.
namespace Funzioni_Stampa {

// The one page model of every report, made on first use and kept for the
// rest of the process, so its settings carry over from report to report.
EasyPrint& StampaReport();

// Millimetres: the left margin and the width between the margins.
extern float MargineSinistro;
extern float LarghezzaUtile;

void SetupReportPage();
void PrintReportHeader();

// The texts of the consumption window as they stand when printed.
struct ConsumptionReportTexts {
    QString plate;
    QString startDate;
    QString endDate;
    // Engine on, moving, litres, litres moving, average consumption, average
    // speed, dashboard km at start and at end, dashboard km run.
    std::array<QString, 9> results;
};
void PrintConsumptionReport(const ConsumptionReportTexts& texts);

// The usage chart's month: the plate, month and year texts as its lists show
// them, and the quarter-hours with records.
void PrintUsageChart(const ActivityMap& ActivityCells, const QString& plate, const QString& month,
                     const QString& year);

// Where the usage report marks a quarter-hour with records, on the scale it
// prints: hour h from X 20 + 5 h, 5 mm an hour; day d's row from Y 60 + 6 d.
struct MarkPlace {
    float x, y, width, height;
};
MarkPlace UsageMarkPlace(int day, int hour, int quarter);

// The header's date line: "Stampato " and the date in the locale's language.
QString PrintedOnText(DateTime date, const QLocale& locale);

// Runs the calls of one report for a vehicle. A failure that the printer
// raises (a refused setting, a job the printer or the PDF file does not
// take) drops the job, so the next report starts on a clean page, and is
// told to the user.
void PrintReport(const QString& plate, const std::function<void()>& calls);

} // namespace Funzioni_Stampa
