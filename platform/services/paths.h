#pragma once
#include <string>

namespace plat {

// Makes a relative name absolute by putting the current folder before it.
// False, leaving the name as it was, when the current folder is unknown.
bool make_absolute(std::string& path);

// Makes the folder and those above it that are missing, each for the user
// alone (mode 0700: the user's folders of the program hold the user's paths).
// True when the folder is there.
bool make_private_folders(const std::string& folder);

}  // namespace plat
