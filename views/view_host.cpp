/*
 * Constant-initialised, so static initialisers elsewhere can already call the do-nothing defaults.
 */
#include "views/view_host.h"

namespace {

void Nothing() {}
int NeverBusy() { return 0; }
void NoEditItems(ViewEditItem, int) {}

}  // namespace

constinit ViewHost gViewHost{Nothing, NeverBusy, Nothing, NoEditItems};
