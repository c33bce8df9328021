// An import for the kill test: the import window of the program moves the
// logger files of a folder into a new archive folder of the vehicle and
// imports them, as the import button does; it prints "start" as it begins,
// every message, and "done" at the end. Usage: pelmo_import_child <application folder> <logger folder> <plate>
#include "import/file_system_lists.h"
#include "import/pelmoravin_import.h"

#include "core/app_folder.h"
#include "core/message_box.h"
#include "core/settings.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
    Funzioni::InitDefaults();
    Funzioni::ReadSettingsFile();
    SetMessageHook([](const MessageRequest& request) {
        std::printf("%s\n", qPrintable(request.text));
        std::fflush(stdout);
        return MsgResult::Ok;
    });

    PelmoravinImport& window = Form<PelmoravinImport>();
    window.Show();
    if (!window.Dir->SetPath(QByteArray(argv[2])))
        return 1;
    window.Cmb_Targa->setEditText(QString::fromLocal8Bit(argv[3]));
    std::printf("start\n");
    std::fflush(stdout);
    window.Cmd_Import_Click();
    std::printf("done\n");
    return 0;
}
