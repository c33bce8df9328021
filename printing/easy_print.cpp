/*
 * Wraps a ReportPrinter in a page model measured from the sheet's physical corner: each position
 * passed in or read out is shifted by offsets computed once from the printer's unprintable
 * margins. Settings go straight to the printer, some narrowed to 16 bits first. Text, shape and
 * picture output run inside Guarded, which turns a PrintError or an out-of-memory failure into the
 * print-error box, so the caller carries on.
 */
#include "easy_print.h"

#include "print_error.h"
#include "report_printer.h"
#include "shape_outline.h"

#include "core/conversions.h"
#include "core/message_box.h"

#include <QObject>
#include <QPixmap>
#include <QVariant>

#include <limits>
#include <new>

namespace {

using namespace PrintErrorNumber;

// Pictures come from the screen, at 15 twips a pixel.
constexpr double kScreenPixelsPerInch = 96.0;
constexpr double kMillimetresPerInch = 25.4;

// Values outside -32768..32767 raise kOverflow before the printer is touched, so a setter given,
// say, 40000 sets nothing.
int16_t NarrowTo16(int32_t value)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        RaisePrintError(kOverflow);
    return static_cast<int16_t>(value);
}

// Pixels at 96 per inch become millimetres: a 96-pixel side is 25.4 mm, a 192-pixel one 50.8 mm.
float NaturalLength(int pixels) { return static_cast<float>(pixels * kMillimetresPerInch / kScreenPixelsPerInch); }

} // namespace

float PrinterOffset(int physicalOffset, int logPixels)
{
    // The result is negative: 100 dots at 600 dots per inch give about -4.23 mm, the printer
    // coordinate of the sheet's corner.
    return static_cast<float>(static_cast<double>(physicalOffset) * -kMillimetresPerInch / logPixels);
}

EasyPrint::EasyPrint(ReportPrinter& printer) : printer_(printer)
{
    // The offsets must exist before the cursor is placed; printer coordinate offsetX_ is
    // page-model 0, so the cursor starts at the sheet's corner.
    ComputePrinterOffsets();
    printer_.SetCurrentX(offsetX_);
    printer_.SetCurrentY(offsetY_);
}

template <class Output>
void EasyPrint::Guarded(Output&& output)
{
    // Only PrintError and std::bad_alloc are caught; any other exception leaves the output call.
    try {
        output();
    } catch (const PrintError& error) {
        ShowPrintError(error.number);
    } catch (const std::bad_alloc&) {
        ShowPrintError(kOutOfMemory);
    }
}

void EasyPrint::ComputePrinterOffsets()
{
    offsetX_ = PrinterOffset(printer_.PhysicalOffsetX(), printer_.LogPixelsX());
    offsetY_ = PrinterOffset(printer_.PhysicalOffsetY(), printer_.LogPixelsY());
}

// Zero is kept as zero; only a negative spacing becomes 1.
void EasyPrint::SetSpaziaturaLinea(float millimetres) { spaziaturaLinea_ = millimetres < 0 ? 1.0f : millimetres; }

void EasyPrint::SetFontSize(int16_t points) { printer_.SetFontSize(static_cast<float>(points)); }

int16_t EasyPrint::FontSize() const
{
    const std::optional<int16_t> size = RoundToInt16(printer_.FontSize());
    // A size that does not round into 16 bits raises kOverflow rather than giving a wrapped value.
    if (!size)
        RaisePrintError(kOverflow);
    return *size;
}

void EasyPrint::SetFontName(const QString& name)
{
    try {
        printer_.SetFontName(name);
    } catch (const PrintError&) {
        // The font stays as it was.
    }
}

QString EasyPrint::FontName() const { return printer_.FontName(); }
void EasyPrint::SetFontBold(bool on) { printer_.SetFontBold(on); }
bool EasyPrint::FontBold() const { return printer_.FontBold(); }
void EasyPrint::SetFontItalic(bool on) { printer_.SetFontItalic(on); }
bool EasyPrint::FontItalic() const { return printer_.FontItalic(); }
void EasyPrint::SetFontUnderline(bool on) { printer_.SetFontUnderline(on); }
bool EasyPrint::FontUnderline() const { return printer_.FontUnderline(); }

