#include "gui/shell_globals.h"

#include "platform/cursor.h"
#include "platform/screen.h"
#include "platform/services/beep.h"
#include "platform/window.h"
#include "views/shell_window.h"

std::string gAppTitle;
std::string gMainWindowTitle;
WaitCursorState gWaitCursor;

const char* GetAppTitle() { return gAppTitle.c_str(); }

// The frame shows the title at once; on a desktop screen its window manager's
// title bar follows the frame's text.
void SetMainWindowTitle(const char* text)
{
    gMainWindowTitle = text ? text : "";
    if (plat::is_window(gMainWindow)) plat::set_window_text(gMainWindow, gMainWindowTitle);
}

// Waits nest: the hourglass stays until the last of them ends, and then the
// cursor from before the first comes back.
void SetWaitCursor(int on)
{
    if (on) {
        if (gWaitCursor.depth++ == 0 && plat::screen_is_open())
            gWaitCursor.before = plat::set_cursor(plat::stock_cursor(plat::StockCursor::wait));
    } else if (gWaitCursor.depth > 0 && --gWaitCursor.depth == 0 && plat::screen_is_open()) {
        plat::set_cursor(gWaitCursor.before);
    }
    gWaitCursor.on = gWaitCursor.depth > 0 ? 1 : 0;
}

void MessageBeepDefault() { plat::beep(); }
