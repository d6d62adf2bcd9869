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
// full name. The file stays for the caller to use and delete; while it is
// there, this session holds it (see stale_files.h), so that another session
// never takes it for a leftover. False, with path empty and nothing created,
// when the folder or the file cannot be had or the prefix holds a "/".
bool make_temp_file(std::string_view prefix, std::string& path);

// Why the last make_temp_file failed: the folder it tried to use and the
// system's reason, as "FOLDER: REASON"; empty after a success.
const std::string& temp_file_fault();

// Whether path is a name make_temp_file gave this session.
bool is_temp_file_name(const std::string& path);

// A new file, open as fd and locked, has just taken the place of the file of
// that name (a save replaces a file by renaming a new one onto it): the hold
// passes to it, so that a working file stays held through every re-creation.
// fd belongs to the hold from then on (closed at once for any other name).
void hold_replaced_temp_file(const std::string& path, int fd);

// Removes from the temporary folder the files of prefix that a killed
// session left there (older than a day, held by no session).
void remove_stale_temp_files(std::string_view prefix);

}  // namespace plat
