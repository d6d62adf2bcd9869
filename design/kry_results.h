#pragma once
// The steps of the wizard's finish command around its search: the subsets,
// the training settings, the temporary network set, the transfer of the
// kept networks into the network set, the result windows and the summary
// and final report in the message pane.
#include <string>

#include "design/kry_search.h"

// The training settings the search changes, kept to be put back at its end.
struct KrySavedSettings {
    double stopErrorThreshold = 0.0, stopVerificationThreshold = 0.0;
    double stopErrorDelta = 0.0, stopVerificationDelta = 0.0;
    double stopErrorWindow = 0.0, epochs = 0.0;
    double startEta = 0.0, endEta = 0.0, startMomentum = 0.0, endMomentum = 0.0;
};
extern KrySavedSettings gKrySaved;

// 0 two classes, 1 several classes, 2 anything else.
extern int gKryProblemKind;
// Networks the temporary set held when the search ended.
extern int gKryTempSetCount;
extern const double gKryRatingThresholds[6];

// New subsets when "kry_verify" is on. 0 after message 468 (no case
// assigned); 1 otherwise.
int KryPrepareData();
// Saves and sets the training settings and makes the temporary set; 0 when
// the set could not be made (after message 20).
int KryStartSearch();
// The training settings back, messages and redrawing on again.
void KryRestoreSearchSettings();
// The settings back, then the kept networks into the network set.
void KryFinishSearch();
void KryShowResults();
void KryShowFinalReport();
std::string KryRatingWord(double v);
int KryProblemKind();
