#pragma once
// The steps of a backward pass that on-line and batch gradient training
// share: loading a case's inputs, the activation slopes of a layer, the
// deltas of a hidden layer from the layer above, and the divergence bound.
#include <algorithm>

#include "engine/backprop.h"
#include "engine/network.h"
#include "engine/random.h"
#include "engine/unit_functions.h"

namespace grad {

constexpr double kDeltaLimit = 1e12;

// Beyond the bound in magnitude, or not a number.
inline bool Diverged(double delta) { return !((delta <= kDeltaLimit) & (delta >= -kDeltaLimit)); }

// Without a branch per unit: a diverging case is rare, and a whole layer is
// checked in the time of a few mispredicted branches.
inline bool AnyDiverged(const double* delta, int n)
{
    bool diverged = false;
    for (int j = 0; j < n; ++j) diverged |= Diverged(delta[j]);
    return diverged;
}

inline bool LinearPsp(const Layer& layer) { return layer.psp == &gPspTable[kPspLinear]; }

// The input part of the row into layer 0, with uniform noise in
// [-noise, +noise) on each unit when noise is not 0.
inline void LoadInputs(Network& net, const double* row, double noise)
{
    Layer& input = net.layers[0];
    const int n = std::min(RowInputCount(net), input.units);
    std::copy(row, row + n, input.outputs.begin());
    if (noise != 0.0) {
        for (double& x : input.outputs) x += (2.0 * RandomUniform() - 1.0) * noise;
    }
}

// The activation slope from the unit outputs, without a call per unit for
// the usual activations.
inline void ScaleBySlope(const Layer& layer, double* delta)
{
    const double* y = layer.outputs.data();
    const int n = layer.units;
    if (layer.activation == &gActivationTable[kActLogistic]) {
        for (int j = 0; j < n; ++j) delta[j] *= DerivLogistic(y[j]);
    } else if (layer.activation == &gActivationTable[kActHyperbolic]) {
        for (int j = 0; j < n; ++j) delta[j] *= DerivHyperbolic(y[j]);
    } else if (layer.activation != &gActivationTable[kActLinear]) {
        const DerivativeFn slope = layer.ActivationDerivative();
        for (int j = 0; j < n; ++j) delta[j] *= slope(y[j]);
    }
}

// The output deltas (pointing downhill): the combined output delta, or the
// activation slope times the error derivative.
inline void OutputDeltas(const Network& net, const Layer& out, const double* target, double* delta)
{
    const double* y = out.outputs.data();
    if (net.outputDelta) {
        for (int j = 0; j < out.units; ++j) delta[j] = net.outputDelta(y[j], target[j]);
    } else {
        const ErrorDerivFn derivative = net.errorDerivative;
        for (int j = 0; j < out.units; ++j) delta[j] = derivative(y[j], target[j]);
        ScaleBySlope(out, delta);
    }
}

// The deltas of `layer` from those of the layer above through its weights:
// slope x the sum over k of delta_k x w_kj. Row k of the connection above
// holds the weights from every unit j here.
inline void HiddenDeltas(const Layer& layer, const Layer& above, const LayerConnection& conn, const double* upper,
                         double* d)
{
    std::fill(d, d + layer.units, 0.0);
    for (int k = 0; k < above.units; ++k) {
        const double dk = upper[k];
        const double* w = conn.Row(k);
        for (int j = 0; j < layer.units; ++j) d[j] += dk * w[j];
    }
    ScaleBySlope(layer, d);
}

} // namespace grad
