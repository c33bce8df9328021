#pragma once

#include "core/date_time.h"

#include <QString>

// Where a report goes when there is no printer: a PDF file in the folder,
// named "Stampa_<name>_<YYYY-MM-DD HH-MM-SS>.pdf" after the report's vehicle,
// or "Stampa_<YYYY-MM-DD HH-MM-SS>.pdf" when the name is empty or a plate the
// plate rule (PlateNameProblem) refuses. A name already taken gets " (2)", " (3)", ... before
// the extension, so a second print within the same second keeps the first.
QString ReportPdfPath(const QString& folder, const QString& documentName, DateTime stamp);
