#pragma once

#include "core/date_time.h"

#include <QString>

// The file and folder names the program makes from a plate, and the one rule
// that decides whether a plate may name them at all.

// "AB123CD_2013-06-17_ 1": an import's archive folder in DATA.
QString ArchiveFolderName(const QString& plate, DateTime day, int number);
// "Report_AB123CD_2013-06-17 10-30-00.txt": a consumption report in REPORT.
QString ConsumptionReportFileName(const QString& plate, DateTime runTime);
// "Stampa_AB123CD_2013-06-17 10-30-00.pdf", or without the name part when it
// is empty; copy 2 and on add " (2)", " (3)", ... before the extension.
QString ReportPdfFileName(const QString& namePart, DateTime stamp, int copy);

// Why the plate cannot name the program's files, in words for the user: it
// holds a character no name may hold (see IsSafeNamePart), or one of the names
// made from it, at its longest, would not fit the name limit of the file
// system of its folder (archive folder, log database and its journal, import
// report, consumption report, printed PDF). Empty when the plate is usable.
QString PlateNameProblem(const QString& plate);
