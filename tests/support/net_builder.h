#pragma once
// Small hand-made networks for the engine tests: a chain of layers, each
// connected from the one before, with the given PSP and activation.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/io_record.h"
#include "engine/network/network.h"

struct LayerSpec {
    int units;
    int psp = kPspLinear;
    int activation = kActLinear;
};

inline Network BuildChain(const std::vector<LayerSpec>& specs, int type = kNetMlp)
{
    Network net;
    net.type = type;
    const int count = static_cast<int>(specs.size());
    net.layers.resize(count);
    for (int l = 0; l < count; ++l) {
        Layer& layer = net.layers[l];
        LayerSetUnits(layer, specs[l].units, 1, count);
        layer.psp = &gPspTable[specs[l].psp];
        layer.activation = &gActivationTable[specs[l].activation];
        if (l > 0) ConnSetBlock(layer.connections[l - 1], specs[l - 1].units, specs[l].units);
    }
    return net;
}

// Sets the weight rows of layer l from one row per unit.
inline void SetRows(Network& net, int l, const std::vector<std::vector<double>>& rows)
{
    LayerConnection& c = net.layers[l].connections[l - 1];
    for (int j = 0; j < c.destinationUnits; ++j)
        for (int i = 0; i < c.sourceUnits; ++i) c.Row(j)[i] = rows[j][i];
}

// A 5 x 5 Kohonen map over two inputs and one output variable, every unit's
// output (its distance to the last case) 5; null when its arrays cannot be had.
inline std::unique_ptr<Network> FiveByFiveMap()
{
    auto net = std::make_unique<Network>(BuildChain({{2}, {25, kPspRadial, kActSquareRoot}}, kNetKohonen));
    net->layers[1].width = 5;
    net->io.inputs = net->io.inputUnits = 2;
    net->io.outputs = net->io.outputUnits = 1;
    if (NetIoAllocArrays(net->io) != 1) return nullptr;
    std::fill(net->layers[1].outputs.begin(), net->layers[1].outputs.end(), 5.0);
    return net;
}
