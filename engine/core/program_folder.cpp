/*
 * Holds the program folder's path and installed flag, empty and false until set.
 */
#include "engine/core/program_folder.h"

std::string gProgramDir;
bool gProgramDirInstalled = false;
