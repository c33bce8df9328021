#include "app/wiring/window_wiring.h"

#include "core/pelmoravin_main.h"
#include "registry/pelmora_anagrafica.h"

void WireWindows()
{
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Fleet, [] { Form<PelmoraAnagrafica>().Show(); });
}
