#pragma once
#include <string>
#include <string_view>

namespace plat {

// The system's temporary folder: $TMPDIR when set and not empty, else /tmp,
// as an absolute name without a trailing slash. False when that is not an
// existing folder.
bool temp_folder(std::string& folder);

// Creates a new, empty file of a unique name beginning with prefix in the
// temporary folder (readable and writable by the user only) and gives its
// full name. The file stays for the caller to use and delete. False, with
// path empty and nothing created, when the folder or the file cannot be had
// or the prefix holds a "/".
bool make_temp_file(std::string_view prefix, std::string& path);

}  // namespace plat
