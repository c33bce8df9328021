#include "graph_pictures.h"

#include "core/ui/raised_face.h"

#include <QPainter>
#include <QPolygon>

namespace {

const int kGridColumns[] = {100, 190, 280, 370, 460, 550, 650, 729};
const int kGridRows[] = {0, 50, 100, 150, 200, 250, 300, 350};

} // namespace

QImage CrtPicture()
{
    QImage image(kCrtWidth, kCrtHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QColor(90, 90, 90));
    for (int x : kGridColumns)
        painter.drawLine(x, 0, x, 400);
    for (int y : kGridRows)
        painter.drawLine(9, y, kCrtWidth - 1, y);
    painter.setPen(Qt::white);
    painter.drawLine(9, 0, 9, 400);
    painter.drawLine(10, 0, 10, 400);
    painter.drawLine(9, 399, kCrtWidth - 1, 399);
    painter.drawLine(9, 400, kCrtWidth - 1, 400);
    return image;
}

QImage PlayPicture(QSize size)
{
    QImage image = RaisedButtonFace(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 150, 0));
    const int w = size.width(), h = size.height();
    painter.drawPolygon(QPolygon({QPoint(w * 3 / 8, h / 4), QPoint(w * 3 / 8, h * 3 / 4), QPoint(w * 3 / 4, h / 2)}));
    return image;
}

QImage StopPicture(QSize size)
{
    QImage image = RaisedButtonFace(size);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 0, 0));
    const int w = size.width(), h = size.height();
    painter.drawRect(w / 3, h / 3, w / 3, h / 3);
    return image;
}

QImage ClosePicture(QSize size)
{
    QImage image = RaisedButtonFace(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(190, 0, 0));
    pen.setWidth(3);
    painter.setPen(pen);
    const int w = size.width(), h = size.height();
    const int side = std::min(w, h) / 2;
    const QRect cross(w / 2 - side / 2, h / 2 - side / 2, side, side);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    return image;
}
