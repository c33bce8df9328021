#include "report_pdf_path.h"

#include "core/conversions.h"
#include "core/safe_names.h"

#include <QDir>
#include <QFileInfo>

QString ReportPdfPath(const QString& folder, const QString& documentName, DateTime stamp)
{
    QString base = QStringLiteral("Stampa_");
    if (!documentName.isEmpty() && IsSafeNamePart(documentName))
        base += documentName + u'_';
    base += FormatFileStamp(stamp);

    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(base + QStringLiteral(" (") + PlainNumberText(copy) + QStringLiteral(").pdf"));
    return path;
}
