#pragma once
// Globals of the application shell that the lower layers read.
#include <string>

// The program folder (from the registry at start-up); empty when unknown.
extern std::string gProgramDir;
// The application title (message 4033), set by the option lists.
extern std::string gAppTitle;
// The main frame's caption as last set; the frame shows it once it exists.
extern std::string gMainWindowTitle;
// 1 while the hourglass cursor is shown.
extern int gWaitCursorOn;

const char* GetAppTitle();
void SetMainWindowTitle(const char* text);
// On shows the hourglass and remembers the cursor it replaced; off restores it.
void SetWaitCursor(int on);
