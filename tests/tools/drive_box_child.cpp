// The import window's drive box, for a test that mounts volumes in a mount
// namespace of its own: prints the box's lines, one a line, as UTF-8.
// Usage: pelmo_drive_box_child <application folder>
#include "import/pelmoravin_import.h"

#include "core/app_folder.h"
#include "core/settings.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
    Funzioni::InitDefaults();
    Funzioni::ReadSettingsFile();

    PelmoravinImport& window = Form<PelmoravinImport>();
    window.Show();
    for (int i = 0; i < window.Drive1->count(); ++i)
        std::printf("%s\n", window.Drive1->itemText(i).toUtf8().constData());
    return 0;
}
