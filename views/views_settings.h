#pragma once
// The views' settings back to their start-up values.
#include "engine/core/start_values.h"

// The lists of the views's settings, one from each file that defines some.
StartValuesOfLayer& ViewsStartValues();
// Puts every setting of the views back to the value the program starts with:
// start-up calls it, lowest layer first, and so does each test fixture.
void ViewsResetSettings();
