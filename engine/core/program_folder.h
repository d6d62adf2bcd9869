#pragma once
// The program folder, where the executable and its data files (message file,
// layout, icons, templates) live side by side.
#include <string>

// Set at start-up (from the registry, else the executable's folder); empty
// when unknown, and then the data files are looked for in the current folder.
extern std::string gProgramDir;
// Set with it: the program runs installed, its folder read-only (owned by
// root), so what the program writes (window places) goes to the user's
// folder and the file dialogs start in the home folder.
extern bool gProgramDirInstalled;
