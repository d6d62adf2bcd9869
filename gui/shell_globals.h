#pragma once
// Globals of the application shell that the lower layers read.
#include <string>

#include "engine/core/program_folder.h"
#include "platform/cursor.h"

// The application title (message 4033), set by the option lists.
extern std::string gAppTitle;
// The main frame's caption as last set; the frame shows it once it exists.
extern std::string gMainWindowTitle;
// The hourglass: waits nest, and the cursor from before the first comes back
// when the last ends.
struct WaitCursorState {
    int on = 0;     // 1 while the hourglass cursor is shown (some wait is on)
    int depth = 0;  // waits begun and not yet ended
    plat::Cursor before;
};
extern WaitCursorState gWaitCursor;

const char* GetAppTitle();
void SetMainWindowTitle(const char* text);
// On shows the hourglass and remembers the cursor it replaced; off ends one
// wait, and the last to end restores the cursor. Extra offs are ignored.
void SetWaitCursor(int on);
// The system's default beep (refused keys).
void MessageBeepDefault();
