#include "controls.h"

#include <QMenuBar>
#include <QPalette>

QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

QColor WinColor(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void SetTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }
QString Tag(const QObject* control) { return control->property("Tag").toString(); }
void SetIndex(QObject* control, int index) { control->setProperty("Index", index); }
QVariant Index(const QObject* control) { return control->property("Index"); }

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QPushButton* AddPictureButton(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* button = AddControl<QPushButton>(parent, name, left, top, width, height);
    button->setIconSize(button->size());
    button->setFlat(true);
    return button;
}

QAction* AddMenu(QMainWindow* window, const char* name, const QString& caption)
{
    QAction* action = window->menuBar()->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
