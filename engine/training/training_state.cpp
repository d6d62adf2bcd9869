/*
 * Gives the shared state of a training run its starting values: counts, steps, errors and flags at
 * zero, and hooks null until an algorithm's are set.
 */
#include "engine/training/training_state.h"

int gEpochCount = 0;
long long gTargetEpoch = 0;
double gEtaStep = 0.0, gMomentumStep = 0.0, gNeighbourhoodStep = 0.0;

CaseTrainFn gCaseTrainHook = nullptr;
CaseVerifyFn gCaseVerifyHook = nullptr;
EpochEndFn gEpochEndHook = nullptr;
PreEpochFn gPreEpochHook = nullptr;
TrainEndFn gTrainEndHook = nullptr;
TearDownFn gCleanupHook = nullptr;

double gTrainRmsError = 0.0, gVerifyRmsError = 0.0, gTestRmsError = 0.0;
double gErrorSum = 0.0;
int gTrainingAborted = 0;
int gConvergedFlag = 0;

int gNetworkModified = 0;
int gCurrentCase = 0;
