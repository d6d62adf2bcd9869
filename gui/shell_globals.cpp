#include "gui/shell_globals.h"

std::string gProgramDir;
std::string gAppTitle;
std::string gMainWindowTitle;
int gWaitCursorOn = 0;

const char* GetAppTitle() { return gAppTitle.c_str(); }

void SetMainWindowTitle(const char* text) { gMainWindowTitle = text ? text : ""; }

void SetWaitCursor(int on) { gWaitCursorOn = on ? 1 : 0; }
