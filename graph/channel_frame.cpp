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

// The frame's step buttons leave the keyboard focus where it was.
QPushButton* AddStepButton(QWidget* parent, const QString& name, QRect geometry, const QString& caption)
{
    auto* button = AddButton(parent, name, geometry, caption);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ChannelControls AddChannelFrame(QWidget* parent, const ChannelDesign& design, QPoint topLeft)
{
    ChannelControls c;
    c.frame = AddFrame(parent, QLatin1String(design.frameName),
                       QRect(topLeft, QSize(kChannelFrameWidth, kChannelFrameHeight)),
                       QString::fromUtf8(design.frameCaption), WinColor(design.colour));
    QWidget* f = c.frame;

    c.Txt_punt = AddReadOnlyBox(f, Named("Txt_punt_", design), QRect(8, 16, 64, 20), QStringLiteral("0"));
    QPalette readout = c.Txt_punt->palette();
    readout.setColor(QPalette::Base, WinColor(design.readoutBack));
    readout.setColor(QPalette::Text, WinColor(design.readoutText));
    c.Txt_punt->setPalette(readout);
    c.unit = AddLabel(f, QLatin1String(design.unitLabelName), QRect(76, 18, 40, 16),
                      QString::fromUtf8(design.unitLabelText), Qt::white);
    c.Chk = AddControl<QCheckBox>(f, Named("Chk_", design), QRect(118, 17, 82, 18));
    c.Chk->setText(QStringLiteral("Visualizza"));
    c.Chk->setChecked(design.shownAtLoad);
    SetTextColour(c.Chk, Qt::white);

    c.scalaLabel = AddLabel(f, Named("LblScala_", design), QRect(8, 40, 44, 16), QStringLiteral("Scala"), Qt::white);
    c.Cmdpiu_ScalaY = AddStepButton(f, Named("Cmdpiu_ScalaY_", design), QRect(54, 38, 22, 20), QStringLiteral("+"));
    c.Txt_ScalaY = AddReadOnlyBox(f, Named("Txt_ScalaY_", design), QRect(78, 38, 52, 20), QString());
    c.Txt_ScalaY->setMaxLength(kScaleBoxLength);
    c.Cmdmeno_ScalaY = AddStepButton(f, Named("Cmdmeno_ScalaY_", design), QRect(132, 38, 22, 20), QStringLiteral("-"));

    c.offsetLabel = AddLabel(f, Named("LblOffset_", design), QRect(8, 62, 44, 16), QStringLiteral("Offset"), Qt::white);
    c.Cmdpiu_OffsetY = AddStepButton(f, Named("Cmdpiu_OffsetY_", design), QRect(54, 60, 22, 20), QStringLiteral("+"));
    c.Txt_OffsetY = AddReadOnlyBox(f, Named("Txt_OffsetY_", design), QRect(78, 60, 52, 20), QString());
    c.Cmdmeno_OffsetY =
        AddStepButton(f, Named("Cmdmeno_OffsetY_", design), QRect(132, 60, 22, 20), QStringLiteral("-"));
    return c;
}
