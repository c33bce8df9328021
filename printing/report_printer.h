#pragma once

#include "recorded_pages.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

// The printer the reports are drawn on: the default system printer, or a PDF
// file in "REPORT" when none is installed. Positions are millimetres from the
// top-left corner of the printable area, X to the right, Y down.
//
// The settings live here and carry over from one job to the next. A job opens
// with the first output; its pages are kept as drawing items and reach the
// device at EndDoc, so an aborted job leaves nothing behind and a device that
// refuses the job is reported once, by EndDoc. A refused setting or a failed
// job throws PrintError.
class ReportPrinter {
public:
    // A system printer, with its own unprintable margins and resolution.
    explicit ReportPrinter(std::unique_ptr<QPrinter> printer);
    // A PDF "printer" (see PdfDevice) that cannot print within the given
    // margins (millimetres); the reports use none.
    explicit ReportPrinter(const QMarginsF& unprintableMargins);
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    // Names the spooled job and the PDF file of the next EndDoc.
    void SetDocumentName(const QString& name);

    // The size of the printable area, in millimetres.
    float ScaleWidth() const;
    float ScaleHeight() const;
    // The unprintable left and top margins in device dots, and the dots per inch.
    int PhysicalOffsetX() const;
    int PhysicalOffsetY() const;
    int LogPixelsX() const;
    int LogPixelsY() const;

    QString FontName() const { return font_.family(); }
    void SetFontName(const QString& name);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float points);
    bool FontBold() const { return font_.bold(); }
    void SetFontBold(bool on) { font_.setBold(on); }
    bool FontItalic() const { return font_.italic(); }
    void SetFontItalic(bool on) { font_.setItalic(on); }
    bool FontUnderline() const { return font_.underline(); }
    void SetFontUnderline(bool on) { font_.setUnderline(on); }
    // A colour value &H00BBGGRR.
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t colour);
    // Paper codes of the printer settings: 1 Letter, 5 Legal, 7 Executive,
    // 8 A3, 9 A4, 11 A5; 256 for any other paper.
    int16_t PaperSize() const;
    void SetPaperSize(int16_t code);
    int16_t Copies() const;
    void SetCopies(int16_t copies);
    // -1 draft to -4 high, or dots per inch.
    void SetPrintQuality(int16_t quality);
    // 1 monochrome, 2 colour.
    void SetColorMode(int16_t mode);
    // 1 portrait, 2 landscape.
    void SetOrientation(int16_t orientation);
    void SetDrawStyle(int16_t style);
    void SetDrawWidth(int16_t dots);

    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void SetCurrentX(float x) { currentX_ = x; }
    void SetCurrentY(float y) { currentY_ = y; }

    int16_t FontCount() const;
    QString Fonts(int16_t index) const;
    // The number of the page being drawn, from 1.
    int16_t Page() const;

    // The size of one line of text in the current font, in millimetres.
    float TextWidth(const QString& text) const;
    float TextHeight(const QString& text) const;

    // Prints with the text's top-left corner at the current position, which
    // then moves to the left edge, one text height lower.
    void Print(const QString& text);
    // A line, and the outline of a box between two opposite corners; the
    // current position ends on the second point.
    void Line(float x1, float y1, float x2, float y2);
    void Box(float x1, float y1, float x2, float y2);
    // A circular arc from one angle to the other, counterclockwise on the
    // sheet; the current position ends on the centre.
    void Arc(float centreX, float centreY, float radius, float start, float end);
    void PaintPicture(const QPixmap& picture, const QRectF& place);

    // Sends the job to the device.
    void EndDoc();
    // The PDF file the last EndDoc wrote, once; nothing after a job sent to a
    // printer. Telling the user is the caller's.
    std::optional<QString> TakeWrittenPdf();
    void NewPage();
    void KillDoc();

    // The items of the page being drawn (none outside a job).
    std::vector<PageItem> PageItems() const;

private:
    void Configure();
    QPageLayout CurrentLayout() const;
    QFont DeviceFont() const;
    PagePen Pen() const;
    RecordedPage& CurrentPage();
    void ResetJob();

    std::unique_ptr<QPrinter> printer_;
    bool pdf_ = false;
    QMarginsF pdfMargins_;
    QString documentName_;

    QFont font_;
    float fontSize_ = 10.0f;
    int32_t foreColor_ = 0;
    QPageSize pageSize_{QPageSize::A4};
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    int16_t drawStyle_ = 0;
    int16_t drawWidth_ = 1;
    float currentX_ = 0.0f;
    float currentY_ = 0.0f;

    std::vector<RecordedPage> pages_;
    std::optional<QString> writtenPdf_;
};
