#pragma once
// The designers' settings back to their start-up values.
#include "engine/core/start_values.h"

// The lists of the design layer's settings, one from each file that defines some.
StartValuesOfLayer& DesignStartValues();
// Puts every setting of the design layer back to the value the program starts with:
// start-up calls it, lowest layer first, and so does each test fixture.
void DesignResetSettings();
