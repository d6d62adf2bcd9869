/*
 * Turns training cases into entries of gGradient. For each case, CaseGradient loads the inputs,
 * runs the network forward, takes the output deltas and walks down the layers, with the deltas of
 * one layer in gDeltas feeding the next one below. A row holds the inputs first and the targets
 * right after them. The adding forms build on whatever gGradient holds, so a new sum has to start
 * with TrnZeroGradient.
 */
#include "engine/gradient_pass.h"

#include "engine/forward_pass.h"
#include "engine/gradient_kernels.h"
#include "engine/pattern_cache.h"
#include "engine/report.h"
#include "engine/train_arrays.h"
#include "engine/training_driver.h"
#include "engine/training_params.h"
#include "engine/vector_kernels.h"

namespace {

// Gradient entries of one layer's rows: -delta_j x x_i for each weight,
// +delta_j for the threshold (the PSP subtracts it).
template <bool Replace>
void StoreLayerGradient(const Layer& layer, int l, int n, const double* x, const double* delta)
{
    // With a delta of 0.5 and an input of 2, the weight's entry becomes -1 and the threshold's, at
    // index n, 0.5.
    if constexpr (Replace) {
        for (int j = 0; j < layer.units; ++j) {
            double* g = gGradient.Row(l, j);
            const double d = delta[j];
            for (int i = 0; i < n; ++i) g[i] = -d * x[i];
            g[n] = d;
        }
    } else {
        KernelGradientLayer(gGradient.Row(l, 0), x, delta, n, layer.units);
    }
}

template <bool Replace>
int CaseGradient(Network& net, const double* row)
{
    grad::LoadInputs(net, row, gTrainingNoise);
    NetForward(net);
    const int last = net.LayerCount() - 1;
    const Layer& out = net.layers[last];
    // Without a linear output layer there is nothing to train, but the outputs are computed, so
    // the caller can still take the case error.
    if (!grad::LinearPsp(out)) return 1;

    double* delta = gDeltas.Layer(last);
    grad::OutputDeltas(net, out, row + RowInputCount(net), delta);
    if (grad::AnyDiverged(delta, out.units)) return 0;
    StoreLayerGradient<Replace>(out, last, out.connections[last - 1].sourceUnits, net.layers[last - 1].outputs.data(),
                                delta);
    for (int l = last - 1; l >= 1 && grad::LinearPsp(net.layers[l]); --l) {
        const Layer& layer = net.layers[l];
        double* d = gDeltas.Layer(l);
        grad::HiddenDeltas(layer, net.layers[l + 1], net.layers[l + 1].connections[l], gDeltas.Layer(l + 1), d);
        // The layers above are already stored by now, so after a 0 here gGradient holds part of
        // this case.
        if (grad::AnyDiverged(d, layer.units)) return 0;
        StoreLayerGradient<Replace>(layer, l, layer.connections[l - 1].sourceUnits, net.layers[l - 1].outputs.data(),
                                    d);
    }
    return 1;
}

} // namespace

int TrnAccumGradient(Network* net, double* row) { return CaseGradient<false>(*net, row); }

int TrnAccumGradientLm(Network* net, double* row) { return CaseGradient<true>(*net, row); }

void TrnZeroGradient(Network*)
{
    if (!gGradient.Empty()) gGradient.Fill(0.0);
}

double TrnGradientCaseStep(Network* net, double* row)
{
    if (!TrnAccumGradient(net, row)) {
        gTrainingAborted = 1;
        ShowErrorMsg(3);
        return 0.0;
    }
    // Works on the outputs that the forward pass of the gradient step left in the network, so the
    // case is not run twice.
    return net->errorFunction->function(*net, row + RowInputCount(*net));
}

int TrnGradientPass(Network* net, PatternSet* set, double* errorSum)
{
    double sum = 0.0;
    const int inputs = RowInputCount(*net);
    for (int c = 0; c < set->cases; ++c) {
        if (set->subsetCodes[c] != kSubsetTraining) continue;
        double* row = gCaseRowAccessor(&net->io, set, c);
        if (!row) continue;  // inside the lead of a time series
        // On divergence *errorSum is not written, and the gradients of the earlier cases stay
        // added.
        if (!TrnAccumGradient(net, row)) return 0;
        sum += net->errorFunction->function(*net, row + inputs);
    }
    *errorSum = sum;
    return 1;
}
