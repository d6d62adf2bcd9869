#pragma once
// The engine's settings back to their start-up values.
#include "engine/core/start_values.h"

// The lists of the engine's settings, one from each file that defines some.
StartValuesOfLayer& EngineStartValues();
// Puts every setting of the engine back to the value the program starts with:
// start-up calls it, lowest layer first, and so does each test fixture.
void EngineResetSettings();
