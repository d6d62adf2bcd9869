#pragma once
// BRIDGE - to be replaced at merge. The input sensitivities and their
// pruning, and the binding of the pattern set to the network by variable
// names, belong to the analysis front end, which does not have them yet.
// The designers call them by the analysis front end's names, declared here
// (BindPatternsToNet in analysis/analysis_services.h) and defined in
// design/analysis_bridge.cpp over the engine's own case pass; when the
// analysis front end brings its definitions, delete both files.
#include <vector>

// Baseline network errors over the training and verification cases.
extern double gSensitivityTbase, gSensitivityVbase;
// Per input variable of the network: the error with the input missing, its
// ratio to the baseline and its rank (1 = the input whose loss raises the
// error most). Empty when there is no result.
extern std::vector<double> gSensTrainError, gSensTrainRatio, gSensVerifyError, gSensVerifyRatio;
extern std::vector<int> gSensTrainRank, gSensVerifyRank;

// Fills the baselines and the six arrays for the current network and
// pattern set. 1, or 0 (no training and verification cases, no memory).
int ComputeSensitivity();
void FreeSensitivity();
// Deletes, from the last input to the first while more than one remains,
// the inputs whose ratios lie below the threshold. 1 when one was deleted.
int PruneBySensitivity(double threshold);
