/*
 * Passes menu commands on to whatever carries them out: ToClient hands the MDI client to an
 * arranging function, ToFocus sends an edit message to the focused window, and closing and exit go
 * to functions declared elsewhere. The row argument is ignored throughout. The result is 0 except
 * for the exit, which returns what ExitCommand answers.
 */
#include "gui/frame_commands.h"

#include "gui/mdi_calls.h"
#include "gui/startup.h"
#include "gui/window_list.h"
#include "platform/input.h"
#include "platform/mdi/mdi.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

// Without a live client window the command does nothing and still returns 0.
int ToClient(void (*arrange)(plat::Window))
{
    if (plat::is_window(gMdiClient)) arrange(gMdiClient);
    return 0;
}

int ToFocus(unsigned message)
{
    if (const plat::Window focus = plat::get_focus()) plat::send_message(focus, message);
    return 0;
}

}  // namespace

int TileWindowsHorizontally(KaParameter*)
{
    // A lambda that captures nothing converts to the plain function pointer ToClient takes, and
    // supplies tile's second argument.
    return ToClient([](plat::Window c) { plat::mdi::tile(c, plat::mdi::Tile::horizontal); });
}
int TileWindowsVertically(KaParameter*)
{
    return ToClient([](plat::Window c) { plat::mdi::tile(c, plat::mdi::Tile::vertical); });
}
int CascadeWindows(KaParameter*) { return ToClient(plat::mdi::cascade); }
int ArrangeIcons(KaParameter*) { return ToClient(plat::mdi::arrange_icons); }
int MinimizeAllWindows(KaParameter*) { return ToClient(plat::mdi::minimise_all); }
int RestoreAllWindows(KaParameter*) { return ToClient(plat::mdi::restore_all); }

int CloseAllWindows(KaParameter*)
{
    KagCloseDataWindows();
    return 0;
}

int EditCut(KaParameter*) { return ToFocus(plat::msg::cut); }
int EditCopy(KaParameter*) { return ToFocus(plat::msg::copy); }
int EditPaste(KaParameter*) { return ToFocus(plat::msg::paste); }
int EditClear(KaParameter*) { return ToFocus(plat::msg::clear); }
int EditUndo(KaParameter*) { return ToFocus(plat::msg::undo); }

int OnFileExit(KaParameter*) { return ExitCommand(); }
