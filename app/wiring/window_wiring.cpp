/*
 * Gives the main window one launcher per window it opens, each showing that window, and each plate
 * list kind a callable that loads its window and returns that window's plate combo; the lambdas
 * run only when used, so no window is made here.
 */
#include "app/wiring/window_wiring.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/usage/pelmora_analisi_utilizzo2.h"
#include "core/ui/pelmoravin_main.h"
#include "core/ui/plate_lists.h"
#include "graph/pelmora_graph.h"
#include "import/pelmoravin_import.h"
#include "registry/pelmora_anagrafica.h"

#include <QComboBox>

void WireWindows()
{
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Import, [] { Form<PelmoravinImport>().Show(); });
    RegisterPlateList(PlateList::Import, [] {
        Form<PelmoravinImport>().Load();
        return Form<PelmoravinImport>().Cmb_Targa;
    });
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Fleet, [] { Form<PelmoraAnagrafica>().Show(); });
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Trips, [] { Form<PelmoraAnalisiUtilizzo2>().Show(); });
    RegisterPlateList(PlateList::Usage, [] {
        // Loaded first: Cmb_Targa stays nullptr until CreateControls makes the window's controls.
        Form<PelmoraAnalisiUtilizzo2>().Load();
        return Form<PelmoraAnalisiUtilizzo2>().Cmb_Targa;
    });
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Statistics, [] { Form<PelmoraAnalisiConsumi>().Show(); });
    RegisterPlateList(PlateList::Consumption, [] {
        Form<PelmoraAnalisiConsumi>().Load();
        return Form<PelmoraAnalisiConsumi>().Cmb_Targa;
    });
    PelmoravinMain::SetLauncher(PelmoravinMain::Launcher::Graph, [] { Form<PelmoraGraph>().Show(); });
    RegisterPlateList(PlateList::Graph, [] {
        Form<PelmoraGraph>().Load();
        return Form<PelmoraGraph>().Cmb_Targa;
    });
}
