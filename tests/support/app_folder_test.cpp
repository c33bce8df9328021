#include "app_folder_test.h"

#include "core/app_folder.h"
#include "core/form_window.h"
#include "core/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies the application folder's data (everything but executables).
void CopyAppFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + u'/' + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir())
            QDir().mkpath(target);
        else if (!info.isExecutable())
            QFile::copy(info.filePath(), target);
    }
}

} // namespace

void AppFolderTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    CopyAppFolder(QStringLiteral(PELMO_APP_DIR), dir_.path());
    SetApplicationFolder(dir_.path());
    Funzioni::InitDefaults();
    Funzioni::Lingua = 0;
    Funzioni::CodiceLingua = QStringLiteral("IT");
    Funzioni::LivelloAllertVelocita = 0;
    Funzioni::TipoReport = 0;
    SetMessageHook([this](const MessageRequest& request) {
        messages.push_back(request);
        if (answers.empty())
            return MsgResult::Ok;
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
