#pragma once
// The state of the training run that the driver keeps and the trainers, the
// stopping rules, the best network and the layers above read: the epoch
// count, the schedules' steps, the algorithm's hooks, the last pass's errors
// and the run's marks. It leans on nothing of the driver, so whoever only
// reads the run need not include the driver.
#include "engine/network/network.h"

using CaseTrainFn = double (*)(Network* net, double* row);
using CaseVerifyFn = double (*)(Network* net, double* row);
using EpochEndFn = void (*)(Network* net);
using PreEpochFn = void (*)(Network* net);
using TrainEndFn = void (*)();
using SetUpFn = int (*)(Network* net);
using TearDownFn = void (*)(Network* net);

// Epochs trained on the current network since it was built, loaded or
// restructured; 0 marks an untrained network.
extern int gEpochCount;
// The epoch count at which the current run ends (beyond an int when a long
// run continues a trained network).
extern long long gTargetEpoch;
// Per-epoch steps of the three schedules, set when a run starts.
extern double gEtaStep, gMomentumStep, gNeighbourhoodStep;

extern CaseTrainFn gCaseTrainHook;
extern CaseVerifyFn gCaseVerifyHook;
extern EpochEndFn gEpochEndHook;
extern PreEpochFn gPreEpochHook;
extern TrainEndFn gTrainEndHook;
// The tear-down of the algorithm whose work arrays are allocated, or null.
extern TearDownFn gCleanupHook;

// RMS errors of the last pass over the training and verification cases, in
// unit space (the divided ones are gTrainingError and gVerificationError).
extern double gTrainRmsError, gVerifyRmsError, gTestRmsError;
extern double gErrorSum;

extern int gTrainingAborted;  // a callback ends the run at once (divergence)
extern int gConvergedFlag;    // the algorithm has converged
extern int gNetworkModified;  // the network changed since it was saved
// The case being trained or verified.
extern int gCurrentCase;
