#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

class QPainter;
class QPrinter;

// What a report page holds, in millimetres from the top-left corner of the
// printable area.
struct PagePen {
    QColor colour;
    int16_t style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid inside
    int16_t width = 1; // printer pixels
};
struct PageText {
    QPointF topLeft;
    QString text;
    QFont font;
    QColor colour;
};
struct PageLine {
    QPointF from, to;
    PagePen pen;
};
struct PageBox {
    QPointF corner1, corner2;
    PagePen pen;
};
struct PageArc {
    QPointF centre;
    double radius, start, end; // radians, counterclockwise on the sheet
    PagePen pen;
};
struct PagePicture {
    QRectF place;
    QPixmap picture;
};
using PageItem = std::variant<PageText, PageLine, PageBox, PageArc, PagePicture>;

// One page of a job as it was drawn, with the layout it was drawn on.
struct RecordedPage {
    QPageLayout layout;
    std::vector<PageItem> items;
};

// Draws a page on a painter open on a device of the given dots per inch.
void ReplayPage(QPainter& painter, const RecordedPage& page, int dotsPerInch);
// Sends the pages to the device, each with its own layout. False when the
// device refuses the job or cannot finish it.
bool PlayPages(QPrinter& printer, const std::vector<RecordedPage>& pages);
