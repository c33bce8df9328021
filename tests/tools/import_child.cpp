// The import window of the program in a process of its own, for the tests
// that kill an import or give it a mount namespace of its own.
// With a logger folder and a plate, it moves the logger files of the folder
// into a new archive folder of the vehicle and imports them, as the import
// button does; it prints "start" as it begins, every message, and "done" at
// the end. With --drives, it prints the lines of the drive box, one a line,
// as UTF-8.
// Usage: pelmo_import_child <application folder> <logger folder> <plate>
//        pelmo_import_child <application folder> --drives
#include "import/file_system_lists.h"
#include "import/pelmoravin_import.h"

#include "core/app_folder.h"
#include "core/message_box.h"
#include "core/settings.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>
#include <cstring>

namespace {

int PrintDrives(const PelmoravinImport& window)
{
    for (int i = 0; i < window.Drive1->count(); ++i)
        std::printf("%s\n", window.Drive1->itemText(i).toUtf8().constData());
    return 0;
}

int Import(PelmoravinImport& window, const char* loggerFolder, const char* plate)
{
    SetMessageHook([](const MessageRequest& request) {
        std::printf("%s\n", qPrintable(request.text));
        std::fflush(stdout);
        return MsgResult::Ok;
    });
    if (!window.Dir->SetPath(QByteArray(loggerFolder)))
        return 1;
    window.Cmb_Targa->setEditText(QString::fromLocal8Bit(plate));
    std::printf("start\n");
    std::fflush(stdout);
    window.Cmd_Import_Click();
    std::printf("done\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool drives = argc == 3 && std::strcmp(argv[2], "--drives") == 0;
    if (argc != 4 && !drives)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
    Funzioni::InitDefaults();
    Funzioni::ReadSettingsFile();

    PelmoravinImport& window = Form<PelmoravinImport>();
    window.Show();
    return drives ? PrintDrives(window) : Import(window, argv[2], argv[3]);
}
