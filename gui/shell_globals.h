#pragma once
// Globals of the application shell that the lower layers read.
#include <string>

// The program folder (from the registry at start-up); empty when unknown.
extern std::string gProgramDir;
