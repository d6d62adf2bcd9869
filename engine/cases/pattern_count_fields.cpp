#include "engine/cases/pattern_count_fields.h"

int gPatternNoInputs = 0;
int gPatternNoOutputs = 0;
int gPatternNoTraining = 0;
int gPatternNoVerification = 0;
int gPatternNoTest = 0;
