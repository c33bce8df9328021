/*
 * Keeps the report settings and records every drawing call as items of RecordedPage, in
 * millimetres, until EndDoc plays them on the QPrinter through PlayPages. With a system printer,
 * paper and orientation are set on the device, which gives the layout and its minimum margins.
 * With a PDF device they live only in pageSize_ and orientation_, with the margins given at
 * construction. Each setter checks its value and throws PrintError through RaisePrintError when it
 * refuses one. The first output opens a job, and EndDoc or KillDoc clears it while keeping the
 * settings.
 */
#include "report_printer.h"

#include "print_device.h"
#include "print_error.h"

#include "core/ui/controls.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPrinter>

#include <cmath>
#include <utility>

namespace {

using namespace PrintErrorNumber;

constexpr double kMillimetresPerInch = 25.4;
// PaperSize reports this for any paper missing from kPaperCodes. SetPaperSize refuses it.
constexpr int16_t kOtherPaper = 256;

struct PaperCode {
    int16_t code;
    QPageSize::PageSizeId id;
};
// Used in both directions: a code to a Qt paper id, and the current paper back to its code.
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
    {8, QPageSize::A3},     {9, QPageSize::A4},    {11, QPageSize::A5},
};

} // namespace

ReportPrinter::ReportPrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) { Configure(); }

ReportPrinter::ReportPrinter(const QMarginsF& unprintableMargins)
    : printer_(PdfDevice()), pdf_(true), pdfMargins_(unprintableMargins)
{
    Configure();
}

ReportPrinter::~ReportPrinter() = default;

void ReportPrinter::Configure()
{
    // The origin of every drawing is the corner of the printable area.
    printer_->setFullPage(false);
    font_ = QFont(QStringLiteral("Arial"));
    // Paper and orientation start as the device's own, so a fresh PDF device starts on its default
    // paper.
    pageSize_ = printer_->pageLayout().pageSize();
    orientation_ = printer_->pageLayout().orientation();
}

void ReportPrinter::SetDocumentName(const QString& name) { documentName_ = name; }

QPageLayout ReportPrinter::CurrentLayout() const
{
    if (pdf_)
        return QPageLayout(pageSize_, orientation_, pdfMargins_, QPageLayout::Millimeter);
    // The paper and orientation are set on the device, which knows its margins.
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    // The printable area is taken as large as the device allows.
    layout.setMargins(layout.minimumMargins());
    return layout;
}

float ReportPrinter::ScaleWidth() const
{
    // A4 portrait on the PDF device with no margins gives 210 × 297.
    return static_cast<float>(CurrentLayout().paintRect(QPageLayout::Millimeter).width());
}

float ReportPrinter::ScaleHeight() const
{
    return static_cast<float>(CurrentLayout().paintRect(QPageLayout::Millimeter).height());
}

// The layout's own pixel rectangle goes through whole points; the margins in
// millimetres give the dots exactly.
int ReportPrinter::PhysicalOffsetX() const
{
    // A left margin of 4.23 mm at 600 dpi gives 4.23 × 600 / 25.4 ≈ 99.9, rounded to 100 dots.
    return static_cast<int>(std::lround(CurrentLayout().margins(QPageLayout::Millimeter).left() * LogPixelsX() /
                                        kMillimetresPerInch));
}

int ReportPrinter::PhysicalOffsetY() const
{
    return static_cast<int>(std::lround(CurrentLayout().margins(QPageLayout::Millimeter).top() * LogPixelsY() /
                                        kMillimetresPerInch));
}
int ReportPrinter::LogPixelsX() const { return printer_->resolution(); }
int ReportPrinter::LogPixelsY() const { return printer_->resolution(); }

void ReportPrinter::SetFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        RaisePrintError(kInvalidPropertyValue);
    font_.setFamily(name);
}

void ReportPrinter::SetFontSize(float points)
{
    // Written as a negation so that NaN is refused as well as zero and negative sizes.
    if (!(points > 0.0f))
        RaisePrintError(kInvalidPropertyValue);
    fontSize_ = points;
}

