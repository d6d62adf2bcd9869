#pragma once
// Temporary files: always made by mkstemp in the system's temporary folder,
// so each name is new and the file exists (empty, owner-only) when the name
// is handed out. The functions report nothing themselves: every caller shows
// its own message for a failure, and must not go on without a name.
#include <string>

// $TMPDIR when it is set and not empty, otherwise "/tmp".
std::string TempFolder();
// Creates a new empty file named prefix + six random characters in the
// temporary folder and stores its path in `name`. 1 on success; 0 (name
// emptied) when no file can be made there.
[[nodiscard]] int CreateTempFile(const char* prefix, std::string& name);
// A temporary file with the prefix "nnt"; the extension is not used.
[[nodiscard]] int MakeTempFileName(std::string& name, const char* extension);
