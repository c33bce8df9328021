#pragma once

#include <QString>

#include <functional>

// Every message box of the program goes through ShowMessage, so that one hook
// can answer them (the tests do, without blocking) and check their texts.

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Retry };

// The answer of the box's default button, the one Enter presses: OK, or
// Riprova on a box that offers Riprova and Annulla.
MsgResult DefaultAnswer(MsgButtons buttons);

inline const QString kAppTitle = QStringLiteral("Pelmoravin");

struct MessageRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;
};

MsgResult ShowMessage(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                      const QString& title = kAppTitle);

// While a hook is set, it answers every box instead of the user.
using MessageHook = std::function<MsgResult(const MessageRequest&)>;
void SetMessageHook(MessageHook hook);
