// The program as a user runs it, in an application folder of the test's, with
// a scripted start for the signal tests: the steps of the command line are
// done in turn from the event loop, each announced by "step <step>" on the
// standard output, and "ready" follows the last; "shown <title>: <text>"
// tells of each dialog as it shows.
// Steps: capacity=<litres> (the options window, the tank capacity typed in,
// the window left open), about (the About box, left waiting), open-file (the
// consumption window's open-file dialog, left waiting),
// import=<logger folder>,<plate> (the import window, the folder and plate
// chosen, the import button clicked).
// Usage: pelmo_program_child <application folder> [<step>]...
#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "app/wiring/run_program.h"
#include "import/file_system_lists.h"
#include "import/pelmoravin_import.h"
#include "printing/print_device.h"

#include "core/app_folder.h"
#include "core/ui/pelmoravin_main.h"
#include "core/ui/pelmoravin_option.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Tells of every dialog as it shows, with a message box's text.
struct DialogWatch : QObject {
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(object)) {
                const auto* text = dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                Say(QStringLiteral("shown ") + dialog->windowTitle() + QStringLiteral(": ") +
                    (text ? text->text().replace(QStringLiteral("\r\n"), QStringLiteral("|")) : QString()));
            }
        }
        return false;
    }
};

void TypeCapacity(const QString& litres)
{
    Form<PelmoravinMain>().Mnu_opzioni->trigger();
    QLineEdit* box = Form<PelmoravinOption>().Txt_Capacita;
    box->selectAll();
    QTest::keyClicks(box, litres);
}

void Import(const QString& folderAndPlate)
{
    const QStringList parts = folderAndPlate.split(u',');
    Form<PelmoravinMain>().Cmd_scrivirec->click();
    PelmoravinImport& window = Form<PelmoravinImport>();
    window.Dir->SetPath(parts.value(0));
    window.Cmb_Targa->setEditText(parts.value(1));
    QTest::mouseClick(window.Cmd_Import, Qt::LeftButton);
}

void RunStep(const QString& step)
{
    Say(QStringLiteral("step ") + step);
    const QString value = step.section(u'=', 1);
    if (step.startsWith(QStringLiteral("capacity=")))
        TypeCapacity(value);
    else if (step == QStringLiteral("about"))
        Form<PelmoravinMain>().Mnu_About_Pelmoravin->trigger();
    else if (step == QStringLiteral("open-file")) {
        Form<PelmoravinMain>().Cmd_Statistics->click();
        Form<PelmoraAnalisiConsumi>().Cmd_ApriDati->click();
    } else if (step.startsWith(QStringLiteral("import=")))
        Import(value);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetApplicationFolder(QString::fromLocal8Bit(argv[1]));
    AllowSystemPrinter(false);
    DialogWatch watch;
    app.installEventFilter(&watch);
    QStringList steps;
    for (int i = 2; i < argc; ++i)
        steps.append(QString::fromLocal8Bit(argv[i]));
    return RunProgram(app, [steps] {
        for (const QString& step : steps)
            RunStep(step);
        Say(QStringLiteral("ready"));
    });
}
