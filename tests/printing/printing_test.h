#pragma once

#include "support/app_folder_test.h"

#include "core/ui/form_window.h"
#include "core/ui/pelmoravin_main.h"

#include <QString>
#include <QStringList>

// Reports on a fresh application folder: they land as PDF files in its
// REPORT folder, and the box that tells the path is recorded.
class PrintingTest : public AppFolderTest {
protected:
    // The PDF files in REPORT, by name.
    QStringList ReportPdfs() const;
    // The one PDF in REPORT; empty, with a test failure, when there is not
    // exactly one.
    QString OnlyReportPdf() const;
    // The path that the last "saved" box told.
    QString ToldPdfPath() const;
    // Keeps a picture of the page, named png, in the shot folder if there is one.
    static void SaveShot(const QString& pdf, const QString& png);
};
