#include "pelmoravin_main.h"

#include "core/app_folder.h"
#include "busy_guard.h"
#include "controls.h"
#include "core/conversions.h"
#include "core/ui/window_language.h"
#include "core/message_box.h"
#include "pelmoravin_option.h"
#include "core/settings.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

#include <map>

namespace {

std::map<PelmoravinMain::Launcher, std::function<void()>>& Launchers()
{
    static std::map<PelmoravinMain::Launcher, std::function<void()>> launchers;
    return launchers;
}

void Launch(PelmoravinMain::Launcher which)
{
    const auto found = Launchers().find(which);
    if (found != Launchers().end() && found->second)
        found->second();
}

constexpr int kMajorVersion = PELMO_VERSION_MAJOR;

} // namespace

void PelmoravinMain::SetLauncher(Launcher which, std::function<void()> open) { Launchers()[which] = std::move(open); }

QString PelmoravinMain::WebAddress() { return QStringLiteral("https://pelmoravin.example.org"); }

QString PelmoravinMain::Caption() { return QStringLiteral("Pelmoravin  ver 1.") + NumberText(kMajorVersion); }

QString PelmoravinMain::AboutText()
{
    return QStringLiteral("Pelmoravin versione 1.") + NumberText(kMajorVersion) + QStringLiteral("\r\n") + WebAddress();
}

void PelmoravinMain::CreateControls(QWidget* surface)
{
    SetBackground(surface, WinColor(kDarkGrey));
    SetDesignSize(3630, 6540);

    Cmd_scrivirec = AddPictureButton(surface, "Cmd_scrivirec", 120, 120, 1935, 615);
    Cmd_Anagrafica = AddPictureButton(surface, "Cmd_Anagrafica", 120, 780, 1935, 615);

    Frame1 = AddFrame(surface, "Frame1", TwipsRect(120, 2160, 2235, 2595), QStringLiteral("Analisi"));
    SetTag(Frame1, QStringLiteral("1003"));
    QFont frameFont(QStringLiteral("MS Sans Serif"));
    frameFont.setPointSizeF(9.75);
    frameFont.setBold(true);
    Frame1->setFont(frameFont);
    SetTextColour(Frame1, Qt::white);
    Cmd_Trips = AddPictureButton(Frame1, "Cmd_Trips", 120, 300, 1995, 675);
    Cmd_Statistics = AddPictureButton(Frame1, "Cmd_Statistics", 120, 1080, 1995, 675);

    // Over the lower part of the frame, drawn above it.
    Cmd_Grafici = AddPictureButton(surface, "Cmd_Grafici", 240, 4020, 1995, 615);
    Cmd_Grafici->raise();

    Picture2 = AddControl<QLabel>(surface, "Picture2", 120, 4920, 3375, 855);
    SetBackground(Picture2, Qt::white);
    Picture2->setPixmap(QPixmap(AppPath(QStringLiteral("images/logo_main.bmp"))));
    Picture2->setToolTip(WebAddress());

    Cmd_Esci = AddPictureButton(surface, "Cmd_Esci", 1560, 5880, 1935, 615);

    setTabOrder(Cmd_Grafici, Cmd_Esci);
    setTabOrder(Cmd_Esci, Cmd_scrivirec);
    setTabOrder(Cmd_scrivirec, Cmd_Anagrafica);
    setTabOrder(Cmd_Anagrafica, Cmd_Statistics);
    setTabOrder(Cmd_Statistics, Cmd_Trips);

    Mnu_opzioni = AddMenu(this, "Mnu_opzioni", QStringLiteral("Opzioni"));
    SetIndex(Mnu_opzioni, 1001);
    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("Mnu_about"));
    Mnu_About_Pelmoravin = about->addAction(QStringLiteral("About Pelmoravin"));
    Mnu_About_Pelmoravin->setObjectName(QStringLiteral("Mnu_About_Pelmoravin"));

    connect(Cmd_scrivirec, &QPushButton::clicked, this, [] { Launch(Launcher::Import); });
    connect(Cmd_Anagrafica, &QPushButton::clicked, this, [] { Launch(Launcher::Fleet); });
    connect(Cmd_Trips, &QPushButton::clicked, this, [] { Launch(Launcher::Trips); });
    connect(Cmd_Statistics, &QPushButton::clicked, this, [] { Launch(Launcher::Statistics); });
    connect(Cmd_Grafici, &QPushButton::clicked, this, [] { Launch(Launcher::Graph); });
    connect(Cmd_Esci, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Mnu_opzioni, &QAction::triggered, this, [this] { Mnu_opzioni_Click(); });
    connect(Mnu_About_Pelmoravin, &QAction::triggered, this, [this] { Mnu_About_Pelmoravin_Click(); });
}

void PelmoravinMain::Form_Load()
{
    Funzioni::InitDefaults();
    Funzioni::ReadSettingsFile();
    setWindowTitle(Caption());
    ApplyCurrentLanguage(this);
    LoadButtonFaces();
}

void PelmoravinMain::LoadButtonFaces()
{
    LoadButtonFace(Cmd_scrivirec, QStringLiteral("Import"));
    LoadButtonFace(Cmd_Anagrafica, QStringLiteral("Fleet"));
    LoadButtonFace(Cmd_Esci, QStringLiteral("Close"));
    LoadButtonFace(Cmd_Grafici, QStringLiteral("Graph"));
    LoadButtonFace(Cmd_Trips, QStringLiteral("Trips"));
    LoadButtonFace(Cmd_Statistics, QStringLiteral("Statistics"));
}

void PelmoravinMain::Mnu_opzioni_Click() { Form<PelmoravinOption>().Show(); }

void PelmoravinMain::Mnu_About_Pelmoravin_Click()
{
    ShowMessage(AboutText(), MsgIcon::Information, MsgButtons::Ok, QStringLiteral("About"));
}

bool PelmoravinMain::CanUnload() { return !RefuseWhileBusy(); }

void PelmoravinMain::Form_Unload()
{
    if (!Funzioni::WriteSettingsFile()) {
        ShowMessage(QStringLiteral("Impossibile scrivere il file delle impostazioni:\r\n") + Funzioni::SettingsFilePath(),
                    MsgIcon::Exclamation);
    }
    if (LoadedWindows().size() > 1)
        UnloadOtherForms();
}

void PelmoravinMain::UnloadOtherForms()
{
    for (FormWindow* window : LoadedWindows()) {
        if (window != this)
            window->Unload();
    }
}
