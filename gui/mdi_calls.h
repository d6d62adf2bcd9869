#pragma once
// The few MDI requests the framework makes, in one place (the platform's MDI
// messages today).
#include <string>

#include "platform/handles.h"

// The MDI client of the frame; none until start-up makes it.
extern plat::Window gMdiClient;

plat::Window MdiCreateChild(const std::string& className, const std::string& title, int x, int y, int width,
                            int height);
void MdiDestroyChild(plat::Window child);
void MdiActivateAndRestore(plat::Window child);
plat::Window MdiCreateClient(plat::Window frame, int x, int y, int width, int height, int id);
