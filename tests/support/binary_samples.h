/*
 * Builds sample data and reports where two copies of it part. EveryNetworkType passes each design
 * to BuildSample, which works through the global design and gCurrentNetwork, and FillAwkward then
 * overwrites the numbers in place; SamplePatternSet fills a pattern set directly. The two
 * Difference functions go through a pair field by field, compare counts before indexing by them,
 * and compare doubles with SameBits, so an empty result means equal down to the bit in the fields
 * they cover.
 */
#pragma once
// Networks of every type and pattern sets whose values test every bit of a
// binary file (signed zeros, subnormals, the missing value, values no short
// decimal holds), and comparisons that tell the first field that differs.
// Shared by the binary-file tests, the fuzz seeds and the benchmark; needs
// no test framework.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/cases/pattern_set.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "tests/support/design_support.h"

namespace binsample {

// Values that a 6-digit text would change; cycled through every double.
inline double Awkward(int k)
{
    static const double values[] = {
        1.0 / 3.0,         -0.0, 5e-324, -2.2250738585072014e-308, 1e300, -7.123456789012345, 0.1, 3.141592653589793,
        12345.678901234567};
    // An odd k gives the table value unchanged, an even k scales it slightly. So k = 0 and k = 9
    // both give 1/3, while k = 18 gives 1/3 * (1 + 1.8e-8).
    return values[k % 9] * (k % 2 ? 1.0 : 1.0 + k * 1e-9);
}

// Gives every threshold, weight, factor, substitute and class code a value
// of its own.
inline void FillAwkward(Network& net)
{
    // One counter runs through the layers and on into the conversion factors, so fields next to
    // each other get different values and a swap of two of them shows up. The arrays must already
    // have their full size, as nothing here resizes them.
    int k = 0;
    for (Layer& layer : net.layers) {
        for (int u = 0; u < layer.units; ++u) {
            layer.thresholds[u] = Awkward(k++);
            // The codes repeat as 0, missing, 2, so a layer of three units or more holds a missing
            // one.
            layer.classLabels[u] = u % 3 == 0 ? 0.0 : (u % 3 == 1 ? kMissingValue : 2.0);
            // Even units stay unnamed, so empty and filled names alternate: "", "unit 1", "",
            // "unit 3".
            layer.unitNames[u] = u % 2 ? "unit " + std::to_string(u) : "";
        }
        for (LayerConnection& conn : layer.connections)
            for (double& w : conn.weights) w = Awkward(k++);
    }
    IoRecord& io = net.io;
    for (int v = 0; v < io.Variables(); ++v) {
        io.scale[v] = Awkward(k++);
        io.shift[v] = Awkward(k++);
        io.parameter1[v] = Awkward(k++);
        io.parameter2[v] = Awkward(k++);
        // The remainder keeps the policy a valid code and steps through all of them when there are
        // enough variables.
        io.missingPolicy[v] = v % kMissingPolicyCount;
    }
    for (double& s : io.substitutes) s = Awkward(k++);
    io.accept = 0.9123456789;
    io.reject = 1.0 / 7.0;
}

// what is a label for messages; net may be null when the creator refused the design.
struct NetworkSample {
    std::string what;
    std::unique_ptr<Network> net;
};

// Built by the creators, then filled with awkward values. Null when a
// creator refused.
inline std::unique_ptr<Network> BuildSample(int designType, const std::vector<designtest::DesignVar>& inputs,
                                            const std::vector<designtest::DesignVar>& outputs,
                                            const std::vector<double>& units, int steps = 1)
{
    // The creator takes no arguments, so the design has to be set before it is called.
    designtest::SetDesign(designType, inputs, outputs, units, {}, steps);
    if (!gNetCreatorsByDesignType[designType]()) return nullptr;
    // Moving the network out leaves the global empty and makes the caller the only owner.
    std::unique_ptr<Network> net = std::move(gCurrentNetwork);
    FillAwkward(*net);
    return net;
}

// One network of each of the seven types, some of them with every
// conversion, time windows and fixed connections.
inline std::vector<NetworkSample> EveryNetworkType()
{
    using designtest::DesignVar;
    using designtest::Numeric;
    // One variable for each kind of input conversion. Three colours take three units and the other
    // five variables one each, 8 in all; two time steps make the 16 input units of the first
    // sample.
    const std::vector<DesignVar> everyInput = {{"minimax", {}, kConvMinimax},
                                               {"colour", {"red", "green", "blue"}, kConvOneOfN},
                                               {"flag", {"no", "yes"}, kConvTwoState},
                                               {"mean sd", {}, kConvMeanSd},
                                               {"", {}, kConvExplicit},
                                               {"raw", {}, kConvNone}};
    // These need 2 + 1 + 1 = 4 output units, the last number in the first sample's layer sizes.
    const std::vector<DesignVar> outputs = {
        {"Kind", {"p", "q"}, kConvOneOfN}, {"y", {}, kConvMeanSd}, {"t", {"off", "on"}, kConvTwoState}};
    const DesignVar classOutput{"Class", {"A", "B", "C"}, kConvOneOfN};
    std::vector<NetworkSample> samples;
    samples.push_back(
        {"multilayer perceptron, two steps", BuildSample(kDesignMlp, everyInput, outputs, {16, 5, 4}, 2)});
    samples.push_back({"radial basis function", BuildSample(kDesignRbf, Numeric(2), {classOutput}, {2, 4, 3})});
    samples.push_back(
        {"kohonen", BuildSample(kDesignKohonen, Numeric(2), {{"Class", {"A", "B", "C"}, kConvKohonen}}, {2, 6})});
    samples.push_back({"linear", BuildSample(kDesignLinear, Numeric(2), Numeric(1, "Y"), {2, 1})});
    samples.push_back({"probabilistic", BuildSample(kDesignProbabilistic, Numeric(2), {classOutput}, {2, 5, 3, 3})});
    samples.push_back(
        {"generalized regression", BuildSample(kDesignRegression, Numeric(2), Numeric(2, "Y"), {2, 5, 3, 2})});
    samples.push_back({"simple recurrent", BuildSample(kDesignRecurrent, Numeric(2), Numeric(1, "Y"), {5, 3, 1})});
    for (NetworkSample& s : samples)
        if (s.net) {
            // The normalisations are pointers into a global table, and NetworkDifference compares
            // the pointers, so a network read back has to point at the same entries.
            s.net->io.inputNormalisation = &gVecNormTable[kVecNormUnitLength];
            s.net->io.outputNormalisation = &gVecNormTable[kVecNormUnitSum];
        }
    // Only the first sample, the one with two steps, gets these; the others keep what their
    // creators set.
    samples[0].net->io.lookahead = 1;
    samples[0].net->io.classifyBy = 0;
    return samples;
}

inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // Comparing bytes tells -0.0 from 0.0, which == would call equal, and accepts a NaN that has
    // the same bits. The empty case is split off because data() may then be null, which memcmp
    // must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first field in which the networks differ, or "" when every field is
// equal and every double the same bits.
inline std::string NetworkDifference(const Network& a, const Network& b)
{
    if (a.type != b.type) return "type";
    if (a.errorFunction != b.errorFunction || a.errorDerivative != b.errorDerivative) return "error function";
    if (a.outputDelta != b.outputDelta) return "output delta";
    // Checked before the loop, which uses one index for the layers of both networks.
    if (a.LayerCount() != b.LayerCount()) return "layer count";
    for (int l = 0; l < a.LayerCount(); ++l) {
        const Layer& x = a.layers[l];
        const Layer& y = b.layers[l];
        const std::string at = " of layer " + std::to_string(l);
        if (x.units != y.units || x.width != y.width) return "units or width" + at;
        if (x.activation != y.activation || x.psp != y.psp) return "functions" + at;
        if (!SameBits(x.thresholds, y.thresholds)) return "thresholds" + at;
        if (!SameBits(x.classLabels, y.classLabels)) return "class codes" + at;
        if (x.unitNames != y.unitNames) return "unit names" + at;
        // The outputs of a are compared with zeros, one for each unit, and those of b are not
        // read, so the order of the arguments matters here.
        if (x.outputs != std::vector<double>(y.units, 0.0)) return "outputs" + at;
        // The counts must agree before the loop indexes both lists. A message then names both
        // ends, such as "weights from layer 0 of layer 2".
        if (x.connections.size() != y.connections.size()) return "connection records" + at;
        for (std::size_t j = 0; j < x.connections.size(); ++j) {
            const LayerConnection& p = x.connections[j];
            const LayerConnection& q = y.connections[j];
            if (p.sourceUnits != q.sourceUnits || p.destinationUnits != q.destinationUnits || p.fixed != q.fixed)
                return "connection from layer " + std::to_string(j) + at;
            if (!SameBits(p.weights, q.weights)) return "weights from layer " + std::to_string(j) + at;
        }
    }
    const IoRecord& p = a.io;
    const IoRecord& q = b.io;
    if (p.inputs != q.inputs || p.outputs != q.outputs || p.inputUnits != q.inputUnits ||
        p.outputUnits != q.outputUnits)
        return "conversion counts";
    if (p.steps != q.steps || p.lookahead != q.lookahead || p.classifyBy != q.classifyBy)
        return "time window or classify-by";
    if (p.inputNormalisation != q.inputNormalisation || p.outputNormalisation != q.outputNormalisation)
        return "vector normalisations";
    if (!SameBits(p.accept, q.accept) || !SameBits(p.reject, q.reject)) return "thresholds of classification";
    if (!SameBits(p.conversion, q.conversion) || !SameBits(p.missingPolicy, q.missingPolicy)) return "conversions";
    if (!SameBits(p.parameter1, q.parameter1) || !SameBits(p.parameter2, q.parameter2)) return "range parameters";
    if (!SameBits(p.shift, q.shift) || !SameBits(p.scale, q.scale)) return "factors";
    if (!SameBits(p.substitutes, q.substitutes)) return "substitutes";
    if (p.names != q.names) return "variable names";
    if (p.nominalValues != q.nominalValues) return "nominal values";
    return "";
}

// A set of three variables (the middle one nominal) and seven cases of
// every subset, with missing and awkward values and some names.
inline PatternSet SamplePatternSet()
{
    PatternSet set;
    set.variables = 3;
    set.cases = 7;
    // The two sizes above must be set first; the lines below index nominalLists, caseNames and
    // rows and rely on the room made here.
    PatAllocArrays(set);
    // The middle variable is both input and output, which is why three variables give two inputs
    // and two outputs.
    set.inputFlags = {1, 1, 0};
    set.outputFlags = {0, 1, 1};
    set.inputs = 2;
    set.outputs = 2;
    set.names = {"first", "", "third"};
    set.nominalLists[1] = {"low", "", "high"};
    set.subsetCodes = {0, 1, 2, 3, 0, 0, 1};
    // These counts must match subsetCodes: code 0 occurs three times, 1 twice and 2 once. The
    // single case with code 3 is in none of them, so they add up to 6 of 7.
    set.training = 3;
    set.verification = 2;
    set.test = 1;
    for (int c = 0; c < set.cases; ++c) {
        set.caseNames[c] = c % 3 ? "case " + std::to_string(c) : "";
        // The nominal value is a code counted from 1, so case 4 has 4 % 3 + 1 = 2, the empty name
        // in the list. Case 4 is also the one with its third value missing.
        set.rows[c] = {Awkward(c), static_cast<double>(c % 3 + 1), c == 4 ? kMissingValue : Awkward(c + 5)};
    }
    return set;
}

// The first stored field in which the sets differ, or "".
inline std::string PatternSetDifference(const PatternSet& a, const PatternSet& b)
{
    // Equal case counts are what allow the loops below to index both sets with the same c.
    if (a.variables != b.variables || a.cases != b.cases) return "size";
    if (a.inputs != b.inputs || a.outputs != b.outputs) return "role counts";
    if (a.training != b.training || a.verification != b.verification || a.test != b.test) return "subset counts";
    for (int c = 0; c < a.cases; ++c)
        if (!SameBits(a.rows[c], b.rows[c])) return "values of case " + std::to_string(c);
    if (a.inputFlags != b.inputFlags || a.outputFlags != b.outputFlags) return "roles";
    for (int c = 0; c < a.cases; ++c) {
        if (a.subsetCodes[c] != b.subsetCodes[c]) return "subset of case " + std::to_string(c);
        if (a.caseNames[c] != b.caseNames[c]) return "name of case " + std::to_string(c);
    }
    if (a.names != b.names) return "variable names";
    if (a.nominalLists != b.nominalLists) return "nominal values";
    return "";
}

}  // namespace binsample
