#include "app/wiring/run_program.h"

#include "app/wiring/window_wiring.h"
#include "core/program_end.h"
#include "core/ui/busy_guard.h"
#include "core/ui/form_window.h"
#include "core/ui/pelmoravin_main.h"
#include "core/ui/program_font.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

// Every dialog waiting for an answer (a message box, the open-file dialog)
// returns to its caller, which then finds the program ending.
void CloseOpenDialogs()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

// As Esci: the settings written, every window closed. A running import,
// analysis or month scan is let finish first (an import stops writing at its
// next commit), since Esci would be refused meanwhile.
void EndAsEsciDoes()
{
    CloseOpenDialogs();
    RunWhenIdle([] {
        Form<PelmoravinMain>().Unload();
        QCoreApplication::quit();
    });
}

} // namespace

int RunProgram(QApplication& app, const std::function<void()>& afterStart)
{
    UseProgramFont();
    WireWindows();
    InstallEndSignals(EndAsEsciDoes);
    Form<PelmoravinMain>().Show();
    if (afterStart)
        QTimer::singleShot(0, afterStart);
    const int result = app.exec();
    FormWindow::DestroyAll();
    return result;
}
