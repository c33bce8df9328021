#pragma once

#include "text_lines.h"

#include <QString>

#include <cstdint>

class QObject;
class ReportPrinter;

// The page model of the reports: millimetres from the physical top-left
// corner of the sheet over the printer, whose origin is the corner of its
// printable area. Font, colour, line and paper settings are the printer's own,
// read and written at each call. The output operations report their failures
// with the print-error box and return normally, so a report goes on; the
// settings and the job operations pass theirs on as PrintError.
class EasyPrint {
public:
    // The offsets come from the printer's unprintable margins of this moment.
    explicit EasyPrint(ReportPrinter& printer);

    // A negative spacing stores 1.
    void SetSpaziaturaLinea(float millimetres);
    float SpaziaturaLinea() const { return spaziaturaLinea_; }
    void SetFontSize(int16_t points);
    // The printer's size to the nearest point, a half to the even one.
    int16_t FontSize() const;
    // A name the printer refuses leaves the font as it was.
    void SetFontName(const QString& name);
    QString FontName() const;
    void SetFontBold(bool on);
    bool FontBold() const;
    void SetFontItalic(bool on);
    bool FontItalic() const;
    void SetFontUnderline(bool on);
    bool FontUnderline() const;
    // A colour value &H00BBGGRR; one the printer refuses sets black.
    void SetForeColor(int32_t colour);
    int32_t ForeColor() const;
    // The 32-bit values below must fit 16 bits, or nothing is set.
    void SetPaperSize(int32_t code);
    int32_t PaperSize() const;
    void SetCopies(int16_t copies);
    int16_t Copies() const;
    void SetPrintQuality(int32_t quality);
    void SetColorMode(int32_t mode);
    void SetOrientation(int32_t orientation);
    void SetDrawStyle(int32_t style);
    void SetDrawWidth(int16_t dots);
    float CurrentX() const;
    void SetCurrentX(float x);
    void SetCurrentY(float y);
    float CurrentY() const;
    int16_t FontCount() const;
    QString Fonts(int16_t index) const;
    // The sheet: the printable size plus the unprintable margin on both sides.
    float PageHeight() const;
    float PageWidth() const;
    int16_t Page() const;

    // Aligned text of one or more lines (separated by CR, CR LF). A negative
    // X or Y keeps the printer's current one. The indent moves the first line
    // towards the inside; a MaxWidth above 0 shortens each line to it, and a
    // one-line text shortened so is written back into Text.
    void PrintLeft(float X, float Y, QString& Text, float Indent, int16_t MaxWidth);
    void PrintRight(float X, float Y, QString& Text, float Indent, int16_t MaxWidth);
    void PrintCentre(float X, float Y, QString& Text, int16_t MaxWidth);
    // A box, or with a positive Radius a box with rounded corners; a radius
    // above half the shorter side is clamped and written back.
    void PrintShape(float X, float Y, float Width, float Height, float& Radius);
    // The "pixmap" of Source with its top-left corner at (X, Y): Width wide
    // and Height high where they are above 0, at its natural size otherwise.
    void PrintPicture(float X, float Y, const QObject* Source, float Height, float Width);

    float TextWidth(const QString& text) const;
    float TextHeight(const QString& text) const;
    void EndDoc();
    void NewPage();
    void KillDoc();

private:
    void PrintAligned(TextAlign align, float x, float y, QString& text, float indent, int16_t maxWidth);
    // Runs one output operation; a failure shows the print-error box, and
    // what was drawn before it stays on the page.
    template <class Output>
    void Guarded(Output&& output);
    void ShowPrintError(int16_t number);
    void ComputePrinterOffsets();

    ReportPrinter& printer_;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    float spaziaturaLinea_ = 0.0f;
};

// Minus an unprintable margin of physicalOffset dots at logPixels dots per
// inch, in millimetres.
float PrinterOffset(int physicalOffset, int logPixels);
