/*
 * Prepares a benchmark run: an off-screen platform, a fresh log database copied from the template
 * and opened, and a copied application folder with default settings, Italian texts and a message
 * hook that prints each message and answers OK. UseCopyOfShippedFiles belongs before
 * OpenNewLogDatabase, whose template comes from the application folder.
 */
#include "bench_app.h"

#include "core/app_folder.h"
#include "core/store/log_table.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "tools/appcopy/app_folder_copy.h"

#include <QFile>

#include <cstdio>

void DrawWindowsOffScreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool OpenNewLogDatabase(const QString& path)
{
    // QFile::copy does not overwrite, so any earlier file goes first.
    QFile::remove(path);
    return QFile::copy(LogTemplatePath(0), path)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) && Funzioni::OpenLogTable(path);
}

bool UseCopyOfShippedFiles(const QString& folder)
{
    if (!CopyApplicationData(QStringLiteral(PELMO_SHIPPED_DIR), folder)) {
        std::fprintf(stderr, "cannot copy the shipped files into %s\n", qPrintable(folder));
        return false;
    }
    SetApplicationFolder(folder);
    Funzioni::InitDefaults();
    Funzioni::Lingua = 0;
    Funzioni::CodiceLingua = QStringLiteral("IT");
    SetMessageHook([](const MessageRequest& m) {
        std::printf("  message: %s\n", qPrintable(m.text));
        return MsgResult::Ok;
    });
    return true;
}
