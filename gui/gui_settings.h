#pragma once
// The GUI's settings back to their start-up values.
#include "engine/core/start_values.h"

// The lists of the GUI's settings, one from each file that defines some.
StartValuesOfLayer& GuiStartValues();
// Puts every setting of the GUI back to the value the program starts with:
// start-up calls it, lowest layer first, and so does each test fixture.
void GuiResetSettings();
