#include "gui/shell_globals.h"

std::string gProgramDir;
