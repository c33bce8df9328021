#include "channel_frame.h"

#include "core/ui/controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Named(const char* prefix, const ChannelDesign& design)
{
    return QLatin1String(prefix) + QLatin1String(design.suffix);
}

template <class C>
C* Add(QWidget* parent, const QString& name, QRect geometry)
{
    auto* control = new C(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLineEdit* AddReadOnlyBox(QWidget* parent, const QString& name, QRect geometry, const QString& text)
{
    auto* box = Add<QLineEdit>(parent, name, geometry);
    box->setReadOnly(true);
    box->setText(text);
    return box;
}

QLabel* AddLabel(QWidget* parent, const QString& name, QRect geometry, const QString& text)
{
    auto* label = Add<QLabel>(parent, name, geometry);
    label->setText(text);
    SetTextColour(label, Qt::white);
    return label;
}

QPushButton* AddButton(QWidget* parent, const QString& name, QRect geometry, const QString& caption)
{
    auto* button = Add<QPushButton>(parent, name, geometry);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ChannelControls AddChannelFrame(QWidget* parent, const ChannelDesign& design, QPoint topLeft)
{
    ChannelControls c;
    c.frame = Add<QGroupBox>(parent, QLatin1String(design.frameName),
                             QRect(topLeft, QSize(kChannelFrameWidth, kChannelFrameHeight)));
    c.frame->setTitle(QString::fromUtf8(design.frameCaption));
    SetTextColour(c.frame, WinColor(design.colour));
    QWidget* f = c.frame;

    c.Txt_punt = AddReadOnlyBox(f, Named("Txt_punt_", design), QRect(8, 16, 64, 20), QStringLiteral("0"));
    QPalette readout = c.Txt_punt->palette();
    readout.setColor(QPalette::Base, WinColor(design.readoutBack));
    readout.setColor(QPalette::Text, WinColor(design.readoutText));
    c.Txt_punt->setPalette(readout);
    c.unit = AddLabel(f, QLatin1String(design.unitLabelName), QRect(76, 18, 40, 16),
                      QString::fromUtf8(design.unitLabelText));
    c.Chk = Add<QCheckBox>(f, Named("Chk_", design), QRect(118, 17, 82, 18));
    c.Chk->setText(QStringLiteral("Visualizza"));
    c.Chk->setChecked(design.shownAtLoad);
    SetTextColour(c.Chk, Qt::white);

    c.scalaLabel = AddLabel(f, Named("LblScala_", design), QRect(8, 40, 44, 16), QStringLiteral("Scala"));
    c.Cmdpiu_ScalaY = AddButton(f, Named("Cmdpiu_ScalaY_", design), QRect(54, 38, 22, 20), QStringLiteral("+"));
    c.Txt_ScalaY = AddReadOnlyBox(f, Named("Txt_ScalaY_", design), QRect(78, 38, 52, 20), QString());
    c.Txt_ScalaY->setMaxLength(kScaleBoxLength);
    c.Cmdmeno_ScalaY = AddButton(f, Named("Cmdmeno_ScalaY_", design), QRect(132, 38, 22, 20), QStringLiteral("-"));

    c.offsetLabel = AddLabel(f, Named("LblOffset_", design), QRect(8, 62, 44, 16), QStringLiteral("Offset"));
    c.Cmdpiu_OffsetY = AddButton(f, Named("Cmdpiu_OffsetY_", design), QRect(54, 60, 22, 20), QStringLiteral("+"));
    c.Txt_OffsetY = AddReadOnlyBox(f, Named("Txt_OffsetY_", design), QRect(78, 60, 52, 20), QString());
    c.Cmdmeno_OffsetY = AddButton(f, Named("Cmdmeno_OffsetY_", design), QRect(132, 60, 22, 20), QStringLiteral("-"));
    return c;
}
