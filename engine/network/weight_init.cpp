#include "engine/network/weight_init.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_settings.h"
#include "engine/core/random.h"

const LayerInitFn gRandomiseTypeTable[kRandomiseTypeCount] = {
    NetInitUniform,
    NetInitGaussian,
    NetInitNormalised,
    NetInitZero,
};
const LayerSelectFn gRandomiseWhichTable[kRandomiseWhichCount] = {
    NetRandomiseAll,
    NetRandomiseOne,
    NetRandomiseDot,
    NetRandomiseRadial,
};

int gRandomiseType = kInitUniform;
LayerInitFn gRandomiseInit = NetInitUniform;
int gRandomiseWhich = kSelectAll;
LayerSelectFn gRandomiseSelector = NetRandomiseAll;
double gRandomiseMin = -1.0;
double gRandomiseMax = 1.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gRandomiseMax, gRandomiseMin, gRandomiseType, gRandomiseInit,
                                      gRandomiseWhich, gRandomiseSelector);

namespace {

bool IsRadial(const Layer& layer) { return layer.psp == &gPspTable[kPspRadial]; }
bool IsDotProduct(const Layer& layer) { return layer.psp == &gPspTable[kPspLinear]; }

// The blocks an initialiser may change: connected, with weights, not fixed.
// Visited in source-layer order; the weights of a block lie destination
// unit by destination unit, so one pass over them is the drawing order.
template <class F>
void ForEachFreeBlock(Layer& layer, int layerCount, F&& f)
{
    const int count = std::min(layerCount, static_cast<int>(layer.connections.size()));
    for (int s = 0; s < count; ++s) {
        LayerConnection& c = layer.connections[s];
        if (c.Connected() && !c.weights.empty() && !c.fixed) f(c);
    }
}

template <class Draw>
void DrawLayer(Layer& layer, int layerCount, Draw draw)
{
    ForEachFreeBlock(layer, layerCount, [&](LayerConnection& c) {
        for (double& w : c.weights) w = draw();
    });
    const bool radial = IsRadial(layer);
    for (double& t : layer.thresholds) t = radial ? 1.0 : draw();
}

// Scales unit d's weights of the block (and its threshold on a dot-product
// layer) to unit length; a vector of zeros stays zeros.
void NormaliseUnit(LayerConnection& c, int d, double* threshold)
{
    double* row = c.Row(d);
    double s = 0.0;
    for (int i = 0; i < c.sourceUnits; ++i) s += row[i] * row[i];
    if (threshold) s += *threshold * *threshold;
    const double f = s > 0.0 ? std::sqrt(s) : 0.0;
    for (int i = 0; i < c.sourceUnits; ++i) row[i] = f != 0.0 ? row[i] / f : 0.0;
    if (threshold) *threshold = f != 0.0 ? *threshold / f : 0.0;
}

template <class Pick>
int SelectLayers(Network& net, Pick pick)
{
    const int count = net.LayerCount();
    for (int l = 0; l < count; ++l)
        if (pick(net.layers[l])) gRandomiseInit(net.layers[l], count);
    return 0;
}

void ClearBlockAndThresholds(Layer& layer, int source, double threshold)
{
    if (source < static_cast<int>(layer.connections.size()))
        std::fill(layer.connections[source].weights.begin(), layer.connections[source].weights.end(), 0.0);
    std::fill(layer.thresholds.begin(), layer.thresholds.end(), threshold);
}

// Pattern layer: weights 0, deviations 1; summation layer: weights and thresholds 0.
void ResetPatternAndSummation(Network& net)
{
    ClearBlockAndThresholds(net.layers[1], 0, 1.0);
    ClearBlockAndThresholds(net.layers[2], 1, 0.0);
}

}  // namespace

void NetRandomiseSetType(int index)
{
    if (index < 0 || index >= kRandomiseTypeCount) return;
    gRandomiseType = index;
    gRandomiseInit = gRandomiseTypeTable[index];
}

void NetRandomiseSetWhich(int index)
{
    if (index < 0 || index >= kRandomiseWhichCount) return;
    gRandomiseWhich = index;
    gRandomiseSelector = gRandomiseWhichTable[index];
}

