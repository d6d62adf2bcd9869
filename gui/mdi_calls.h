#pragma once
// The few MDI requests the framework makes, in one place (the platform's MDI
// messages today).
#include <string>

#include "platform/handles.h"
#include "platform/menus/menu.h"

// The MDI client of the frame; none until start-up makes it.
extern plat::Window gMdiClient;

plat::Window MdiCreateChild(const std::string& className, const std::string& title, int x, int y, int width,
                            int height);
void MdiDestroyChild(plat::Window child);
void MdiActivateAndRestore(plat::Window child);
// The command of the Window menu's item after its ninth window (message 4440),
// which opens the list of every window.
inline constexpr int kMoreWindowsCommand = 0xFF00;
// The client lists its children at the end of windowMenu (the frame's Window menu).
plat::Window MdiCreateClient(plat::Window frame, plat::Menu windowMenu, int x, int y, int width, int height, int id);
