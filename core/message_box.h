#pragma once

#include <QString>

#include <functional>

// Every message box of the program goes through ShowMessage, so that one hook
// can answer them (the tests do, without blocking) and check their texts.
// Once the program is ending on a signal (ProgramEnding), no box is shown:
// its text goes to the standard error and it is answered as by a user who has
// left, with OK or Annulla (UserGoneAnswer); a box open when the signal came
// gets the same answer.

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Retry };

// The answer of the box's default button, the one Enter presses: OK, or
// Riprova on a box that offers Riprova and Annulla.
MsgResult DefaultAnswer(MsgButtons buttons);
// The answer of a user who has left: OK where it is the only button, else
// Annulla, so that nothing is tried again.
MsgResult UserGoneAnswer(MsgButtons buttons);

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
