#pragma once
// The fields of the unit-labelling commands: each keeps its value in the
// range the commands read it in. Each returns 0.
struct KaParameter;

int OnClassKnearestK(KaParameter* row);     // at least 1
int OnClassKnearestL(KaParameter* row);     // at least 0
int OnClassWinfreqLprop(KaParameter* row);  // within 0 ... 1
