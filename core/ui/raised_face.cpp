#include "raised_face.h"

#include <QPainter>

QImage RaisedButtonFace(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    const int w = size.width() - 1;
    const int h = size.height() - 1;
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(QColor(223, 223, 223));
    painter.drawLine(1, 1, w - 2, 1);
    painter.drawLine(1, 1, 1, h - 2);
    painter.setPen(Qt::black);
    painter.drawLine(0, h, w, h);
    painter.drawLine(w, 0, w, h);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(1, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 1, w - 1, h - 1);
    return image;
}
