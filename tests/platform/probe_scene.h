// The probe-like demonstration: an MDI frame with its menus, three children
// holding every kind of control, and over them a file dialog with a message
// box on top. Built on whichever screen is open; the same scene is pictured
// on the headless screen and on an X server.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace probe {

struct Scene {
    plat::Window frame, client;
    std::vector<plat::Window> children;  // in the order made; the last is active
};

// Makes the frame (filling the screen), its menus, the MDI client and the children.
Scene build();

// Opens the file dialog on folder and, over it, a message box; while both are up
// calls look(dialog, box), then closes both. Answers false when either did not open.
bool with_box_and_dialog(const Scene& s, const std::string& folder,
                         const std::function<void(plat::Window dialog, plat::Window box)>& look);

}  // namespace probe
