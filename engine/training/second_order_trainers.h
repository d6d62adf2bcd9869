#pragma once
// Conjugate-gradient (Polak-Ribiere, restarted) and quasi-Newton (BFGS
// inverse-Hessian estimate) training on the driver: the epoch accumulates
// the gradient, its end turns it into a direction and moves the weights
// along it by a line search.
#include <vector>

#include "engine/network/network.h"

struct KaParameter;

// Successful conjugate-gradient searches since the last restart (0: the
// next direction is -g).
extern int gCgReset;
// Set: the next quasi-Newton update starts afresh (-g, H = identity).
extern int gNewtonReset;
// The inverse-Hessian estimate, W x W row after row over the flattened
// dot-product entries (only their leading block is used).
extern std::vector<double> gNewtonMatrix;
// The quasi-Newton tolerance setting ("newton_tolerance"), a user's value
// kept with the other trainers' settings. The method's own tests (the
// update's curvature test, the search's sufficient decrease and shortest
// step) are fixed, so training does not read it.
extern double gNewtonTolerance;

int OnConjugateTrain(KaParameter* row);
int OnNewtonTrain(KaParameter* row);

int TrnSetupConjugate(Network* net);
void TrnFreeConjugate(Network* net);
int TrnSetupNewton(Network* net);
void TrnFreeNewton(Network* net);
void TrnConjugateEpochEnd(Network* net);
void TrnNewtonEpochEnd(Network* net);
// One step; 0 when the algorithm has converged (message 86, gConvergedFlag).
int TrnCgDirection(Network* net);
int TrnQuasiNewtonUpdate(Network* net);