void ReportPrinter::SetForeColor(int32_t colour)
{
    // Only 24-bit colours pass, so the top byte of &H00BBGGRR must be zero.
    if (colour < 0 || colour > 0xFFFFFF)
        RaisePrintError(kInvalidPropertyValue);
    foreColor_ = colour;
}

int16_t ReportPrinter::PaperSize() const
{
    for (const PaperCode& paper : kPaperCodes) {
        if (pageSize_.id() == paper.id)
            return paper.code;
    }
    return kOtherPaper;
}

void ReportPrinter::SetPaperSize(int16_t code)
{
    for (const PaperCode& paper : kPaperCodes) {
        if (paper.code != code)
            continue;
        const QPageSize size(paper.id);
        // A PDF job keeps the choice only in pageSize_. A printer must accept the size first, and
        // on refusal the stored size stays as it was.
        if (!pdf_ && !printer_->setPageSize(size))
            RaisePrintError(kInvalidPropertyValue);
        pageSize_ = size;
        return;
    }
    RaisePrintError(kInvalidPropertyValue);
}

int16_t ReportPrinter::Copies() const { return static_cast<int16_t>(printer_->copyCount()); }

void ReportPrinter::SetCopies(int16_t copies)
{
    if (copies < 1)
        RaisePrintError(kInvalidPropertyValue);
    printer_->setCopyCount(copies);
}

void ReportPrinter::SetPrintQuality(int16_t quality)
{
    // The device prints at its own resolution whatever the quality asked for.
    if (quality == 0 || quality < -4)
        RaisePrintError(kInvalidPropertyValue);
}

void ReportPrinter::SetColorMode(int16_t mode)
{
    if (mode != 1 && mode != 2)
        RaisePrintError(kInvalidPropertyValue);
    // Mode 1 maps to grayscale.
    printer_->setColorMode(mode == 1 ? QPrinter::GrayScale : QPrinter::Color);
}

void ReportPrinter::SetOrientation(int16_t orientation)
{
    if (orientation != 1 && orientation != 2)
        RaisePrintError(kInvalidPropertyValue);
    const auto wanted = orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
    if (!pdf_ && !printer_->setPageOrientation(wanted))
        RaisePrintError(kInvalidPropertyValue);
    orientation_ = wanted;
}

void ReportPrinter::SetDrawStyle(int16_t style)
{
    // The range of styles that PagePen knows.
    if (style < 0 || style > 6)
        RaisePrintError(kInvalidPropertyValue);
    drawStyle_ = style;
}

void ReportPrinter::SetDrawWidth(int16_t dots)
{
    if (dots < 1)
        RaisePrintError(kInvalidPropertyValue);
    drawWidth_ = dots;
}

int16_t ReportPrinter::FontCount() const { return static_cast<int16_t>(QFontDatabase::families().size()); }

QString ReportPrinter::Fonts(int16_t index) const
{
    const QStringList families = QFontDatabase::families();
    if (index < 0 || index >= families.size())
        RaisePrintError(kInvalidArgument);
    return families[index];
}

// Before any output the page is number 1, and each NewPage adds one.
int16_t ReportPrinter::Page() const { return pages_.empty() ? 1 : static_cast<int16_t>(pages_.size()); }

QFont ReportPrinter::DeviceFont() const
{
    QFont font = font_;
    // Recorded texts keep this font, so later font changes do not alter text already drawn.
    font.setPointSizeF(fontSize_);
    return font;
}

float ReportPrinter::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics(DeviceFont(), printer_.get());
    // The advance is in printer dots. At 600 dpi, 600 dots give 25.4 mm.
    return static_cast<float>(metrics.horizontalAdvance(text) * kMillimetresPerInch / LogPixelsX());
}

float ReportPrinter::TextHeight(const QString&) const
{
    const QFontMetricsF metrics(DeviceFont(), printer_.get());
    // One line's height whatever the text, which is how far Print moves down.
    return static_cast<float>(metrics.height() * kMillimetresPerInch / LogPixelsY());
}