void EasyPrint::SetForeColor(int32_t colour)
{
    try {
        printer_.SetForeColor(colour);
    } catch (const PrintError&) {
        // Should black be refused too, that PrintError leaves this setter.
        printer_.SetForeColor(0);
    }
}

int32_t EasyPrint::ForeColor() const { return printer_.ForeColor(); }
void EasyPrint::SetPaperSize(int32_t code) { printer_.SetPaperSize(NarrowTo16(code)); }
int32_t EasyPrint::PaperSize() const { return printer_.PaperSize(); }
void EasyPrint::SetCopies(int16_t copies) { printer_.SetCopies(copies); }
int16_t EasyPrint::Copies() const { return printer_.Copies(); }
void EasyPrint::SetPrintQuality(int32_t quality) { printer_.SetPrintQuality(NarrowTo16(quality)); }
void EasyPrint::SetColorMode(int32_t mode) { printer_.SetColorMode(NarrowTo16(mode)); }
void EasyPrint::SetOrientation(int32_t orientation) { printer_.SetOrientation(NarrowTo16(orientation)); }
void EasyPrint::SetDrawStyle(int32_t style) { printer_.SetDrawStyle(NarrowTo16(style)); }
void EasyPrint::SetDrawWidth(int16_t dots) { printer_.SetDrawWidth(dots); }
// Subtracts the offset that SetCurrentX adds, so positions are read in the same page model they
// are set in.
float EasyPrint::CurrentX() const { return printer_.CurrentX() - offsetX_; }
void EasyPrint::SetCurrentX(float x) { printer_.SetCurrentX(offsetX_ + x); }
void EasyPrint::SetCurrentY(float y) { printer_.SetCurrentY(offsetY_ + y); }
float EasyPrint::CurrentY() const { return printer_.CurrentY() - offsetY_; }
int16_t EasyPrint::FontCount() const { return printer_.FontCount(); }
QString EasyPrint::Fonts(int16_t index) const { return printer_.Fonts(index); }
// The offsets are negative, so subtracting both adds the two margins: a printable 190 mm with
// offsets of -4.23 mm gives about 198.47 mm.
float EasyPrint::PageHeight() const { return printer_.ScaleHeight() - (offsetY_ + offsetY_); }
float EasyPrint::PageWidth() const { return printer_.ScaleWidth() - (offsetX_ + offsetX_); }
int16_t EasyPrint::Page() const { return printer_.Page(); }
float EasyPrint::TextWidth(const QString& text) const { return printer_.TextWidth(text); }
float EasyPrint::TextHeight(const QString& text) const { return printer_.TextHeight(text); }
void EasyPrint::EndDoc() { printer_.EndDoc(); }
void EasyPrint::NewPage() { printer_.NewPage(); }
void EasyPrint::KillDoc() { printer_.KillDoc(); }

void EasyPrint::PrintLeft(float X, float Y, QString& Text, float Indent, int16_t MaxWidth)
{
    PrintAligned(TextAlign::Left, X, Y, Text, Indent, MaxWidth);
}

void EasyPrint::PrintRight(float X, float Y, QString& Text, float Indent, int16_t MaxWidth)
{
    PrintAligned(TextAlign::Right, X, Y, Text, Indent, MaxWidth);
}

void EasyPrint::PrintCentre(float X, float Y, QString& Text, int16_t MaxWidth)
{
    PrintAligned(TextAlign::Centre, X, Y, Text, 0.0f, MaxWidth);
}

