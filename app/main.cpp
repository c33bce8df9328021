/*
 * Sets the font, wires the windows, shows the main window, runs the event loop, then destroys the
 * form windows and returns its status.
 */
#include "app/wiring/window_wiring.h"
#include "core/ui/form_window.h"
#include "core/ui/program_font.h"
#include "core/ui/pelmoravin_main.h"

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
