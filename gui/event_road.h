#pragma once
// The event road: the application's message loop (Enter commits a field,
// Tab moves between a window's controls, Alt+letter presses the control of
// that hot key, Ctrl+N/O/S/L run four fixed commands) and the window
// procedures of the frame, the pop-ups and the MDI children.
#include <string>

#include "gui/kag_parameter.h"
#include "platform/menus/menu.h"
#include "platform/message.h"
#include "views/shell_window.h"

// What the frame's procedure asks of the workbench's end: start-up fills it
// when it registers the frame's class (a call left null does nothing).
struct KagFrameEnding {
    int (*exitCommand)() = nullptr;      // the frame's close box: the exit command
    int (*endSession)() = nullptr;       // logoff: the save questions, then the end; 0 keeps the session
    void (*frameDestroyed)() = nullptr;  // the frame went without the exit command
};
extern KagFrameEnding gFrameEnding;

extern plat::AcceleratorTable gAccelerators;
extern int gCreatingFrame;
extern int gLeaveMessageLoop;
extern int gShiftDown, gCtrlDown, gAltDown;
extern int gHotKeyHandled;
extern int gMdiClickPending;
extern plat::Window gLastClickedControl;

int KagMessageLoop();
// One message through the loop's key handling and dispatch.
int KagProcessMessage(const plat::Message& m);
// Runs the loop over what is waiting, without blocking (tests, start-up timing); answers how many.
int KagRunUntilIdle();
plat::Result SorvexWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result KagChildWndProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result KagDefWindowProc(plat::Window, unsigned, plat::WParam, plat::LParam);
plat::Result KagDefChildProc(plat::Window, unsigned, plat::WParam, plat::LParam);
void KagCtrlKeyCommand(int which);
int KagAcceleratorCommand(plat::Window window, int id);
plat::Window KagFocusWindow(const KagParameter* record);
int KagRecordOwnsWindow(const KagParameter* record, plat::Window window);
int KagTabFocus();
void KagFocusFirstControl(plat::Window window);
// Creates the controls of a window being made; 0 when one failed (message 160 shown).
int KagCreateWindowControls(const std::string& name, const std::string& caption, plat::Window window);
