#pragma once
// What the GUI does with the records of controls, views and commands: shows
// their values, opens, closes and titles their windows, runs menu commands.
#include "views/control_records.h"

// Shows every control's stored value again; nothing while no window exists.
void KagRefreshAllControls();
// Refreshes every control, then opens or raises the named window.
void KagOpenWindowByName(const char* location);
// Runs the menu command at a menu path; message 340 when the path is unknown.
void KagRunMenuCommand(const char* location);
// Closes the window holding the control clicked last; 0.
int KagCloseCommand();
// Closes the window holding the record's control.
void KagCloseRecordWindow(KagParameter* record);
// Sets the title of the window holding the record's control; 0 when it has none.
int SetNamedWindowTitle(KagParameter* record, const char* text);
