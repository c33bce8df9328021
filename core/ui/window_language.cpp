#include "window_language.h"

#include "controls.h"
#include "core/conversions.h"
#include "core/language.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <limits>

namespace {

bool IsTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Sets the caption of a control that has one; false for controls without.
bool SetCaption(QWidget* w, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
        return true;
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        frame->setTitle(text);
        return true;
    }
    return false;
}

// The numeric parse of a Tag taken as a whole number; 0 when it does not fit.
int32_t TagNumber(const QString& tag) { return RoundToInt32(ParseNumber(tag)).value_or(0); }

void ApplyToWidget(QWidget* w, const QString& langFile)
{
    const QString tag = Tag(w);
    if (qobject_cast<QLabel*>(w)) {
        const auto id = ParseTextId(tag);
        if (id && *id >= std::numeric_limits<int32_t>::min() && *id <= std::numeric_limits<int32_t>::max())
            static_cast<QLabel*>(w)->setText(GetLanguageText(static_cast<int32_t>(*id), langFile));
        return;
    }
    if (IsTextBox(w))
        return;
    const int32_t id = TagNumber(tag);
    if (id > 0)
        SetCaption(w, GetLanguageText(id, langFile));
    const QVariant index = Index(w);
    if (index.isValid()) {
        const int32_t tipId = TagNumber(tag + index.toString());
        if (tipId > 0)
            w->setToolTip(GetLanguageText(tipId, langFile));
    }
}

} // namespace

void ApplyLanguage(QWidget* frm, const QString& langFile)
{
    for (QWidget* w : frm->findChildren<QWidget*>())
        ApplyToWidget(w, langFile);
    for (QAction* menu : frm->findChildren<QAction*>()) {
        bool ok = false;
        const int index = Index(menu).toInt(&ok);
        if (ok && index > 1000)
            menu->setText(GetLanguageText(index, langFile));
    }
}

void ApplyCurrentLanguage(QWidget* frm)
{
    ProbeLanguageFiles(QStringLiteral("*.lan"));
    ApplyLanguage(frm, CurrentLanguageFile());
}

void LoadButtonFace(QAbstractButton* button, const QString& face)
{
    const QString path = ButtonBitmapPath(face);
    const QPixmap picture(path);
    button->setProperty("FacePath", path);
    if (picture.isNull()) {
        button->setIcon({});
        button->setText(face);
        return;
    }
    button->setText({});
    button->setIcon(picture);
    button->setIconSize(picture.size());
}
