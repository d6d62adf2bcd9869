#pragma once
// The error gradient of the batch trainers (quick propagation,
// delta-bar-delta, model trust, and the second-order trainers): each case's
// derivative of its error with respect to every trainable weight and
// threshold, into gGradient (positive: the error grows with the weight).
//
// The trainable weights are those of the trailing run of layers with the
// Linear PSP, from the output layer down (a radial layer ends the run):
// each unit's weights from the layer before, and its threshold.
#include "engine/case_block.h"
#include "engine/network.h"
#include "engine/pattern_set.h"
#include "engine/training_driver.h"

// Adds the case's gradient; 1, or 0 on divergence (a delta beyond 1e12 or
// not a number). Noise as in back propagation.
int TrnAccumGradient(Network* net, double* row);
// The same, the case's gradient replacing the entries instead of adding to them.
int TrnAccumGradientLm(Network* net, double* row);
// Sets every entry of gGradient to 0, when it exists.
void TrnZeroGradient(Network* net);
// The driver's case step of the batch trainers: TrnAccumGradient, then the
// case error; on divergence gTrainingAborted, message 3 and 0.
double TrnGradientCaseStep(Network* net, double* row);
// The block form of TrnGradientCaseStep (see BlockTrainFn): the block's
// gradient, the sum of its cases', is added once.
int TrnGradientBlockStep(Network* net, double* const* rows, int count, double* errors);

// The steps the block forms share. TrnBlockDeltas loads the rows into the
// gradient block (noise as case by case, drawn in case order), runs it
// forward, takes every case's deltas of the trainable layers and its error:
// true, or false when a case diverged or its error is not finite, when the
// network's cases cannot run in blocks or memory ran out. After false
// nothing was added and the random state is back where it was: the caller
// runs the cases one by one instead (TrnCasesOneByOne), which ends where
// the per-case step ends.
bool TrnBlockDeltas(Network& net, double* const* rows, int count, double* errors);
// Adds the block's gradient to gGradient.
void TrnBlockAddGradient(Network& net);
// The block TrnBlockDeltas filled.
CaseBlock& TrnGradientBlock();
// The cases through the per-case step, in order, until one ends the run;
// the number done (see BlockTrainFn).
int TrnCasesOneByOne(Network* net, CaseTrainFn step, double* const* rows, int count, double* errors);

// One pass over the training cases of the installed pattern cache, in
// index order: adds every case's gradient and returns the sum of the case
// errors in *errorSum. 1, or 0 on divergence (without a message).
int TrnGradientPass(Network* net, PatternSet* set, double* errorSum);

// Calls f(double& w, int l, int j, int i) for every weight and threshold
// of the layers with the Linear PSP (i = source units for the threshold):
// with trailingOnly those of the trailing run from the output layer down
// (the trainable ones), else those of every such layer, ascending.
template <class F>
void TrnForEachLinearEntry(Network& net, bool trailingOnly, F&& f)
{
    const auto visit = [&](int l) {
        Layer& layer = net.layers[l];
        LayerConnection& conn = layer.connections[l - 1];
        const int n = conn.sourceUnits;
        for (int j = 0; j < layer.units; ++j) {
            double* w = conn.Row(j);
            for (int i = 0; i < n; ++i) f(w[i], l, j, i);
            f(layer.thresholds[j], l, j, n);
        }
    };
    const auto linear = [&](int l) { return net.layers[l].psp == &gPspTable[kPspLinear]; };
    if (trailingOnly) {
        for (int l = net.LayerCount() - 1; l >= 1 && linear(l); --l) visit(l);
    } else {
        for (int l = 1; l < net.LayerCount(); ++l)
            if (linear(l)) visit(l);
    }
}

// The trainable weights and thresholds.
template <class F>
void TrnForEachTrainable(Network& net, F&& f)
{
    TrnForEachLinearEntry(net, true, f);
}
