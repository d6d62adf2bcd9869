#include "engine/cases/pattern_count_fields.h"

#include "engine/core/engine_settings.h"

int gPatternNoInputs = 0;
int gPatternNoOutputs = 0;
int gPatternNoTraining = 0;
int gPatternNoVerification = 0;
int gPatternNoTest = 0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gPatternNoInputs, gPatternNoOutputs, gPatternNoTest,
                                      gPatternNoTraining, gPatternNoVerification);
