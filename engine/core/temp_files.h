#pragma once
// Temporary files of the engine and the file formats: always made by mkstemp
// in the system's temporary folder ($TMPDIR, else /tmp) through the platform
// layer, so each name is new and its file exists (empty, owner-only) when
// the name is handed out. It reports nothing itself: every caller shows its
// own message for a failure and must not go on without a name.
#include <string>

// A new temporary file with the prefix "nnt"; the extension is not used.
// 1 with its path in `name`; 0 with `name` emptied when none can be made.
[[nodiscard]] int MakeTempFileName(std::string& name, const char* extension);

// Removes the temporary files of this prefix that a killed session left
// (older than a day and held by no running session).
void RemoveStaleTempFiles();
