#pragma once
// The file readers' and writers' settings back to their start-up values.
#include "engine/core/start_values.h"

// The lists of the file layer's settings, one from each file that defines some.
StartValuesOfLayer& FilesStartValues();
// Puts every setting of the file layer back to the value the program starts with:
// start-up calls it, lowest layer first, and so does each test fixture.
void FilesResetSettings();
