#pragma once
// The automatic network designer ("and_run"): candidate networks of a fixed
// sequence of types, their integer sizes searched by the integer minimisers,
// each trial a freshly built and trained network; the best-scoring trial
// network is kept as it goes and left current at the end.
#include <memory>

#include "engine/network/network.h"

struct KaParameter;

// What one run of the designer works with.
struct AndSearchState {
    // Candidates tried (fixed; no setting changes them).
    int useLinear = 1, useKernel = 1, useRbf = 1, useMlp3 = 1, useMlp4 = 0;
    // The sizes of the trial network the objectives build.
    int units = 0, units2 = 0, neighbours = 0, smoothingIndex = 0;
    // The part of the progress bar the current candidate type fills.
    double progressShare = 0.0, progressBase = 0.0;
    // The best trial network so far with its score (error plus unit penalty).
    std::unique_ptr<Network> bestNetwork;
    double bestScore = 0.0;
};
extern AndSearchState gAndSearch;
extern const int gAndMlpRestarts;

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
