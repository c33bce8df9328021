/*
 * Keeps a growing list of text lines and paints them over its parent widget, resized with the
 * parent and kept beneath the parent's controls.
 */
#include "window_prints.h"

#include <QEvent>
#include <QPainter>

WindowPrints::WindowPrints(QWidget* surface) : QWidget(surface)
{
    setObjectName(QStringLiteral("WindowPrints"));
    // Clicks pass through to the controls, and lower() keeps the prints under the sibling widgets.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(surface->rect());
    lower();
    // The prints cover the whole surface as it grows.
    surface->installEventFilter(this);
}

void WindowPrints::Print(const QString& line)
{
    lines_.append(line);
    update();
}

bool WindowPrints::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parentWidget())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WindowPrints::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    // Line i has its baseline at i line heights plus the ascent: with height 16 and ascent 12, the
    // third line sits at 44.
    for (int i = 0; i < lines_.size(); ++i)
        painter.drawText(0, i * lineHeight + fontMetrics().ascent(), lines_[i]);
}
