#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MsgResult FromQtButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    default:
        return MsgResult::Cancel;
    }
}

} // namespace

MsgResult DefaultAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::RetryCancel ? MsgResult::Retry : MsgResult::Ok;
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

MsgResult ShowMessage(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    if (Hook())
        return Hook()({text, icon, buttons, title});

    QMessageBox box(ToQtIcon(icon), title, text, ToQtButtons(buttons), QApplication::activeWindow());
    if (buttons == MsgButtons::RetryCancel) {
        // Qt's own captions would be English.
        box.button(QMessageBox::Retry)->setText(QStringLiteral("Riprova"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        box.setDefaultButton(QMessageBox::Retry);
    }
    return FromQtButton(box.exec());
}
