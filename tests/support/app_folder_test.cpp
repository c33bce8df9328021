#include "app_folder_test.h"

#include "core/app_folder.h"
#include "core/ui/form_window.h"
#include "core/settings.h"
#include "tools/appcopy/app_folder_copy.h"

#include <QDir>

void AppFolderTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), dir_.path()));
    SetApplicationFolder(dir_.path());
    Funzioni::InitDefaults();
    Funzioni::Lingua = 0;
    Funzioni::CodiceLingua = QStringLiteral("IT");
    Funzioni::LivelloAllertVelocita = 0;
    Funzioni::TipoReport = 0;
    SetMessageHook([this](const MessageRequest& request) {
        messages.push_back(request);
        if (answers.empty())
            return DefaultAnswer(request.buttons);
        const MsgResult answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

void AppFolderTest::TearDown()
{
    FormWindow::DestroyAll();
    SetMessageHook(nullptr);
    SetApplicationFolder({});
}

QStringList AppFolderTest::MessageTexts() const
{
    QStringList texts;
    for (const MessageRequest& m : messages)
        texts.append(m.text);
    return texts;
}

QString AppFolderTest::ShotFolder()
{
    const QString folder = qEnvironmentVariable("PELMO_SHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}
