#include "controls.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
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

namespace {

// A valid colour becomes the colour of the control's caption.
template <class C>
C* WithCaptionColour(C* control, const QColor& colour)
{
    if (colour.isValid())
        SetTextColour(control, colour);
    return control;
}

} // namespace

QLabel* AddLabel(QWidget* parent, const QString& name, QRect geometry, const QString& text, const QColor& colour)
{
    auto* label = AddControl<QLabel>(parent, name, geometry);
    label->setText(text);
    return WithCaptionColour(label, colour);
}

QPushButton* AddButton(QWidget* parent, const QString& name, QRect geometry, const QString& caption)
{
    auto* button = AddControl<QPushButton>(parent, name, geometry);
    button->setText(caption);
    return button;
}

QLineEdit* AddTextBox(QWidget* parent, const QString& name, QRect geometry, const QString& text)
{
    auto* box = AddControl<QLineEdit>(parent, name, geometry);
    box->setText(text);
    return box;
}

QLineEdit* AddReadOnlyBox(QWidget* parent, const QString& name, QRect geometry, const QString& text)
{
    auto* box = AddTextBox(parent, name, geometry, text);
    box->setReadOnly(true);
    return box;
}

QProgressBar* AddProgressBar(QWidget* parent, const QString& name, QRect geometry)
{
    auto* bar = AddControl<QProgressBar>(parent, name, geometry);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QDateEdit* AddDatePicker(QWidget* parent, const QString& name, QRect geometry)
{
    auto* picker = AddControl<QDateEdit>(parent, name, geometry);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setDate(QDate::currentDate());
    return picker;
}

void SetPickerDate(QDateEdit* picker, DateTime date) { picker->setDate(QDate(date.Year(), date.Month(), date.Day())); }

QGroupBox* AddFrame(QWidget* parent, const QString& name, QRect geometry, const QString& caption, const QColor& colour)
{
    auto* frame = AddControl<QGroupBox>(parent, name, geometry);
    frame->setTitle(caption);
    return WithCaptionColour(frame, colour);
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
