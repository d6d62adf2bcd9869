#pragma once
// Saving never destroys the old file before the new one is complete.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plat {

// Replaces the file at path by contents: writes a temporary file in the same
// folder, checks every write, the flush to disk and the close, then renames it
// over path. An existing file keeps its permissions; a new one gets
// new_file_mode. On any failure the temporary file is removed, the old file
// is left as it was and the result is false.
bool write_file_atomically(const std::string& path, std::string_view contents,
                           mode_t new_file_mode = 0600);

// Reads a whole file into contents. False when it cannot be opened or read;
// missing then tells whether it does not exist at all.
bool read_whole_file(const std::string& path, std::string& contents, bool& missing);

}  // namespace plat
