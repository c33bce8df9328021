#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <vector>

// The words of a PDF page as pdftotext places them, in millimetres from the
// top-left corner of the sheet.
struct PdfWord {
    QString text;
    double left, top, right, bottom;
};

// pdftotext rounds its positions to hundredths of a point.
inline constexpr double kPdfTolerance = 0.05;

// Empty when the PDF cannot be read (or pdftotext is missing).
std::vector<PdfWord> ReadPdfWords(const QString& pdfPath);
// Whether pdftotext, pdftoppm and pdfinfo are on the PATH; the failure names
// the missing ones, so a machine without them fails rather than passing quietly.
testing::AssertionResult HavePdfTools();
// The words in reading order, joined by blanks.
QString PdfText(const std::vector<PdfWord>& words);
// The words whose top is that of the given word, left to right: its line,
// whatever order pdftotext reads the page in (which moves with the length of
// a line, such as the printing date's).
std::vector<PdfWord> LineOf(const std::vector<PdfWord>& words, const PdfWord& word);
// The first word with this text; a word with an empty text when there is none.
PdfWord FindWord(const std::vector<PdfWord>& words, const QString& text);
// The number of pages.
int PdfPageCount(const QString& pdfPath);
// The page drawn at the given resolution into a PNG file.
bool RenderPdfPage(const QString& pdfPath, const QString& pngPath, int dotsPerInch);
