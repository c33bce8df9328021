#pragma once

#include "core/date_time.h"

#include <QAction>
#include <QColor>
#include <QMainWindow>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QVariant>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// Building windows from their designed layout: positions in twips (15 to a
// pixel), Windows colour values, and the Tag and Index each control carries
// for the language texts.

constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }
QRect TwipsRect(int left, int top, int width, int height);

// A Windows colour value &H00BBGGRR.
QColor WinColor(quint32 bgr);
inline constexpr quint32 kDarkGrey = 0x00404040;

void SetTag(QObject* control, const QString& tag);
QString Tag(const QObject* control);
// The control-array index of a control, or the Index of a menu.
void SetIndex(QObject* control, int index);
QVariant Index(const QObject* control);

void SetBackground(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);

// A control of the given type with its name, placed at a pixel rectangle.
template <class C>
C* AddControl(QWidget* parent, const QString& name, QRect geometry)
{
    auto* control = new C(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// A control of the given type with its name, placed at a twips position.
template <class C>
C* AddControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return AddControl<C>(parent, QString::fromLatin1(name), TwipsRect(left, top, width, height));
}

// The captioned controls every window builds. A valid colour is the colour
// of the caption; otherwise the control keeps the palette it inherits.
QLabel* AddLabel(QWidget* parent, const QString& name, QRect geometry, const QString& text,
                 const QColor& colour = QColor());
QPushButton* AddButton(QWidget* parent, const QString& name, QRect geometry, const QString& caption);
QLineEdit* AddTextBox(QWidget* parent, const QString& name, QRect geometry, const QString& text);
// A text box that shows a value the user cannot type over.
QLineEdit* AddReadOnlyBox(QWidget* parent, const QString& name, QRect geometry, const QString& text);
// Sets the whole date at once, so a 31st lands right whatever month the
// picker showed before.
void SetPickerDate(QDateEdit* picker, DateTime date);

// What a list shows while nothing is chosen from it.
inline const QString kNothingChosen = QStringLiteral("- - -");

// A progress bar from 0 to 100, at 0.
QProgressBar* AddProgressBar(QWidget* parent, const QString& name, QRect geometry);
// A date picker with a calendar pop-up, showing today.
QDateEdit* AddDatePicker(QWidget* parent, const QString& name, QRect geometry);
QGroupBox* AddFrame(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
                    const QColor& colour = QColor());

// A button that shows a picture (its face) instead of a caption.
QPushButton* AddPictureButton(QWidget* parent, const char* name, int left, int top, int width, int height);

// A top-level menu entry that acts when clicked.
QAction* AddMenu(QMainWindow* window, const char* name, const QString& caption);
