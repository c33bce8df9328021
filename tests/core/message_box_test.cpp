#include "core/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QStringList buttons;
    QString defaultButton;
};

// Shows a real box with Riprova and Annulla, notes what it offers and
// answers it with a key press.
MsgResult AnswerWithKey(Qt::Key key, SeenBox& seen)
{
    QTimer::singleShot(0, [key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        seen.buttons.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, key);
    });
    return ShowMessage(QStringLiteral("Il database è in uso da un altro programma."), MsgIcon::Exclamation,
                       MsgButtons::RetryCancel);
}

TEST(MessageBoxTest, ABoxAskingToRetryOffersRiprovaAsTheDefaultAndAnnulla)
{
    SetMessageHook(nullptr);
    SeenBox seen;
    EXPECT_EQ(AnswerWithKey(Qt::Key_Return, seen), MsgResult::Retry);
    EXPECT_EQ(seen.buttons, QStringList({"Annulla", "Riprova"}));
    EXPECT_EQ(seen.defaultButton, "Riprova");
    EXPECT_EQ(AnswerWithKey(Qt::Key_Escape, seen), MsgResult::Cancel);

    EXPECT_EQ(DefaultAnswer(MsgButtons::RetryCancel), MsgResult::Retry);
    EXPECT_EQ(DefaultAnswer(MsgButtons::OkCancel), MsgResult::Ok);
    EXPECT_EQ(DefaultAnswer(MsgButtons::Ok), MsgResult::Ok);
}

} // namespace
