/*
 * Replays recorded report pages, kept in millimetres, onto a QPainter in device dots. PlayPages
 * opens the painter on the printer, gives each page its own layout before it starts, and hands
 * every page's items to ReplayPage, which draws each kind of item in its place.
 */
#include "recorded_pages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <cmath>
#include <numbers>

namespace {

// At 600 dpi one millimetre is 600 / 25.4 ≈ 23.62 dots, so 10 mm comes to about 236 dots.
constexpr double kMillimetresPerInch = 25.4;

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
        // Style 6 and any unknown style are drawn solid.
        return Qt::SolidLine;
    }
}

QPen QtPen(const PagePen& pen)
{
    QPen qpen(pen.colour, pen.width, QtPenStyle(pen.style));
    // Miter joins give boxes square corners instead of rounded ones.
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

} // namespace

void ReplayPage(QPainter& painter, const RecordedPage& page, int dotsPerInch)
{
    const double dots = dotsPerInch / kMillimetresPerInch;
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
            // drawText takes the baseline, so adding the ascent puts the recorded point at the top
            // of the text, as Print records it.
            painter.drawText(at(text->topLeft) + QPointF(0, metrics.ascent()), text->text);
        } else if (const auto* line = std::get_if<PageLine>(&item)) {
            painter.setPen(QtPen(line->pen));
            painter.drawLine(at(line->from), at(line->to));
        } else if (const auto* box = std::get_if<PageBox>(&item)) {
            painter.setPen(QtPen(box->pen));
            const QRectF rect = QRectF(at(box->corner1), at(box->corner2)).normalized();
            // A box flat in one direction is drawn as the line it collapses to, so a rule recorded
            // as a zero-height box still shows.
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
            // Start 3π/2 and end π/2 give a span of -π, which becomes π, so the arc always runs
            // counterclockwise from start to end.
            if (span < 0)
                span += 2 * std::numbers::pi;
            const auto sixteenths = [](double radians) {
                // Qt takes sixteenths of a degree, so π/2 becomes 90 × 16 = 1440.
                return static_cast<int>(std::lround(radians * 180.0 / std::numbers::pi * 16.0));
            };
            painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), sixteenths(arc->start),
                            sixteenths(span));
        } else if (const auto* picture = std::get_if<PagePicture>(&item)) {
            const QRectF place(at(picture->place.topLeft()), at(picture->place.bottomRight()));
            // The whole pixmap is scaled to fill the recorded place.
            painter.drawPixmap(place, picture->picture, QRectF(picture->picture.rect()));
        }
    }
}

bool PlayPages(QPrinter& printer, const std::vector<RecordedPage>& pages)
{
    // Needs at least one page. The first layout has to be set before begin, because the device
    // starts its first page when the painter opens.
    printer.setPageLayout(pages.front().layout);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Setting the layout before newPage makes the new page take it.
            printer.setPageLayout(pages[i].layout);
            printer.newPage();
        }
        ReplayPage(painter, pages[i], printer.resolution());
    }
    // end fails when the device cannot finish the job, for example a PDF file that cannot be
    // written.
    return painter.end();
}
