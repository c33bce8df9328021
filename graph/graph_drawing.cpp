#include "graph_drawing.h"

#include "column_runs.h"
#include "graph_render.h"
#include "pen_trace.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QVector>

#include <vector>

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
    const int last = (kPlotColumns - 1) * scalaX;
    std::vector<QPoint> points;
    points.reserve(static_cast<size_t>(last) + 1);
    points.emplace_back(kPlotLeft, PlotY(pixels[0]));
    for (int i = 1; i <= last; ++i)
        points.emplace_back(PointX(i, scalaX), PlotY(pixels[i + 1]));
    // At zoom 10 a column carries ten points and every one of them a line:
    // the pen's pixels are worked out line by line and each column filled
    // once.
    const QPoint offset = painter.transform().map(QPoint(0, 0));
    const QSize image(painter.device()->width(), painter.device()->height());
    ColumnRuns runs(image);
    TracePolyline(points, offset, image, runs);
    runs.ForEach([&](int x, int top, int bottom) {
        painter.fillRect(QRect(QPoint(x, top) - offset, QPoint(x, bottom) - offset), colour);
    });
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
