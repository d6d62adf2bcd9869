// The program's icon on the desktop: the pictures read from the icon theme's
// files and handed to the screen for the desktop window.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// Reads a PNG file as the desktop takes an icon; false when it cannot be read.
bool read_icon_picture(const std::string& path, IconPicture& out);
// Gives the desktop window these pictures of the icon (nothing where no
// screen is open).
void set_frame_icon(const std::vector<IconPicture>& pictures);

}  // namespace plat
