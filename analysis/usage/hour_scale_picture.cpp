/*
 * Draws the hour scale on a grey image. It draws a bottom edge line, a line before hour 0, and 24
 * cells, each with its right edge and its hour number centred in it.
 */
#include "hour_scale_picture.h"

#include "core/conversions.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int kWidth = 601;
constexpr int kHeight = 21;
const QColor kFace(192, 192, 192);
const QColor kEdge(128, 128, 128);

} // namespace

QImage HourScalePicture(int firstHourLeft, int hourWidth)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(kEdge);
    painter.drawLine(0, kHeight - 1, kWidth - 1, kHeight - 1);
    // This line separates the blank cell over the day numbers from hour 0.
    painter.drawLine(firstHourLeft - 1, 0, firstHourLeft - 1, kHeight - 1);
    for (int hour = 0; hour < 24; ++hour) {
        // With firstHourLeft 41 and hourWidth 23, hour 1's cell spans x 64 to 86, and its edge
        // line is drawn at 86.
        const QRect cell(firstHourLeft + hour * hourWidth, 0, hourWidth, kHeight - 1);
        painter.setPen(kEdge);
        painter.drawLine(cell.right(), 0, cell.right(), cell.bottom());
        painter.setPen(Qt::black);
        // The text area is narrowed by one pixel, so the number centres left of the edge line.
        painter.drawText(cell.adjusted(0, 0, -1, 0), Qt::AlignCenter, PlainNumberText(hour));
    }
    return image;
}
