#pragma once
// The document commands' and windows' settings back to their start-up values.
#include "engine/core/start_values.h"

// The lists of the documents layer's settings, one from each file that defines some.
StartValuesOfLayer& DocumentsStartValues();
// Puts every setting of the documents layer back to the value the program starts with:
// start-up calls it, lowest layer first, and so does each test fixture.
void DocumentsResetSettings();
