#pragma once
#include <string>

namespace plat {

// Makes a relative name absolute by putting the current folder before it.
// False, leaving the name as it was, when the current folder is unknown.
bool make_absolute(std::string& path);

}  // namespace plat
