#pragma once
// The window list: every window ever opened (or named in the position file)
// with its kind, its handle while open and its last place and size, so that
// a window reopens where it was. Windows are made from the records placed in
// them; closing one clears its records' controls.
#include <string>

#include "gui/kag_parameter.h"

struct KagWindowEntry {
    std::string name;
    plat::Window window;
    plat::Window background;
    int x = 0, y = 0;           // pop-ups: screen corner; MDI children: corner in the MDI client
    int width = 0, height = 0;  // client area
    int kind = kWindowMdiChild;
};

// The window KagCreateWindow is making, for its creation message.
struct KagWindowInCreation {
    int active = 0;  // 1 while it is being made
    std::string name;
    std::string caption;
};
extern KagWindowInCreation gWindowInCreation;

KagWindowEntry* KagAddWindowToList(const std::string& name, plat::Window window, int kind, int x, int y, int width,
                                   int height, bool replace);
KagWindowEntry* KagFindWindowEntry(const std::string& name);
KagWindowEntry* KagWindowEntryByHandle(plat::Window window);
plat::Window KagWindowHandleByName(const std::string& name);
const std::string* KagWindowNameByHandle(plat::Window window);
void KagForgetWindowHandle(plat::Window window);
// The stored size of the named entry; of the frame for an empty name. 0 when unknown.
int KagWindowExtent(const std::string& name, int& width, int& height);
void KagSetFrameEntryWindow(plat::Window frame);
void KagFreeWindowList();
// The client size a window needs for the records placed in it, in pixels.
void KagComputeWindowExtent(const std::string& name, int& width, int& height);
plat::Window KagCreateWindow(const std::string& name, const std::string& caption, int kind);
void KagSaveWindowPosition(KagWindowEntry* entry);
// Takes the current place of every open window into its entry and the
// position store (before the position file is written with capture).
void KagCaptureOpenWindows();
void KagCloseWindow(plat::Window window);
// Forgets the controls of the records placed in the named window.
void KagReleaseWindowControls(const std::string& name);
void KagCloseDataWindows();
// The window procedure's part of a record: the window holding its control (none when none).
plat::Window KagRecordParentWindow(const KagParameter* record);
KagParameter* KagRecordOfTopWindow(plat::Window window);
KagParameter* KagRecordByWindow(plat::Window window);
KagParameter* KagRecordByAnyWindow(plat::Window window);
// Activates the window of the record's location, or creates it.
void KagShowRecordWindow(KagParameter* record);
