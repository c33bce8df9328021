#include "print_device.h"

#include "report_pdf_path.h"

#include "core/app_folder.h"
#include "core/date_time.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A laser printer's dots, so that line widths in dots look on a PDF as they
// would on paper.
constexpr int kPdfResolution = 600;

bool g_allowSystemPrinter = true;

} // namespace

std::unique_ptr<QPrinter> PdfDevice()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfResolution);
    return printer;
}

QString SetUpPdfOutput(QPrinter& printer, const QString& documentName)
{
    const QString folder = AppPath(QStringLiteral("REPORT"));
    QDir().mkpath(folder);
    const QString path = ReportPdfPath(folder, documentName, DateTime::Now());
    printer.setOutputFileName(path);
    return path;
}

void AllowSystemPrinter(bool allow) { g_allowSystemPrinter = allow; }

ReportPrinter& Printer()
{
    // Kept to the end of the process, past the application object's lifetime.
    static ReportPrinter* printer = nullptr;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (g_allowSystemPrinter && !info.isNull())
            printer = new ReportPrinter(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
        else
            printer = new ReportPrinter(QMarginsF());
    }
    return *printer;
}
