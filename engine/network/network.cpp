#include "engine/network/network.h"

std::unique_ptr<Network> gCurrentNetwork;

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
    net.outputDelta = nullptr;
    if (net.layers.empty()) return;
    const ActivationEntry* act = net.OutputLayer().activation;
    for (const OutputDeltaRow& row : gOutputDeltaTable) {
        if (row.activation == act && row.error == net.errorFunction) {
            net.outputDelta = row.delta;
            return;
        }
    }
}

void NetFree(std::unique_ptr<Network>& net) { net.reset(); }
