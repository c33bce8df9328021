#include "report_pdf_path.h"

#include "core/store/plate_names.h"

#include <QDir>
#include <QFileInfo>

QString ReportPdfPath(const QString& folder, const QString& documentName, DateTime stamp)
{
    // A print takes the plate box as it stands, typed text included, which
    // no plate check has seen: a plate the rule refuses would lose the page,
    // so it is left out of the name instead.
    const QString namePart = PlateNameProblem(documentName).isEmpty() ? documentName : QString();
    const QDir dir(folder);
    QString path;
    for (int copy = 1; path.isEmpty() || QFileInfo::exists(path); ++copy)
        path = dir.filePath(ReportPdfFileName(namePart, stamp, copy));
    return path;
}
