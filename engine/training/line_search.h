#pragma once
// Searches along a direction of the weights, for the conjugate-gradient and
// quasi-Newton trainers: the training error at a step along the direction,
// the move of the weights to that step, a bracket followed by Brent's
// parabolic minimisation, and a backtracking search with a sufficient-
// decrease test. Directions and steps cover the layers with the Linear PSP
// only (a radial layer keeps its weights).
#include "engine/network/network.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/train_arrays.h"

// The direction d of the search (weight-shaped, set by the caller).
extern WeightArrays gSearchDirection;

// E(step): the summed case errors of the training cases of the current
// pattern set plus the weight-decay penalty times their number, with the
// weights at saved + step x d (where they are left).
double TrnLineSearchError(Network* net, double step);
// Weights and thresholds of every dot-product layer = saved + step x d.
void TrnStepAlongDirection(Network* net, double step);
// The conjugate-gradient search from the origin (error gErrorSum): 1 with
// the weights at the minimum found, 0 when no step lowered the error
// (weights back at the origin).
int TrnLineSearchBracket(Network* net, double tolerance);
// Brent's minimisation on the bracket a < b < c (fb below fa and fc). Leaves
// the weights at the best step found; without convergence after 100
// iterations, message 76 as well.
void TrnBrentMinimise(Network* net, double a, double b, double c, double fa, double fb, double fc, double tolerance);
// The quasi-Newton search: 1 when a step passed the sufficient-decrease
// test (weights there, gSearchDirection holding the step taken); 0 when
// none did or d does not descend (weights at the origin).
int TrnBacktrackSearch(Network* net);
// One plain gradient step, -start_eta x gradient, on the trailing dot-product layers.
void TrnGradientStep(Network* net);
// Every weight and threshold of layers 1 and up into a weight-shaped set, and back.
void NetPackWeights(const Network* net, WeightArrays& v);
void NetUnpackWeights(const WeightArrays& v, Network* net);

// Every weight and threshold of every layer with the Linear PSP, layers
// ascending: the entries the searches move.
template <class F>
void TrnForEachDotEntry(Network& net, F&& f)
{
    TrnForEachLinearEntry(net, false, f);
}
