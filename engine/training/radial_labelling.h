#pragma once
// Class labels for the units of a radial layer (a radial basis function
// layer or a Kohonen map) from the classes of the pattern set's first output
// variable: by a vote of each unit's nearest training cases, or by the
// classes of the training cases each unit wins.
struct KaParameter;

// Storages of "class_knearest_k" (at least 1), "class_knearest_l" (at least
// 0) and "class_winfreq_lprop" (0 to 1).
extern int gClassKnearestK;
extern int gClassKnearestL;
extern double gClassWinfreqLprop;

// Handlers of "class_knearest" and "class_winfreq"; both return 0.
int OnClassKnearest(KaParameter* row);
int OnClassWinfreq(KaParameter* row);
