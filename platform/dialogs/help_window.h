// The window the help calls show their topics in: a top-level window owned by
// the program's frame, holding the topic's text in a read-only field.
#pragma once

#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

// Connects the help window as the viewer of the help calls (services/help.h);
// the window is owned by owner (the frame) when it is given.
void help_window_connect(Window owner);

}  // namespace plat
