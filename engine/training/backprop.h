#pragma once
// On-line back propagation with momentum, additive input noise and weight
// elimination, and the case-verify callback every supervised trainer shares.
#include "engine/network/network.h"

struct KaParameter;

// The handlers' own check: a current network (message 1) of at least two
// layers (message 4); 1 when both hold.
int TrnCheckLayeredNetwork();
// Handler of "backprop_train".
int OnBackpropTrain(KaParameter* row);
// The case step the driver calls: the case error before the weights
// changed; on divergence 0 after message 3, with gTrainingAborted set.
double TrnBackpropCaseStep(Network* net, double* row);
// Runs the case's inputs through the network; the case error, not a number
// when a unit's output is not finite.
double TrnVerifyCase(Network* net, double* row);
// The case errors of a block of rows with the weights as they are, each as
// TrnVerifyCase measures it; with markNotFinite false a case whose units
// are not all finite keeps the error its outputs give.
void TrnBlockErrors(Network* net, double* const* rows, int count, double* errors, bool markNotFinite);
// The block form of TrnVerifyCase (see BlockVerifyFn).
void TrnVerifyBlock(Network* net, double* const* rows, int count, double* errors);
// One on-line step; 1, or 0 on divergence (a delta beyond 1e12 or not a number).
int TrnBackpropCase(Network* net, double* row);
// What an on-line case step returns once its step ran: the case error
// from the outputs when the step went through (stepped 1), else 0 after
// message 3 with gTrainingAborted set.
double TrnOnlineStepResult(Network* net, const double* row, int stepped);
// What a case-verify callback returns once its forward pass ran: the case
// error, or not a number when a unit's output was not finite.
double TrnVerifiedError(Network* net, const double* row, int finite);
// The on-line change of the weights from layer l-1 and the thresholds of
// layer l down the layer's deltas, x being the values the layer's units
// took from layer l-1, with the current learning rate, momentum (the
// previous changes) and weight elimination.
void TrnMoveLayer(Layer& layer, int l, const double* x, const double* delta);
// After the forward pass of an on-line step: the output layer's deltas
// (into gDeltas) and the change of its weights, x as for TrnMoveLayer. 1,
// 0 on divergence, -1 when the output layer is not a dot-product one and
// nothing is trained.
int TrnMoveOutputLayer(Network& net, const double* row, const double* x);
// The deltas and the previous changes (momentum memory, zeroed); 1, or 0
// after message 20 with both freed.
int TrnSetupBackprop(Network* net);
void TrnFreeBackprop(Network* net);

// (RowInputCount, the input units of a row, is with the network record.)
