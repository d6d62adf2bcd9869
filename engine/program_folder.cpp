/*
 * Defines one global string, shared across the engine, which starts out empty.
 */
#include "engine/program_folder.h"

std::string gProgramDir;
