/*
 * Trains weights and unit gains together, one case at a time. The forward pass stores each layer's
 * outputs times their gains in gGainedOutputs, and the backward pass uses those products as the
 * inputs of the weights it moves, from the output layer down. The plain outputs stay in the
 * network because a gain's own slope is taken from them. The set-up must come before either pass,
 * as both index the gain arrays by layer.
 */
#include "engine/training/gain_backprop.h"

#include <algorithm>

#include "engine/cases/pattern_cache.h"
#include "engine/network/forward_pass.h"
#include "engine/network/unit_dispatch.h"
#include "engine/numerics/gradient_kernels.h"
#include "engine/training/backprop.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_params.h"

namespace {

using grad::LinearPsp;

void GainOutputs(const Layer& layer, const double* gain, double* gained)
{
    const double* y = layer.outputs.data();
    for (int j = 0; j < layer.units; ++j) gained[j] = gain[j] * y[j];
}

void FreeGainArrays()
{
    TrnFreeUnitArrays(gGains);
    TrnFreeUnitArrays(gGainedOutputs);
    TrnFreeUnitArrays(gGainChanges);
}

}  // namespace

int TrnSetupGain(Network* net)
{
    if (!TrnSetupBackprop(net)) return 0;
    // Only newly allocated gains are set to 1.0, which makes the first pass equal the plain one;
    // gains that already exist keep their trained values.
    if (gGains.Empty() && TrnAllocUnitArrays(*net, gGains))
        for (auto& layer : gGains.layers) std::fill(layer.begin(), layer.end(), 1.0);
    if (gGainedOutputs.Empty()) TrnAllocUnitArrays(*net, gGainedOutputs);
    if (gGainChanges.Empty()) TrnAllocUnitArrays(*net, gGainChanges);
    if (!gGains.Empty() && !gGainedOutputs.Empty() && !gGainChanges.Empty()) return 1;
    TrnFreeGain(net);
    return 0;
}

void TrnFreeGain(Network* net)
{
    TrnFreeBackprop(net);
    FreeGainArrays();
}

int TrnForwardGain(Network& net)
{
    if (net.layers.empty()) return 1;
    NetUpdateContextUnits(net);
    const Layer& input = net.layers[0];
    int finite = unit_dispatch::NonFiniteMark(input.outputs.data(), input.units) == 0.0 ? 1 : 0;
    GainOutputs(input, gGains.Layer(0), gGainedOutputs.Layer(0));
    for (int l = 1; l < net.LayerCount(); ++l) {
        // A value that is not finite clears the flag but does not stop the pass, so the gained
        // outputs are filled for every layer.
        finite &= NetForwardLayer(net, l, gGainedOutputs.Layer(l - 1));
        GainOutputs(net.layers[l], gGains.Layer(l), gGainedOutputs.Layer(l));
    }
    return finite;
}

int TrnBackpropGainCase(Network* net, double* row)
{
    Network& nw = *net;
    const double eta = gStartEta, mu = gStartMomentum, lambda = gWeigendLambda, s = gWeigendScale;
    grad::LoadInputs(nw, row, gTrainingNoise);
    TrnForwardGain(nw);
    const int last = nw.LayerCount() - 1;
    const int moved = TrnMoveOutputLayer(nw, row, gGainedOutputs.Layer(last - 1));
    // An output layer that cannot be trained (-1) counts as a step done; only divergence gives 0.
    if (moved != 1) return moved < 0 ? 1 : 0;

    // Layer l's gains move with the layer above, whose weights have just
    // moved; the descent into layer l goes on while it sums its inputs.
    for (int l = last - 1; l >= 0; --l) {
        Layer& layer = nw.layers[l];
        const Layer& above = nw.layers[l + 1];
        double* d = gDeltas.Layer(l);
        grad::DeltaSums(layer, above, above.connections[l], gDeltas.Layer(l + 1), d);
        double* gain = gGains.Layer(l);
        double* previous = gGainChanges.Layer(l);
        const double* y = layer.outputs.data();
        for (int j = 0; j < layer.units; ++j) {
            // The error slope at the gained output. As that is gain * y, the slope at y is sum *
            // gain and the slope at the gain is sum * y.
            const double sum = d[j];
            d[j] = sum * gain[j];  // through the gain the forward pass used
            // With sum 0.5, y 0.8, gain 2, eta 0.1 and neither momentum nor elimination, the
            // change is 0.04 and the gain becomes 2.04, while d is 1.0 from the old gain.
            const double change = mu * previous[j] + eta * (sum * y[j] - WeightDecayTerm(gain[j], lambda, s));
            previous[j] = change;
            gain[j] += change;
        }
        // Layer 0 has no incoming weights. At a layer that does not sum its inputs the descent
        // ends after its own gains have moved.
        if (l == 0 || !LinearPsp(layer)) break;
        // Left until the gains are done, since their change needs the sums without the
        // activation's slope.
        grad::ScaleBySlope(layer, d);
        // The layers above have already moved by now and are not restored.
        if (grad::AnyDiverged(d, layer.units)) return 0;
        TrnMoveLayer(layer, l, gGainedOutputs.Layer(l - 1), d);
    }
    return 1;
}

double TrnBackpropGainCaseStep(Network* net, double* row)
{
    return TrnOnlineStepResult(net, row, TrnBackpropGainCase(net, row));
}

double TrnVerifyGainCase(Network* net, double* row)
{
    // Measures without the training noise, so the same weights and gains give the case the same
    // inputs each time.
    grad::LoadInputs(*net, row, 0.0);
    return TrnVerifiedError(net, row, TrnForwardGain(*net));
}

void TrnGainHelper(Network* net)
{
    Network& nw = *net;
    // Without gain arrays that match the network there is nothing to fold.
    if (gGains.layers.size() != nw.layers.size()) return;
    // Stops before the output layer, which has no outgoing weights to take a gain; the step does
    // not train its gains either.
    for (int l = 0; l + 1 < nw.LayerCount(); ++l) {
        Layer& above = nw.layers[l + 1];
        if (!LinearPsp(above)) continue;
        LayerConnection& conn = above.connections[l];
        double* gain = gGains.Layer(l);
        for (int k = 0; k < above.units; ++k) {
            double* w = conn.Row(k);
            // The product stays the same: a weight of 0.5 behind a gain of 2 becomes 1.0 behind a
            // gain of 1.
            for (int j = 0; j < conn.sourceUnits; ++j) w[j] *= gain[j];
        }
        std::fill(gain, gain + nw.layers[l].units, 1.0);
        // At a gain of 1.0 the gained outputs are the plain ones, so the stored copy is brought
        // into line.
        std::copy(nw.layers[l].outputs.begin(), nw.layers[l].outputs.end(), gGainedOutputs.Layer(l));
    }
}
