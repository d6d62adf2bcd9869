/*
 * Scores a network's outputs against targets, and sizes, connects and releases the records it is
 * built from. The error functions read outputs already stored in the layers, so a forward pass
 * must come first. NetSetErrorFunction installs an entry of gErrorTable with its derivative, then
 * has NetSelectOutputDelta look for a combined delta in gOutputDeltaTable. That choice also
 * depends on the output layer's activation, so it must be made again when that changes.
 */
#include "engine/network/network.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<Network> gCurrentNetwork;

namespace {

const double* OutputsOf(const Network& net) { return net.OutputLayer().outputs.data(); }
int OutputCountOf(const Network& net) { return net.OutputLayer().units; }

}  // namespace

double ErrSumSquared(const Network& net, const double* t)
{
    const double* y = OutputsOf(net);
    const int n = OutputCountOf(net);
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = t[i] - y[i];
        s += d * d;
    }
    return s / n;
}

double ErrCityBlock(const Network& net, const double* t)
{
    const double* y = OutputsOf(net);
    const int n = OutputCountOf(net);
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += std::fabs(t[i] - y[i]);
    // Squared because the caller takes the root, which gives back the mean absolute difference:
    // differences 1 and 3 have mean 2, returned as 4.
    s /= n;
    return s * s;
}

double ErrEntropySingle(const Network& net, const double* t)
{
    const double y = std::clamp(OutputsOf(net)[0], kEntropyClamp, 1.0 - kEntropyClamp);
    const double e = t[0] * std::log(y) + (1.0 - t[0]) * std::log(1.0 - y);
    return e * e;
}

double ErrEntropyMultiple(const Network& net, const double* t)
{
    const double* y = OutputsOf(net);
    const int n = OutputCountOf(net);
    double s = 0.0;
    // A zero target adds nothing, and skipping it avoids dividing by 0. Target 1 with output 0.5
    // gives ln 0.5, about -0.69, returned squared as about 0.48.
    for (int i = 0; i < n; ++i)
        if (t[i] != 0.0) s += t[i] * std::log(y[i] / t[i]);
    return s * s;
}

double ErrKohonen(const Network& net, const double*)
{
    if (net.LayerCount() < 2) return 0.0;
    const std::vector<double>& out = net.layers[1].outputs;
    const double smallest = *std::min_element(out.begin(), out.end());
    return smallest * smallest;
}

double ErrDerivSumSquared(double y, double t) { return t - y; }
double ErrDerivCityBlock(double y, double t) { return t > y ? 1.0 : -1.0; }
double ErrDerivEntropySingle(double y, double t) { return (t - y) / ((1.0 - y) * y); }
double ErrDerivEntropyMultiple(double y, double t) { return t / y; }
double ErrDerivKohonen(double, double) { return 0.0; }
double ErrConstMinusOne(double, double) { return -1.0; }

// The entropy derivative divides by (1 - y) * y and the logistic slope multiplies by it;
// cancelling them leaves t - y, which stays finite when y is exactly 0 or 1.
double DeltaLogisticEntropy(double y, double t) { return t - y; }
double DeltaSoftmaxEntropy(double y, double t) { return t - y; }

const ErrorEntry gErrorTable[kErrorCount] = {
    {"Sum-squared", ErrSumSquared, ErrDerivSumSquared},
    {"City block", ErrCityBlock, ErrDerivCityBlock},
    {"Entropy (single)", ErrEntropySingle, ErrDerivEntropySingle},
    {"Entropy (multiple)", ErrEntropyMultiple, ErrDerivEntropyMultiple},
    {"Kohonen", ErrKohonen, ErrDerivKohonen},
};

const OutputDeltaRow gOutputDeltaTable[kOutputDeltaCount] = {
    {&gActivationTable[kActLogistic], &gErrorTable[kErrEntropySingle], DeltaLogisticEntropy},
    {&gActivationTable[kActSoftmax], &gErrorTable[kErrEntropyMultiple], DeltaSoftmaxEntropy},
};

void LayerSetUnits(Layer& layer, int units, int width, int layerCount)
{
    layer.units = units;
    layer.width = width;
    layer.classLabels.assign(units, 0.0);
    layer.unitNames.assign(units, std::string());
    layer.outputs.assign(units, 0.0);
    layer.thresholds.assign(units, 0.0);
    layer.connections.assign(layerCount, LayerConnection{});
}

void ConnSetBlock(LayerConnection& conn, int sourceUnits, int destinationUnits)
{
    // The cast makes the product a size_t, so large layers do not overflow int. Allocating first
    // leaves the unit counts unchanged if it throws.
    conn.weights.assign(static_cast<std::size_t>(sourceUnits) * destinationUnits, 0.0);
    conn.sourceUnits = sourceUnits;
    conn.destinationUnits = destinationUnits;
    conn.fixed = 0;
}

void ConnClear(LayerConnection& conn)
{
    conn.sourceUnits = 0;
    conn.destinationUnits = 0;
    conn.fixed = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<double>().swap(conn.weights);
}

void NetSetErrorFunction(Network& net, const ErrorEntry* error)
{
    net.errorFunction = error;
    net.errorDerivative = error->derivative;
    NetSelectOutputDelta(net);
}

void NetSelectOutputDelta(Network& net)
{
    // Cleared first, so a pair without a row does not keep the delta of an earlier choice.
    net.outputDelta = nullptr;
    if (net.layers.empty()) return;
    const ActivationEntry* act = net.OutputLayer().activation;
    for (const OutputDeltaRow& row : gOutputDeltaTable) {
        // Entries are matched by address, so both pointers must point into the shared tables; an
        // equal copy would not match.
        if (row.activation == act && row.error == net.errorFunction) {
            net.outputDelta = row.delta;
            return;
        }
    }
}

void NetFree(std::unique_ptr<Network>& net) { net.reset(); }
