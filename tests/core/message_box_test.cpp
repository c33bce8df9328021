#include "core/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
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

TEST(MessageBoxTest, ABoxShowsItsTextAsPlainTextLineByLine)
{
    SetMessageHook(nullptr);
    const QString text = QStringLiteral("Cartella <b>LOGGER</b>\n<a href=\"file:///\">x</a>\nterza riga");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    int lines = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            shown = label->text();
            format = label->textFormat();
            lines = label->sizeHint().height() / label->fontMetrics().lineSpacing();
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(ShowMessage(text), MsgResult::Ok);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(lines, 3);
}

} // namespace
