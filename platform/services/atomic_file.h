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

// The file a save to path replaces: path itself, or the file the symbolic
// link at path leads to (through up to 40 links, each read relative to its
// own folder; a link to a file not there yet gives that file's name). A
// save writes there, so the link stays a link and its target gets the new
// content.
std::string save_target(const std::string& path);

// Makes a write beyond the process's file-size limit fail (EFBIG) rather
// than end the program with SIGXFSZ, so that a save too large for the limit
// is refused like one to a full disk. Every atomic save calls it first; it
// leaves a handler of the program's own in place.
void ignore_file_size_signal();

// Reads a whole file into contents. False when it cannot be opened or read;
// missing then tells whether it does not exist at all.
bool read_whole_file(const std::string& path, std::string& contents, bool& missing);

}  // namespace plat
