/*
 * Helpers for tests that print: they list and pick the PDF files in the application folder's
 * REPORT folder, recover the saved path from the recorded message boxes, and keep a rendered
 * picture of a page when a shot folder is set.
 */
#include "printing_test.h"

#include "pdf_words.h"

#include <QDir>

QStringList PrintingTest::ReportPdfs() const
{
    return QDir(PathIn(QStringLiteral("REPORT"))).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString PrintingTest::OnlyReportPdf() const
{
    const QStringList pdfs = ReportPdfs();
    EXPECT_EQ(pdfs.size(), 1) << qPrintable(pdfs.join(u'|'));
    // With anything other than exactly one file, the result is empty, so a caller reads no words
    // rather than the wrong file's.
    return pdfs.size() == 1 ? QDir(PathIn(QStringLiteral("REPORT"))).filePath(pdfs.front()) : QString();
}

QString PrintingTest::ToldPdfPath() const
{
    for (auto m = messages.rbegin(); m != messages.rend(); ++m) {
        const QStringList lines = m->text.split(QStringLiteral("\r\n"));
        // A saved box has two CRLF-separated lines with the path last; the newest box is checked
        // first.
        if (lines.size() == 2 && lines.front().contains(QStringLiteral("salvata nel file")))
            return lines.back();
    }
    return {};
}

void PrintingTest::SaveShot(const QString& pdf, const QString& png)
{
    if (const QString shots = ShotFolder(); !shots.isEmpty())
        RenderPdfPage(pdf, shots + u'/' + png, 100);
}
