#pragma once
// The Window and Edit menus: the MDI children's arrangement, and the edit
// commands forwarded to whatever window has the keyboard focus.
#include "gui/binding_table.h"

int TileWindowsHorizontally(KaParameter* row);
int TileWindowsVertically(KaParameter* row);
int CascadeWindows(KaParameter* row);
int ArrangeIcons(KaParameter* row);
// Closes every open window except the pattern set's, the network set's and
// the network display's.
int CloseAllWindows(KaParameter* row);
int MinimizeAllWindows(KaParameter* row);
int RestoreAllWindows(KaParameter* row);

int EditCut(KaParameter* row);
int EditCopy(KaParameter* row);
int EditPaste(KaParameter* row);
int EditClear(KaParameter* row);
int EditUndo(KaParameter* row);

// "file_exit": the exit's save questions, then the shutdown.
int OnFileExit(KaParameter* row);
