#include "app/wiring/window_wiring.h"

#include "core/pelmoravin_main.h"

void WireWindows()
{
}
