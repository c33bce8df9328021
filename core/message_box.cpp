#include "message_box.h"

#include "program_end.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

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

// A box nobody will see: its text is left for whoever reads what the
// program wrote as it ended (a terminal, a service's log).
MsgResult AnswerForGoneUser(const QString& text, MsgButtons buttons, const QString& title)
{
    const QString lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(lines));
    std::fflush(stderr);
    return UserGoneAnswer(buttons);
}

} // namespace

MsgResult DefaultAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::RetryCancel ? MsgResult::Retry : MsgResult::Ok;
}

MsgResult UserGoneAnswer(MsgButtons buttons) { return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel; }

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

MsgResult ShowMessage(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    if (ProgramEnding())
        return AnswerForGoneUser(text, buttons, title);
    if (Hook())
        return Hook()({text, icon, buttons, title});

    QMessageBox box(ToQtIcon(icon), title, text, ToQtButtons(buttons), QApplication::activeWindow());
    // Texts carry names from outside (folders, files, volume labels): left
    // automatic, "<b>LOGGER" would turn the whole box into markup, its line
    // breaks lost and a name able to show as a link.
    box.setTextFormat(Qt::PlainText);
    if (buttons == MsgButtons::RetryCancel) {
        // Qt's own captions would be English.
        box.button(QMessageBox::Retry)->setText(QStringLiteral("Riprova"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        box.setDefaultButton(QMessageBox::Retry);
    }
    const int button = box.exec();
    // Closed by the program's end rather than by the user.
    return ProgramEnding() ? AnswerForGoneUser(text, buttons, title) : FromQtButton(button);
}
