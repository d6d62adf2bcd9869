// What one run of the network shows in each result kind.
#include <algorithm>

#include "analysis/run_results.h"
#include "engine/network/unit_names.h"

// Gives the number of values FillResultRow writes for the same kind, so the two switches must
// change together. The winner's weights have one value per unit of the layer before the output
// layer: with 3 layers, layers[1].
int ResultKindColumns(const Network& net, int kind)
{
    const int layers = net.LayerCount();
    switch (kind) {
    case kResultActivations: return layers > 0 ? net.OutputLayer().units : 0;
    case kResultWinnerWeights: return layers > 1 ? net.layers[layers - 2].units : 0;
    case kResultWinnerNumber: return 1;
    default: return net.io.outputs;
    }
}

// destination needs room for ResultKindColumns values; decoded is read only for the default kind.
void FillResultRow(const Network& net, int kind, const double* decoded, double* destination)
{
    switch (kind) {
    case kResultActivations: {
        const std::vector<double>& out = net.OutputLayer().outputs;
        std::copy(out.begin(), out.end(), destination);
        break;
    }
    case kResultWinnerWeights: NetWinnerWeights(net, destination); break;
    case kResultWinnerNumber: NetWinnerNumber(net, destination); break;
    default: std::copy(decoded, decoded + net.io.outputs, destination); break;
    }
}