// A snapshot of the line settings, so each recorded shape keeps the pen it was drawn with.
PagePen ReportPrinter::Pen() const { return PagePen{WinColor(static_cast<quint32>(foreColor_)), drawStyle_, drawWidth_}; }

RecordedPage& ReportPrinter::CurrentPage()
{
    // The first output opens the job with the layout in force. Layout changes after that reach
    // only pages that NewPage adds.
    if (pages_.empty())
        pages_.push_back(RecordedPage{CurrentLayout(), {}});
    return pages_.back();
}

void ReportPrinter::Print(const QString& text)
{
    CurrentPage().items.push_back(
        PageText{{currentX_, currentY_}, text, DeviceFont(), WinColor(static_cast<quint32>(foreColor_))});
    // Back to the left edge of the printable area, not to where the text started.
    currentX_ = 0.0f;
    currentY_ += TextHeight(text);
}

void ReportPrinter::Line(float x1, float y1, float x2, float y2)
{
    CurrentPage().items.push_back(PageLine{{x1, y1}, {x2, y2}, Pen()});
    currentX_ = x2;
    currentY_ = y2;
}

void ReportPrinter::Box(float x1, float y1, float x2, float y2)
{
    CurrentPage().items.push_back(PageBox{{x1, y1}, {x2, y2}, Pen()});
    currentX_ = x2;
    currentY_ = y2;
}

void ReportPrinter::Arc(float centreX, float centreY, float radius, float start, float end)
{
    CurrentPage().items.push_back(PageArc{{centreX, centreY}, radius, start, end, Pen()});
    currentX_ = centreX;
    currentY_ = centreY;
}

void ReportPrinter::PaintPicture(const QPixmap& picture, const QRectF& place)
{
    CurrentPage().items.push_back(PagePicture{place, picture});
}

std::vector<PageItem> ReportPrinter::PageItems() const
{
    // A copy of the items, empty outside a job.
    return pages_.empty() ? std::vector<PageItem>{} : pages_.back().items;
}

void ReportPrinter::NewPage()
{
    // On an empty job this records an empty first page, so NewPage before any output leaves two
    // pages.
    CurrentPage();
    pages_.push_back(RecordedPage{CurrentLayout(), {}});
    currentX_ = 0.0f;
    currentY_ = 0.0f;
}

void ReportPrinter::ResetJob()
{
    pages_.clear();
    currentX_ = 0.0f;
    currentY_ = 0.0f;
}

// Only the recorded pages go, and fonts, pens and paper stay for the next job.
void ReportPrinter::KillDoc() { ResetJob(); }

void ReportPrinter::EndDoc()
{
    // With no output nothing is sent, no PDF file is made and writtenPdf_ keeps its value.
    if (pages_.empty())
        return;
    const std::vector<RecordedPage> pages = std::move(pages_);
    // The job is cleared before sending, so even a failed send leaves the next job starting empty.
    ResetJob();

    QString path;
    if (pdf_)
        path = SetUpPdfOutput(*printer_, documentName_);
    printer_->setDocName(documentName_.isEmpty() ? QStringLiteral("Pelmoravin")
                                                 : QStringLiteral("Pelmoravin - ") + documentName_);
    if (!PlayPages(*printer_, pages)) {
        // The device refusing the job, or the PDF file that cannot be written.
        if (pdf_) {
            // A partly written file is removed before the failure is reported.
            QFile::remove(path);
            throw PrintError{kFileAccess, QStringLiteral("Impossibile scrivere il file della stampa:\r\n") + path};
        }
        throw PrintError{kPrinterError, QStringLiteral("La stampante ") + printer_->printerName() +
                                            QStringLiteral(" non ha accettato la stampa.")};
    }
    // Set only after a successful PDF job, replacing any path that was not taken.
    if (pdf_)
        writtenPdf_ = path;
}

// Hands the path over and clears it, so a second call gives nothing.
std::optional<QString> ReportPrinter::TakeWrittenPdf() { return std::exchange(writtenPdf_, std::nullopt); }
