#pragma once
// The pieces the tables of "one network of each kind" are made of, for the
// tests that hold a network's outside form (C source, ONNX model) against
// the engine: networks built from a design and a seed, their functions,
// factors and thresholds set by hand, and each case's inputs of every kind.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text_lines.h"
#include "tests/support/codegen_test_support.h"

namespace netrows {

using designtest::DesignVar;

// Multiplies the weights of the linear-PSP layers, for outputs that decide clearly.
inline void Gain(Network& net, double gain)
{
    for (int l = 1; l < net.LayerCount(); ++l)
        if (PspIndexOf(net.layers[l].psp) == kPspLinear)
            for (double& w : net.layers[l].connections[l - 1].weights) w *= gain;
}

// Sets the layer functions from layer 1 on (a value below 0 keeps the creator's).
inline void Functions(Network& net, const std::vector<int>& activations, const std::vector<int>& psps = {})
{
    for (std::size_t i = 0; i < activations.size(); ++i)
        if (activations[i] >= 0) net.layers[i + 1].activation = &gActivationTable[activations[i]];
    for (std::size_t i = 0; i < psps.size(); ++i)
        if (psps[i] >= 0) net.layers[i + 1].psp = &gPspTable[psps[i]];
}

// Scale and shift of variable v.
inline void Factors(Network& net, int v, double scale, double shift)
{
    net.io.scale[v] = scale;
    net.io.shift[v] = shift;
}

// Off and on values of a nominal variable, copied into its factors as the
// conversion's set-up does.
inline void OffOn(Network& net, int v, double off, double on)
{
    net.io.parameter1[v] = off;
    net.io.parameter2[v] = on;
    Factors(net, v, on, off);
}

inline void Classify(Network& net, int by, double accept, double reject)
{
    net.io.classifyBy = by;
    net.io.accept = accept;
    net.io.reject = reject;
}

// Substitutes from the seed: frequencies for nominal units, raw values else.
inline void Substitutes(Network& net, std::uint64_t seed)
{
    codegentest::Numbers r(seed + 1000);
    for (double& s : net.io.substitutes) s = r.Next(0.0, 1.0);
}

// A network of the design with weights and substitutes drawn from the seed,
// left in gCurrentNetwork; null when the design cannot be built.
inline Network* Build(int type, std::vector<DesignVar> inputs, std::vector<DesignVar> outputs,
                      std::vector<double> units, std::uint64_t seed, int steps = 1)
{
    Network* net = codegentest::Create(type, inputs, outputs, units, steps);
    if (!net) return nullptr;
    codegentest::FillWeights(*net, seed);
    Substitutes(*net, seed);
    return net;
}

// A nominal variable of that many values, named after it.
inline DesignVar Nominal(const char* name, int values, int conversion)
{
    DesignVar v{name, {}, static_cast<double>(conversion)};
    for (int k = 0; k < values; ++k) v.values.push_back(std::string(name) + std::to_string(k + 1));
    return v;
}

inline DesignVar Var(const char* name, int conversion) { return {name, {}, static_cast<double>(conversion)}; }

// The inputs of one case, steps oldest first: values of every kind, missing
// ones among them, and nominal values that are not states.
inline std::vector<double> CaseInputs(const IoRecord& io, int c, codegentest::Numbers& r)
{
    std::vector<double> in;
    for (int v = 0; v < io.inputs; ++v) {
        for (int t = 0; t < io.steps; ++t) {
            const int pick = c * 7 + v * 3 + t;
            const int conversion = io.ConversionOf(v);
            if (conversion == kConvOneOfN) {
                const int n = io.NominalCount(v);
                const double odd[] = {kMissingValue, 0.0, n + 1.0, 1.5};
                in.push_back(pick % (n + 4) < n ? pick % (n + 4) + 1 : odd[pick % (n + 4) - n]);
            } else if (conversion == kConvTwoState) {
                const double values[] = {1.0, 2.0, 1.5, kMissingValue, 2.0, 1.0};
                in.push_back(values[pick % 6]);
            } else {
                const double x = r.Next(-2.0, 3.0);
                in.push_back(pick % 6 == 5 ? kMissingValue : x);
            }
        }
    }
    return in;
}

}  // namespace netrows
