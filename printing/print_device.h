#pragma once

#include "report_printer.h"

#include <QString>

#include <memory>

class QPrinter;

// The printer of the process, made on first use: the default system printer
// when one is installed and printers are allowed, otherwise a PDF file.
ReportPrinter& Printer();
// False sends every report to a PDF file even where a printer is installed
// (the tests do, before the first report).
void AllowSystemPrinter(bool allow);

// A PDF "printer" of 600 dots per inch.
std::unique_ptr<QPrinter> PdfDevice();
// Points a PDF printer at a new file in the application's "REPORT" folder,
// named after the document (see ReportPdfPath), making the folder when it is
// missing. Gives the file's path.
QString SetUpPdfOutput(QPrinter& printer, const QString& documentName);
