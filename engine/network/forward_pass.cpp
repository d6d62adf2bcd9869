#include "engine/network/forward_pass.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/report.h"
#include "engine/network/unit_dispatch.h"
#include "engine/numerics/vector_kernels.h"

namespace {

using unit_dispatch::Activate;
using unit_dispatch::NonFiniteMark;
using unit_dispatch::Psp;
using unit_dispatch::RadialFourRows;

// Computes the units of one layer whose PSP and activation are fixed at
// compile time, so the per-unit loop makes no indirect calls.
template <int P, int A>
void RunLayer(Layer& layer, const LayerConnection& conn, const double* in)
{
    const int n = conn.sourceUnits;
    const int units = layer.units;
    const double* w = conn.weights.data();
    const double* threshold = layer.thresholds.data();
    double* out = layer.outputs.data();
    if constexpr (A == kActSoftmax) {
        // e^(x - max) / sum: the same ratios as e^x / sum, without overflow.
        double largest = -INFINITY;
        for (int j = 0; j < units; ++j, w += n) {
            out[j] = Psp<P>(w, in, n, threshold[j]);
            if (out[j] > largest) largest = out[j];
        }
        for (int j = 0; j < units; ++j) out[j] = std::exp(out[j] - largest);
    } else {
        int j = 0;
        if constexpr (P == kPspLinear) {
            // The whole layer's sums in the vector kernel, then its activations.
            KernelLinearPspLayer(w, n, units, in, threshold, out);
            if constexpr (A == kActLogistic) KernelLogisticLayer(out, units);
            else if constexpr (A != kActLinear)
                for (int k = 0; k < units; ++k) out[k] = Activate<A>(out[k]);
            return;
        }
        if constexpr (P == kPspRadial) {
            // Four rows at a time: each row keeps its own sum in the same
            // order as the single-row formula, so the outputs are bit for
            // bit the same, but four sums advance side by side.
            for (; j + 4 <= units; j += 4, w += 4 * n) {
                double psp[4];
                RadialFourRows(w, n, in, threshold + j, psp);
                for (int r = 0; r < 4; ++r) out[j + r] = A == kActLogistic ? psp[r] : Activate<A>(psp[r]);
            }
        }
        for (; j < units; ++j, w += n) {
            const double psp = Psp<P>(w, in, n, threshold[j]);
            out[j] = A == kActLogistic ? psp : Activate<A>(psp);
        }
        // The logistic of the whole layer at once, in vector registers.
        if constexpr (A == kActLogistic) KernelLogisticLayer(out, units);
    }
}

// Any other pairing (none exists today): through the table's functions.
void RunLayerThroughTables(Layer& layer, const LayerConnection& conn, const double* in)
{
    const PspFn psp = layer.psp->function;
    const ActivationFn act = layer.activation->function;
    for (int j = 0; j < layer.units; ++j)
        layer.outputs[j] = act(psp(conn.Row(j), in, conn.sourceUnits, layer.thresholds[j]));
}

using LayerRunner = void (*)(Layer&, const LayerConnection&, const double*);

template <int P, std::size_t... A>
constexpr std::array<LayerRunner, kActivationCount> RunnersOfPsp(std::index_sequence<A...>)
{
    return {&RunLayer<P, static_cast<int>(A)>...};
}

constexpr std::array<std::array<LayerRunner, kActivationCount>, kPspCount> kRunners = {
    RunnersOfPsp<kPspLinear>(std::make_index_sequence<kActivationCount>{}),
    RunnersOfPsp<kPspRadial>(std::make_index_sequence<kActivationCount>{}),
    RunnersOfPsp<kPspDivision>(std::make_index_sequence<kActivationCount>{}),
};

LayerRunner RunnerOf(const Layer& layer)
{
    const int p = PspIndexOf(layer.psp);
    const int a = ActivationIndexOf(layer.activation);
    if (p < 0 || a < 0) return RunLayerThroughTables;
    return kRunners[p][a];
}

}  // namespace

void NetUpdateContextUnits(Network& net)
{
    Layer& input = net.layers[0];
    if (net.LayerCount() < 2 || input.connections.size() < 2) return;
    const LayerConnection& context = input.connections[1];
    if (!context.Connected()) return;
    const double* hidden = net.layers[1].outputs.data();
    for (int k = 0; k < input.units; ++k) {
        const double v = input.psp->function(context.Row(k), hidden, context.sourceUnits, 0.0);
        if (v > 0.0) input.outputs[k] = v;
    }
}

int NetForwardLayer(Network& net, int l, const double* in)
{
    Layer& layer = net.layers[l];
    RunnerOf(layer)(layer, layer.connections[l - 1], in);
    if (const LayerFn f = layer.LayerFunction()) f(layer.units, layer.outputs.data());
    return NonFiniteMark(layer.outputs.data(), layer.units) == 0.0 ? 1 : 0;
}

int NetForward(Network& net)
{
    if (net.layers.empty()) return 1;
    NetUpdateContextUnits(net);
    int finite = NonFiniteMark(net.layers[0].outputs.data(), net.layers[0].units) == 0.0 ? 1 : 0;
    for (int l = 1; l < net.LayerCount(); ++l) finite &= NetForwardLayer(net, l, net.layers[l - 1].outputs.data());
    return finite;
}

int ReportNonFiniteValue()
{
    ShowErrorMsg(128);
    return 0;
}
