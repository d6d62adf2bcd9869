#pragma once
// Back propagation with a trainable gain per unit: each unit's output is
// multiplied by its gain before the next layer takes it, and the gains
// train beside the weights. No command installs it; its callbacks fit the
// training driver as the plain step's do.
#include "engine/network/network.h"

// The plain set-up, then the gains (all 1.0), the gained outputs and the
// gains' previous changes (0); 1, or 0 after message 20 with all freed.
int TrnSetupGain(Network* net);
void TrnFreeGain(Network* net);
// The forward pass with the gains: layer l takes the outputs of layer l-1
// times their gains (kept in gGainedOutputs); the units' own outputs stay
// ungained. 1 when every unit output is finite.
int TrnForwardGain(Network& net);
// One on-line step that moves the weights and thresholds as the plain step
// does, with the gained outputs as their inputs, and the gain of every unit
// whose outgoing weights were trained with the same momentum and weight
// elimination as a weight; 1, or 0 on divergence.
int TrnBackpropGainCase(Network* net, double* row);
// The case step: the case error before the step; on divergence 0 after
// message 3, with gTrainingAborted set.
double TrnBackpropGainCaseStep(Network* net, double* row);
// The case's error through the gained forward pass, not a number when a
// unit's output is not finite.
double TrnVerifyGainCase(Network* net, double* row);
// Folds each gain into the weights leaving its unit and sets it to 1.0: the
// network then computes without gains what it computed with them. A gain
// whose unit feeds a layer that does not sum its inputs (a radial one) is
// left as it is; the step never trains such a gain.
void TrnGainHelper(Network* net);
