#include "printing/report_pdf_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ReportPdfPath, NamedAfterTheVehicleAndTheTimeWithoutOverwriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const DateTime stamp = *DateTime::FromParts(2013, 5, 7, 9, 4, 3);
    const QString first = ReportPdfPath(dir.path(), "AB123CD", stamp);
    EXPECT_EQ(first, QDir(dir.path()).filePath("Stampa_AB123CD_2013-05-07 09-04-03.pdf"));

    // A second print within the same second keeps the first file.
    QFile(first).open(QIODevice::WriteOnly);
    EXPECT_EQ(ReportPdfPath(dir.path(), "AB123CD", stamp),
              QDir(dir.path()).filePath("Stampa_AB123CD_2013-05-07 09-04-03 (2).pdf"));

    // A plate that cannot be part of a file name, or is too long for one, is
    // left out of it.
    const QString tooLong(300, u'A');
    for (const QString& plate : {QString(), QStringLiteral("../AB"), QStringLiteral("A/B"), QStringLiteral("A:B"), tooLong})
        EXPECT_EQ(ReportPdfPath(dir.path(), plate, stamp), QDir(dir.path()).filePath("Stampa_2013-05-07 09-04-03.pdf"))
            << plate.toStdString();
}

} // namespace