void EasyPrint::PrintAligned(TextAlign align, float x, float y, QString& text, float indent, int16_t maxWidth)
{
    Guarded([&] {
        const TextMeasure width = [this](const QString& line) { return printer_.TextWidth(line); };
        // A right-aligned text keeps its end in sight.
        const bool cutAtEnd = align != TextAlign::Right;
        // A text with one break yields two lines, i = 0 and 1; the loop runs breaks + 1 times.
        const int32_t breaks = CountLineBreaks(text);
        for (int32_t i = 0; i <= breaks; ++i) {
            QString line;
            if (breaks == 0) {
                // A one-line text is shortened in the caller's variable too.
                if (maxWidth > 0)
                    FitTextToWidth(text, maxWidth, cutAtEnd, width);
                line = text;
            } else {
                // Each line of a multi-line text is fitted in its own copy, so Text keeps every
                // line whole.
                line = GetTextLine(text, i);
                if (maxWidth > 0)
                    FitTextToWidth(line, maxWidth, cutAtEnd, width);
            }
            // LineLeftX and LineTopY receive the offsets and give printer coordinates; a negative
            // x or y skips its call and keeps the printer's current coordinate.
            if (x >= 0)
                printer_.SetCurrentX(LineLeftX(align, x, indent, i, width(line), offsetX_));
            if (y >= 0)
                printer_.SetCurrentY(LineTopY(y, i, printer_.TextHeight(line), spaziaturaLinea_, offsetY_));
            printer_.Print(line);
        }
    });
}

void EasyPrint::PrintShape(float X, float Y, float Width, float Height, float& Radius)
{
    Guarded([&] {
        // A zero or negative Radius draws the plain box, with its two corners shifted into printer
        // coordinates.
        if (Radius <= 0) {
            printer_.Box(X + offsetX_, Y + offsetY_, (X + Width) + offsetX_, (Y + Height) + offsetY_);
        } else {
            // Radius is passed by reference and may be shrunk here, and the caller then sees the
            // new value.
            ClampCornerRadius(Width, Height, Radius);
            // The rounded outline comes as a sequence of straight lines and arcs, each shifted by
            // the offsets.
            for (const ShapePiece& piece : RoundedBoxPieces(X, Y, Width, Height, Radius)) {
                if (const auto* line = std::get_if<ShapeLine>(&piece)) {
                    printer_.Line(line->x1 + offsetX_, line->y1 + offsetY_, line->x2 + offsetX_, line->y2 + offsetY_);
                } else {
                    const auto& arc = std::get<ShapeArc>(piece);
                    printer_.Arc(arc.centreX + offsetX_, arc.centreY + offsetY_, arc.radius, arc.start, arc.end);
                }
            }
        }
        // The cursor ends at the bottom-right corner: X 10, Y 20, Width 30, Height 40 leave it at
        // page-model (40, 60).
        printer_.SetCurrentX((X + Width) + offsetX_);
        printer_.SetCurrentY((Y + Height) + offsetY_);
    });
}

void EasyPrint::PrintPicture(float X, float Y, const QObject* Source, float Height, float Width)
{
    Guarded([&] {
        // Each check raises its own error number, which Guarded shows, and nothing is painted.
        if (!Source)
            RaisePrintError(kObjectNotSet);
        const QVariant property = Source->property("pixmap");
        if (!property.isValid())
            RaisePrintError(kNoSuchProperty);
        const QPixmap picture = property.value<QPixmap>();
        if (picture.isNull())
            RaisePrintError(kInvalidPicture);
        float width = NaturalLength(picture.width());
        float height = NaturalLength(picture.height());
        // A side falls back on its own only when the other is exactly 0; a negative Height with a
        // positive Width matches no branch, so both sides stay natural. A Width alone does not
        // scale the height: set 30 mm wide, a 192-pixel-high picture stays 50.8 mm high.
        if (Height > 0 && Width > 0) {
            width = Width;
            height = Height;
        } else if (Height == 0 && Width > 0) {
            width = Width;
        } else if (Height > 0 && Width == 0) {
            height = Height;
        }
        printer_.PaintPicture(picture, QRectF(X + offsetX_, Y + offsetY_, width, height));
    });
}

void EasyPrint::ShowPrintError(int16_t number)
{
    // The box is titled EasyPrint and offers only OK.
    ShowMessage(PrintErrorMessage(number), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("EasyPrint"));
}
