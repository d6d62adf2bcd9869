#pragma once
// The desktop's list of recently used files ("recently-used.xbel" in the
// user's data folder, $XDG_DATA_HOME or ~/.local/share), which file choosers
// and menus of every program show. The program adds the files it opens and
// saves; the entries of other programs stay as they were.
#include <string>

namespace plat {

// Records that the program used the file (an absolute name) of that type of
// file, now. False, leaving the list as it was, when it cannot be read as
// such a list or cannot be written.
bool note_recent_file(const std::string& path, const std::string& mime_type);

// The list's file.
std::string recent_files_path();

}  // namespace plat
