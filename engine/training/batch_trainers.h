#pragma once
// Three batch trainers on the training driver: during an epoch the case
// step only adds the case's gradient; at the end of the epoch one update
// moves the weights. Quick propagation steps each weight to the minimum of a
// parabola through its last two slopes; delta-bar-delta keeps a learning
// rate per weight, raised while the slope keeps its sign and cut when it
// flips; model trust accepts or rolls back each epoch's weights and adapts
// the damping of its gradient steps.
#include "engine/network/network.h"

struct KaParameter;

extern int gQuickpropFirstEpoch, gModelTrustFirstEpoch;
// The damping of model trust's steps (1.0 at each set-up), the factor it
// shrinks by on a rejection and grows by (its inverse) on an acceptance
// while below 1.
extern double gModelTrustDamping, gModelTrustFactor;
// The epoch's sum of squared errors of the first output unit, and that of
// the last accepted epoch.
extern double gModelTrustErrorSum, gModelTrustBestError;

// Handlers of "quickprop_train", "dbd_train" and "modeltrust_train".
int OnQuickpropTrain(KaParameter* row);
int OnDbdTrain(KaParameter* row);
int OnModeltrustTrain(KaParameter* row);

void TrnQuickpropUpdate(Network* net);
void TrnQuickpropFirstStep(Network* net);
void TrnDeltaBarDeltaUpdate(Network* net);
// 0 when the damping has reached 0 (message 86, gConvergedFlag set).
int TrnModelTrustUpdate(Network* net);
double TrnModelTrustCase(Network* net, double* row);
// Its group form: the gradient, and the first output's squared residuals.
struct GroupTrainer;
extern const GroupTrainer gModelTrustTrainer;

// Epoch ends: the update, then the gradient zeroed.
void TrnQuickpropEpochEnd(Network* net);
void TrnDeltaBarDeltaEpochEnd(Network* net);
void TrnModelTrustEpochEnd(Network* net);

int TrnSetupQuickprop(Network* net);
void TrnFreeQuickprop(Network* net);
int TrnSetupDeltaBarDelta(Network* net);
void TrnFreeDeltaBarDelta(Network* net);
int TrnSetupModelTrust(Network* net);
void TrnFreeModelTrust(Network* net);
