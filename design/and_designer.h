#pragma once
// The automatic network designer ("and_run"): candidate networks of a fixed
// sequence of types, their integer sizes searched by the integer minimisers,
// each trial a freshly built and trained network; the best-scoring trial
// network is kept as it goes and left current at the end.
#include <memory>

#include "engine/network/network.h"

struct KaParameter;

// Candidates tried (fixed; no setting changes them).
extern int gAndUseLinear, gAndUseKernel, gAndUseRbf, gAndUseMlp3, gAndUseMlp4;
extern const int gAndMlpRestarts;

extern int gAndUnits, gAndUnits2, gAndNeighbours, gAndSmoothingIndex;
extern double gAndProgressShare, gAndProgressBase;
// The best trial network so far with its score (error plus unit penalty).
extern std::unique_ptr<Network> gAndBestNetwork;
extern double gAndBestScore;

// 1 after a run, 0 after a refusal (messages 2, 193, 198, 38).
int AndRun(KaParameter* row);

void AndTryLinear();
void AndTryKernelNet();
void AndTryPnn();
void AndTryGrnn();
void AndTryRbf();
void AndTryMlp3();
void AndTryMlp4();

double AndRbfTrialError(int units, int neighbours);
double AndPnnTrialError(int smoothingIndex);
double AndGrnnTrialError(int smoothingIndex, int patternUnits);
double AndMlpTrialError();

double AndRbfErrorByNeighbours(int k);
double AndRbfErrorByUnits(int u);
double AndPnnObjective(int i);
double AndGrnnErrorBySmoothing(int i);
double AndMlp3Objective(int h);
double AndMlp4Objective(int h);
double AndMlp4ObjectiveFirst(int h);
double AndMlp4ObjectiveBoth(int h1, int h2);

// 0.0 for no network, else its units (all layers) x "best_unit_penalty".
double AndUnitPenalty(const Network* network);
