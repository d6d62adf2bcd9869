#include <cstdio>

#include "engine/messages.h"
#include "engine/option_lists.h"
#include "gui/shell_globals.h"

int main()
{
    // The texts come first, as at the start of the workbench; without the
    // message file start-up ends (the loader has said why).
    if (!MsgLoadFile()) return 0;
    LoadOptionLists();
    std::printf("%s: the workbench window is not built yet; nothing to show.\n", GetAppTitle());
    MsgFreeFile();
    return 0;
}
