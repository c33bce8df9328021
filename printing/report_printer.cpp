#include "report_printer.h"

#include "print_error.h"
#include "report_pdf_path.h"

#include "core/app_folder.h"
#include "core/ui/controls.h"
#include "core/date_time.h"
#include "core/message_box.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <numbers>

namespace {

using namespace PrintErrorNumber;

constexpr double kMillimetresPerInch = 25.4;
// A laser printer's dots, so that line widths in dots look on a PDF as they
// would on paper.
constexpr int kPdfResolution = 600;
constexpr int16_t kOtherPaper = 256;

struct PaperCode {
    int16_t code;
    QPageSize::PageSizeId id;
};
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
    {8, QPageSize::A3},     {9, QPageSize::A4},    {11, QPageSize::A5},
};

bool g_allowSystemPrinter = true;

Qt::PenStyle QtPenStyle(int16_t style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QPen QtPen(const PagePen& pen)
{
    QPen qpen(pen.colour, pen.width, QtPenStyle(pen.style));
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

} // namespace

ReportPrinter::ReportPrinter(const QPrinterInfo& printer)
{
    printer_ = std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
    Configure();
}

ReportPrinter::ReportPrinter(const QMarginsF& unprintableMargins) : pdf_(true), pdfMargins_(unprintableMargins)
{
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(kPdfResolution);
    Configure();
}

ReportPrinter::~ReportPrinter() = default;

void ReportPrinter::Configure()
{
    // The origin of every drawing is the corner of the printable area.
    printer_->setFullPage(false);
    font_ = QFont(QStringLiteral("Arial"));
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
    layout.setMargins(layout.minimumMargins());
    return layout;
}

float ReportPrinter::ScaleWidth() const
{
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
    if (!(points > 0.0f))
        RaisePrintError(kInvalidPropertyValue);
    fontSize_ = points;
}

void ReportPrinter::SetForeColor(int32_t colour)
{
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

int16_t ReportPrinter::Page() const { return pages_.empty() ? 1 : static_cast<int16_t>(pages_.size()); }

QFont ReportPrinter::DeviceFont() const
{
    QFont font = font_;
    font.setPointSizeF(fontSize_);
    return font;
}

float ReportPrinter::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics(DeviceFont(), printer_.get());
    return static_cast<float>(metrics.horizontalAdvance(text) * kMillimetresPerInch / LogPixelsX());
}

float ReportPrinter::TextHeight(const QString&) const
{
    const QFontMetricsF metrics(DeviceFont(), printer_.get());
    return static_cast<float>(metrics.height() * kMillimetresPerInch / LogPixelsY());
}

PagePen ReportPrinter::Pen() const { return PagePen{WinColor(static_cast<quint32>(foreColor_)), drawStyle_, drawWidth_}; }

ReportPrinter::RecordedPage& ReportPrinter::CurrentPage()
{
    if (pages_.empty())
        pages_.push_back(RecordedPage{CurrentLayout(), {}});
    return pages_.back();
}

void ReportPrinter::Print(const QString& text)
{
    CurrentPage().items.push_back(
        PageText{{currentX_, currentY_}, text, DeviceFont(), WinColor(static_cast<quint32>(foreColor_))});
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
    return pages_.empty() ? std::vector<PageItem>{} : pages_.back().items;
}

void ReportPrinter::NewPage()
{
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

void ReportPrinter::KillDoc() { ResetJob(); }

void ReportPrinter::EndDoc()
{
    if (pages_.empty())
        return;
    const std::vector<RecordedPage> pages = std::move(pages_);
    ResetJob();

    QString path;
    if (pdf_) {
        const QString folder = AppPath(QStringLiteral("REPORT"));
        QDir().mkpath(folder);
        path = ReportPdfPath(folder, documentName_, DateTime::Now());
        printer_->setOutputFileName(path);
    }
    printer_->setDocName(documentName_.isEmpty() ? QStringLiteral("Pelmoravin")
                                                 : QStringLiteral("Pelmoravin - ") + documentName_);
    printer_->setPageLayout(pages.front().layout);

    // The device refusing the job, or the PDF file that cannot be written.
    const auto jobFailed = [&] {
        if (pdf_) {
            QFile::remove(path);
            return PrintError{kFileAccess, QStringLiteral("Impossibile scrivere il file della stampa:\r\n") + path};
        }
        return PrintError{kPrinterError, QStringLiteral("La stampante ") + printer_->printerName() +
                                             QStringLiteral(" non ha accettato la stampa.")};
    };
    QPainter painter;
    if (!painter.begin(printer_.get()))
        throw jobFailed();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            printer_->setPageLayout(pages[i].layout);
            printer_->newPage();
        }
        Replay(painter, pages[i]);
    }
    if (!painter.end())
        throw jobFailed();
    if (pdf_) {
        ShowMessage(QStringLiteral("Nessuna stampante installata: la stampa è stata salvata nel file\r\n") + path,
                    MsgIcon::Information);
    }
}

void ReportPrinter::Replay(QPainter& painter, const RecordedPage& page) const
{
    const double dots = LogPixelsX() / kMillimetresPerInch;
    const auto at = [dots](QPointF mm) { return mm * dots; };
    const QRectF printable = page.layout.paintRect(QPageLayout::Millimeter);
    // What lies outside the printable area, the printer cannot print.
    painter.setClipRect(QRectF(0, 0, printable.width() * dots, printable.height() * dots));
    painter.setBrush(Qt::NoBrush);

    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<PageText>(&item)) {
            painter.setFont(text->font);
            painter.setPen(text->colour);
            const QFontMetricsF metrics(text->font, painter.device());
            painter.drawText(at(text->topLeft) + QPointF(0, metrics.ascent()), text->text);
        } else if (const auto* line = std::get_if<PageLine>(&item)) {
            painter.setPen(QtPen(line->pen));
            painter.drawLine(at(line->from), at(line->to));
        } else if (const auto* box = std::get_if<PageBox>(&item)) {
            painter.setPen(QtPen(box->pen));
            const QRectF rect = QRectF(at(box->corner1), at(box->corner2)).normalized();
            if (rect.width() == 0 || rect.height() == 0)
                painter.drawLine(at(box->corner1), at(box->corner2));
            else
                painter.drawRect(rect);
        } else if (const auto* arc = std::get_if<PageArc>(&item)) {
            if (arc->radius <= 0)
                continue;
            painter.setPen(QtPen(arc->pen));
            const double r = arc->radius * dots;
            const QPointF centre = at(arc->centre);
            double span = arc->end - arc->start;
            if (span < 0)
                span += 2 * std::numbers::pi;
            const auto sixteenths = [](double radians) {
                return static_cast<int>(std::lround(radians * 180.0 / std::numbers::pi * 16.0));
            };
            painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), sixteenths(arc->start),
                            sixteenths(span));
        } else if (const auto* picture = std::get_if<PagePicture>(&item)) {
            const QRectF place(at(picture->place.topLeft()), at(picture->place.bottomRight()));
            painter.drawPixmap(place, picture->picture, QRectF(picture->picture.rect()));
        }
    }
}

void AllowSystemPrinter(bool allow) { g_allowSystemPrinter = allow; }

ReportPrinter& Printer()
{
    // Kept to the end of the process, past the application object's lifetime.
    static ReportPrinter* printer = nullptr;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (g_allowSystemPrinter && !info.isNull())
            printer = new ReportPrinter(info);
        else
            printer = new ReportPrinter(QMarginsF());
    }
    return *printer;
}
