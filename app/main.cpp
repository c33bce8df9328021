#include "app/wiring/window_wiring.h"
#include "core/form_window.h"
#include "core/program_font.h"
#include "core/pelmoravin_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    UseProgramFont();
    WireWindows();
    Form<PelmoravinMain>().Show();
    const int result = app.exec();
    FormWindow::DestroyAll();
    return result;
}
