#include "graph_drawing.h"

#include "graph_render.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QVector>

namespace {

void UsePen(QPainter& painter, const QColor& colour)
{
    QPen pen(colour);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

void DrawCurve(QPainter& painter, const PixelTable& pixels, int scalaX, const QColor& colour)
{
    UsePen(painter, colour);
    const int last = (kPlotColumns - 1) * scalaX;
    QVector<QPoint> points;
    points.reserve(last + 1);
    points.append(QPoint(kPlotLeft, PlotY(pixels[0])));
    for (int i = 1; i <= last; ++i)
        points.append(QPoint(PointX(i, scalaX), PlotY(pixels[i + 1])));
    painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
}

void DrawRedMarks(QPainter& painter, const PixelTable& marks, int scalaX)
{
    UsePen(painter, kMarkColour);
    const int last = (kPlotColumns - 1) * scalaX;
    QVector<QPoint> points;
    points.append(QPoint(kPlotLeft, kBaselineY));
    for (int i = 1; i <= last; ++i) {
        if (marks[i] != -1)
            continue;
        const int x = PointX(i, scalaX);
        points.append(QPoint(x, kBaselineY));
        points.append(QPoint(x, 0));
        points.append(QPoint(x, kBaselineY));
    }
    if (points.size() > 1)
        painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
}

void DrawCursorLine(QPainter& painter, int x)
{
    UsePen(painter, kCursorColour);
    painter.drawLine(x, kBaselineY, x, 0);
}
