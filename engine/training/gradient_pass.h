#pragma once
// The error gradient of the batch trainers (quick propagation,
// delta-bar-delta, model trust, and the second-order trainers): each case's
// derivative of its error with respect to every trainable weight and
// threshold, into gGradient (positive: the error grows with the weight).
//
// The trainable weights are those of the trailing run of layers with the
// Linear PSP, from the output layer down (a radial layer ends the run):
// each unit's weights from the layer before, and its threshold.
#include "engine/cases/block_workers.h"
#include "engine/cases/case_block.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/network.h"
#include "engine/training/gradient_groups.h"
#include "engine/training/training_state.h"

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
// Its block form: the blocks' gradients, each the sum of its cases', added
// group by group (engine/training/gradient_groups.h).
extern const GroupTrainer gGradientTrainer;

// The cases through the per-case step, in order, until one ends the run;
// the number done: count, or fewer when a case ended the run as it would
// have case by case (the last one done, with gTrainingAborted set or its
// error not finite).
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
