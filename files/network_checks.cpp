/*
 * Compares a network's layers, weight blocks and conversion record with each other, without
 * changing them. Each check stops at the first mismatch and returns its fault with the layer
 * concerned; a default NetCheck means that all agreed.
 */
#include "files/network_checks.h"

namespace {

// The blocks that may be connected into layer l from source layer j.
bool BlockAllowed(const Network& net, int l, int j)
{
    if (l >= 1) return j == l - 1;
    return net.type == kNetRecurrent && (j == 0 || j == 1);
}

int ContextUnits(const Network& net)
{
    return net.type == kNetRecurrent && net.LayerCount() >= 2 ? net.layers[1].units : 0;
}

}  // namespace

NetCheck NetCheckConnections(const Network& net)
{
    const int count = net.LayerCount();
    for (int l = 0; l < count; ++l) {
        const Layer& layer = net.layers[l];
        if (static_cast<int>(layer.connections.size()) != count) return {NetFault::kWeightBlocks, l};
        for (int j = 0; j < count; ++j) {
            const LayerConnection& conn = layer.connections[j];
            // A missing block is a fault only where layer l has to be fed by layer l - 1; anywhere
            // else it is the normal case.
            if (!conn.Connected()) {
                if (l >= 1 && j == l - 1) return {NetFault::kWeightBlocks, l};
                continue;
            }
            if (!BlockAllowed(net, l, j) || conn.sourceUnits != net.layers[j].units ||
                conn.destinationUnits != layer.units ||
                conn.weights.size() != static_cast<std::size_t>(conn.sourceUnits) * conn.destinationUnits)
                return {NetFault::kWeightBlocks, l};
        }
    }
    return {};
}

NetCheck NetCheckConversion(const Network& net)
{
    const IoRecord& io = net.io;
    long long inputUnits = 0, outputUnits = 0;
    // The totals are summed from the variables first, since the layer sizes below are measured
    // against them.
    for (int v = 0; v < io.Variables(); ++v) (v < io.inputs ? inputUnits : outputUnits) += io.VariableUnits(v);
    if (inputUnits != io.inputUnits || outputUnits != io.outputUnits) return {NetFault::kConversionUnits, 0};
    if (net.layers.empty()) return {NetFault::kInputLayerSize, 0};
    // With 3 input units, 2 steps and a recurrent network's hidden layer of 4 units, layer 0 must
    // have 3 x 2 + 4 = 10 units.
    const long long inputLayer = static_cast<long long>(io.inputUnits) * io.steps + ContextUnits(net);
    if (net.layers[0].units != inputLayer) return {NetFault::kInputLayerSize, 0};
    if (net.type != kNetKohonen && net.OutputLayer().units != io.outputUnits)
        return {NetFault::kOutputLayerSize, net.LayerCount() - 1};
    return {};
}
