#pragma once
// The steps of a backward pass that on-line and batch gradient training
// share: loading a case's inputs, the activation slopes of a layer, the
// deltas of a hidden layer from the layer above, and the divergence bound.
#include <algorithm>
#include <cstddef>

#include "engine/core/random.h"
#include "engine/network/network.h"
#include "engine/network/unit_functions.h"
#include "engine/numerics/vector_kernels.h"

namespace grad {

constexpr double kDeltaLimit = 1e12;

// Beyond the bound in magnitude, or not a number.
inline bool Diverged(double delta) { return !((delta <= kDeltaLimit) & (delta >= -kDeltaLimit)); }

// Without a branch per unit: a diverging case is rare, and a whole layer is
// checked in the time of a few mispredicted branches. The deltas of a block
// of cases go through the vector kernel; a short layer's loop costs less
// than the call.
inline bool AnyDiverged(const double* delta, std::size_t n)
{
    if (n >= 64) return KernelAnyBeyond(delta, n, kDeltaLimit);
    bool diverged = false;
    for (std::size_t j = 0; j < n; ++j) diverged |= Diverged(delta[j]);
    return diverged;
}

inline bool LinearPsp(const Layer& layer) { return layer.psp == &gPspTable[kPspLinear]; }

// Which units of layer 0 the training noise reaches: every one (back
// propagation's case step), or only those copied from the case, leaving a
// recurrent network's context units as the forward pass sets them.
enum class NoiseReach { AllUnits, CopiedInputs };

// The input part of the row into layer 0, with uniform noise in
// [-noise, +noise) on the units the reach names when noise is not 0.
inline void LoadInputs(Network& net, const double* row, double noise, NoiseReach reach = NoiseReach::AllUnits)
{
    Layer& input = net.layers[0];
    const int n = std::min(RowInputCount(net), input.units);
    std::copy(row, row + n, input.outputs.begin());
    if (noise != 0.0) {
        const int noisy = reach == NoiseReach::AllUnits ? input.units : n;
        for (int i = 0; i < noisy; ++i) input.outputs[std::size_t(i)] += (2.0 * RandomUniform() - 1.0) * noise;
    }
}

// The activation slope from n unit outputs y (of one case, or the rows of a
// block of cases), without a call per unit for the usual activations.
inline void ScaleBySlope(const ActivationEntry* activation, const double* y, std::size_t n, double* delta)
{
    if (activation == &gActivationTable[kActLogistic]) {
        for (std::size_t j = 0; j < n; ++j) delta[j] *= DerivLogistic(y[j]);
    } else if (activation == &gActivationTable[kActHyperbolic]) {
        for (std::size_t j = 0; j < n; ++j) delta[j] *= DerivHyperbolic(y[j]);
    } else if (activation != &gActivationTable[kActLinear]) {
        const DerivativeFn slope = activation->derivative;
        for (std::size_t j = 0; j < n; ++j) delta[j] *= slope(y[j]);
    }
}

inline void ScaleBySlope(const Layer& layer, double* delta)
{
    ScaleBySlope(layer.activation, layer.outputs.data(), static_cast<std::size_t>(layer.units), delta);
}

// The output deltas (pointing downhill) of one case's outputs y: the
// combined output delta, or the activation slope times the error derivative.
inline void OutputDeltas(const Network& net, const Layer& out, const double* y, const double* target, double* delta)
{
    if (net.outputDelta) {
        for (int j = 0; j < out.units; ++j) delta[j] = net.outputDelta(y[j], target[j]);
    } else {
        const ErrorDerivFn derivative = net.errorDerivative;
        for (int j = 0; j < out.units; ++j) delta[j] = derivative(y[j], target[j]);
        ScaleBySlope(out.activation, y, static_cast<std::size_t>(out.units), delta);
    }
}

inline void OutputDeltas(const Network& net, const Layer& out, const double* target, double* delta)
{
    OutputDeltas(net, out, out.outputs.data(), target, delta);
}

// The sums over the units k of the layer above of delta_k x w_kj, one for
// every unit j of `layer`. Row k of the connection above holds the weights
// from every unit j here.
inline void DeltaSums(const Layer& layer, const Layer& above, const LayerConnection& conn, const double* upper,
                      double* d)
{
    std::fill(d, d + layer.units, 0.0);
    for (int k = 0; k < above.units; ++k) {
        const double dk = upper[k];
        const double* w = conn.Row(k);
        for (int j = 0; j < layer.units; ++j) d[j] += dk * w[j];
    }
}

// The deltas of `layer` from those of the layer above through its weights:
// slope x the sum over k of delta_k x w_kj.
inline void HiddenDeltas(const Layer& layer, const Layer& above, const LayerConnection& conn, const double* upper,
                         double* d)
{
    DeltaSums(layer, above, conn, upper, d);
    ScaleBySlope(layer, d);
}

}  // namespace grad
