#include "crt_screen.h"

#include "graph_pictures.h"

#include <QMouseEvent>
#include <QPainter>

CrtScreen::CrtScreen(QWidget* parent) : QWidget(parent), picture_(CrtPicture()), canvas_(picture_.copy())
{
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CrtScreen::Refresh()
{
    QPainter(&canvas_).drawImage(0, 0, picture_);
    update();
}

void CrtScreen::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas_, event->rect());
}

void CrtScreen::mousePressEvent(QMouseEvent* event) { emit MouseDown(event->button(), event->position().x()); }

void CrtScreen::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(event->buttons(), event->position().x()); }

void CrtScreen::mouseReleaseEvent(QMouseEvent* event) { emit MouseUp(event->button(), event->position().x()); }
