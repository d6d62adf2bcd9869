#pragma once

namespace plat {

// Puts the clipboard's text on SDL's clipboard, which is the desktop's. SDL's
// video subsystem must be initialised: the sdl screen connects at start-up
// and calls clipboard_disconnect_desktop before it shuts SDL down.
void clipboard_connect_sdl();

}  // namespace plat
