#pragma once
// The names a folder holds, read from an open folder stream.
#include <dirent.h>

#include <string>
#include <vector>

namespace plat {

// Reads every name of the open stream and closes it, however the reading
// ends: a name that finds no memory throws std::bad_alloc after the close,
// so no stream or descriptor is left open behind it.
std::vector<std::string> take_folder_names(DIR* dir);

}  // namespace plat