double NetInitRandomUniform() { return RandomUniform() * (gRandomiseMax - gRandomiseMin) + gRandomiseMin; }

double NetInitRandomGaussian() { return RandomGaussianScaled(gRandomiseMax) + gRandomiseMin; }

int NetInitUniform(Layer& layer, int layerCount)
{
    DrawLayer(layer, layerCount, NetInitRandomUniform);
    return 0;
}

int NetInitGaussian(Layer& layer, int layerCount)
{
    DrawLayer(layer, layerCount, NetInitRandomGaussian);
    return 0;
}

int NetInitNormalised(Layer& layer, int layerCount)
{
    DrawLayer(layer, layerCount, NetInitRandomUniform);
    const bool withThreshold = IsDotProduct(layer);
    ForEachFreeBlock(layer, layerCount, [&](LayerConnection& c) {
        for (int d = 0; d < c.destinationUnits; ++d)
            NormaliseUnit(c, d, withThreshold ? &layer.thresholds[d] : nullptr);
    });
    return 0;
}

int NetInitZero(Layer& layer, int layerCount)
{
    DrawLayer(layer, layerCount, [] { return 0.0; });
    return 0;
}

int NetRandomiseAll(Network& net, int)
{
    return SelectLayers(net, [](const Layer&) { return true; });
}

int NetRandomiseOne(Network& net, int layer)
{
    if (layer >= 0 && layer < net.LayerCount()) gRandomiseInit(net.layers[layer], net.LayerCount());
    return 0;
}

int NetRandomiseDot(Network& net, int) { return SelectLayers(net, IsDotProduct); }

int NetRandomiseRadial(Network& net, int) { return SelectLayers(net, IsRadial); }

void NetRandomiseDefaults(const Network* net)
{
    if (!net) return;
    switch (net->type) {
    case kNetMlp:
    case kNetRbf:
    case kNetLinear:
    case kNetProbabilistic:
    // A recurrent network is a perceptron with context units: whatever type
    // was built before (a Kohonen map leaves only its radial layers chosen),
    // its dot-product layers must start from random weights, or every hidden
    // unit starts, and stays, the same.
    case kNetRecurrent:
        gRandomiseMin = -1.0;
        gRandomiseMax = 1.0;
        NetRandomiseSetType(kInitUniform);
        NetRandomiseSetWhich(kSelectDot);
        break;
    case kNetKohonen:
        NetRandomiseSetType(kInitNormalised);
        NetRandomiseSetWhich(kSelectRadial);
        break;
    default: break;
    }
}

void NetResetProbabilistic(Network* net)
{
    if (!net || net->LayerCount() < 3) return;
    ResetPatternAndSummation(*net);
    if (net->LayerCount() < 4) return;
    // The loss matrix: misclassifying into any other class costs 1.
    LayerConnection& loss = net->layers[3].connections[2];
    for (int j = 0; j < loss.destinationUnits; ++j)
        for (int i = 0; i < loss.sourceUnits; ++i) loss.Row(j)[i] = i == j ? 0.0 : 1.0;
}

void NetResetRegression(Network* net)
{
    if (!net || net->LayerCount() < 4) return;
    ResetPatternAndSummation(*net);
    // Output i divides summation unit i by the last summation unit.
    LayerConnection& division = net->layers[3].connections[2];
    const int last = division.sourceUnits - 1;
    for (int j = 0; j < division.destinationUnits; ++j) {
        double* row = division.Row(j);
        for (int i = 0; i < division.sourceUnits; ++i) row[i] = i == last ? -1.0 : (i == j ? 1.0 : 0.0);
    }
}

void NetKohonenDistances(Network* net)
{
    if (!net || net->LayerCount() < 2) return;
    const Layer& input = net->layers[0];
    Layer& map = net->layers[1];
    const LayerConnection& c = map.connections[0];
    for (int u = 0; u < map.units && u < c.destinationUnits; ++u) {
        const double* w = c.Row(u);
        double s = 0.0;
        for (int k = 0; k < c.sourceUnits; ++k) {
            const double d = w[k] - input.outputs[k];
            s += d * d;
        }
        map.outputs[u] = s > 0.0 ? std::sqrt(s) : s;
    }
}
