#pragma once
// Input sensitivity: how much the network's error over the training and the
// verification cases grows when one input variable is missing in every case,
// and the pruning of inputs (by that loss, or by small outgoing weights).
#include <vector>

#include "gui/binding_table.h"

// Baseline network errors over the training and verification cases.
extern double gSensitivityTbase, gSensitivityVbase;
// Per input variable of the network: the error with the input missing, its
// ratio to the baseline and its rank (1 = the input whose loss raises the
// error most). Empty when there is no result.
extern std::vector<double> gSensTrainError, gSensTrainRatio, gSensVerifyError, gSensVerifyRatio;
extern std::vector<int> gSensTrainRank, gSensVerifyRank;
extern double gSensitivityThreshold;  // "sensitivity_threshold": ratios below it are pruned
extern double gWeigendFanout;         // "weigend_fanout": weights this small count as none

// The six arrays for the network's input variables; 0 (all released) without
// a network or memory.
int AllocSensitivity();
void FreeSensitivity();
// Fills the baselines and the six arrays for the current network and
// pattern set. 1, or 0 (no training and verification cases, no memory, a
// case the network cannot run).
int ComputeSensitivity();
// Descending order of the inputs' errors: -1 when a's is greater.
int SensitivityCompareTrain(const int* a, const int* b);
int SensitivityCompareVerify(const int* a, const int* b);
// Deletes, from the last input to the first while more than one remains,
// the inputs whose ratios lie below the threshold. 1 when one was deleted.
int PruneBySensitivity(double threshold);

int UpdateSensitivity(KaParameter* row);
int OnSensitivityPrune(KaParameter* row);
int OnSensitivityThreshold(KaParameter* row);
int OnWeigendPruneHidden(KaParameter* row);
int OnWeigendPruneInput(KaParameter* row);
int OnWeigendFanout(KaParameter* row);
// Empties the sensitivity view and releases its arrays (after any change of
// the network or the pattern set).
void RefreshSensitivityMatrix();
