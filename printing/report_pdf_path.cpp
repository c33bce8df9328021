#include "report_pdf_path.h"

#include "core/conversions.h"
#include "core/safe_names.h"

#include <QDir>
#include <QFileInfo>

namespace {

// File systems take names of 255 bytes at most; a longer plate typed into a
// list would lose the whole report, so it is left out of the name instead.
constexpr qsizetype kLongestNamePart = 200;

} // namespace

QString ReportPdfPath(const QString& folder, const QString& documentName, DateTime stamp)
{
    QString base = QStringLiteral("Stampa_");
    if (!documentName.isEmpty() && IsSafeNamePart(documentName) &&
        documentName.toUtf8().size() <= kLongestNamePart)
        base += documentName + u'_';
    base += FormatFileStamp(stamp);

    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(base + QStringLiteral(" (") + PlainNumberText(copy) + QStringLiteral(").pdf"));
    return path;
}
