#pragma once
// Levenberg-Marquardt training of networks with one output unit on the
// driver: before each epoch the damped Gauss-Newton system of the accepted
// weights is solved and the weights moved; the epoch measures the move and
// builds the system at the new weights; its end accepts the move when the
// squared residual sum fell (lambda shrinks), or restores the weights
// (lambda grows, and the next move re-solves the accepted system).
#include <vector>

#include "engine/network/network.h"

struct KaParameter;

extern double gLevenbergLambda;
// levenberg_ratio: the factor lambda shrinks by on acceptance and grows by
// on rejection (a value not above 1 counts as the default 10).
extern double gLevenbergRatio;
extern double gLevenbergErrorSum, gLevenbergAcceptedError;
extern int gLevenbergSolved, gLevenbergFirstEpoch;

int OnLevenbergTrain(KaParameter* row);
int TrnSetupLevenberg(Network* net);
void TrnFreeLevenberg(Network* net);
void TrnLevenbergSolve(Network* net);
double TrnLevenbergCase(Network* net, double* row);
// Its group form: each block's Jacobian rows added to the group's system at
// once, the groups' systems to the epoch's in order.
struct GroupTrainer;
extern const GroupTrainer gLevenbergTrainer;
void TrnLevenbergEpochEnd(Network* net);
// 0 when lambda has reached its limits (message 86, converged).
int TrnLevenbergAccept(Network* net);
