#include "gui/shell_globals.h"

#include "platform/cursor.h"
#include "platform/screen.h"
#include "platform/services/beep.h"

std::string gAppTitle;
std::string gMainWindowTitle;
int gWaitCursorOn = 0;

const char* GetAppTitle() { return gAppTitle.c_str(); }

void SetMainWindowTitle(const char* text) { gMainWindowTitle = text ? text : ""; }

namespace {

int gWaitDepth = 0;
plat::Cursor gCursorBeforeWait;

} // namespace

// Waits nest: the hourglass stays until the last of them ends, and then the
// cursor from before the first comes back.
void SetWaitCursor(int on)
{
    if (on) {
        if (gWaitDepth++ == 0 && plat::screen_is_open())
            gCursorBeforeWait = plat::set_cursor(plat::stock_cursor(plat::StockCursor::wait));
    } else if (gWaitDepth > 0 && --gWaitDepth == 0 && plat::screen_is_open()) {
        plat::set_cursor(gCursorBeforeWait);
    }
    gWaitCursorOn = gWaitDepth > 0 ? 1 : 0;
}

void MessageBeepDefault() { plat::beep(); }
