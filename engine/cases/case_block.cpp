#include "engine/cases/case_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "engine/network/forward_pass.h"
#include "engine/network/unit_dispatch.h"
#include "engine/numerics/dense_library.h"
#include "engine/numerics/vector_kernels.h"

int gCaseBlockSize = 256;

namespace {

using unit_dispatch::Activate;
using unit_dispatch::NonFiniteMark;
using unit_dispatch::RadialFourRows;

// The PSPs of `count` cases (rows of `in`, n values each) into the rows of
// `out` (units values each).
using BlockPspFn = void (*)(const Layer& layer, const LayerConnection& conn, const double* in, int count, double* out);

// The rows start as the negated thresholds and the product is added to
// them: one pass over the block's PSPs fewer than clearing them, multiplying
// and subtracting. (0 - t, not -t: a threshold of 0 then gives +0 with no
// inputs, as the per-case sum does.)
void LinearPsps(const Layer& layer, const LayerConnection& conn, const double* in, int count, double* out)
{
    const int n = conn.sourceUnits, units = layer.units;
    const double* threshold = layer.thresholds.data();
    for (int b = 0; b < count; ++b) {
        double* y = out + static_cast<std::size_t>(b) * units;
        for (int j = 0; j < units; ++j) y[j] = 0.0 - threshold[j];
    }
    if (n > 0) DenseMultiply(false, true, count, units, n, 1.0, in, n, conn.weights.data(), n, 1.0, out, units);
}

// Four centres at a time against every case of the block, each distance
// summed in the order of the per-case formula: the same values bit for bit,
// with the four centre rows kept in cache while the cases pass.
void RadialPsps(const Layer& layer, const LayerConnection& conn, const double* in, int count, double* out)
{
    const int n = conn.sourceUnits, units = layer.units;
    const double* w = conn.weights.data();
    const double* threshold = layer.thresholds.data();
    int j = 0;
    for (; j + 4 <= units; j += 4)
        for (int b = 0; b < count; ++b)
            RadialFourRows(w + static_cast<std::size_t>(j) * n, n, in + static_cast<std::size_t>(b) * n, threshold + j,
                           out + static_cast<std::size_t>(b) * units + j);
    for (; j < units; ++j)
        for (int b = 0; b < count; ++b)
            out[static_cast<std::size_t>(b) * units + j] =
                PspRadialValue(conn.Row(j), in + static_cast<std::size_t>(b) * n, n, threshold[j]);
}

// Through the table's function: the division PSP, and any PSP without a
// compiled entry.
void TablePsps(const Layer& layer, const LayerConnection& conn, const double* in, int count, double* out)
{
    const int n = conn.sourceUnits, units = layer.units;
    const PspFn psp = layer.psp->function;
    for (int b = 0; b < count; ++b) {
        const double* x = in + static_cast<std::size_t>(b) * n;
        double* y = out + static_cast<std::size_t>(b) * units;
        for (int j = 0; j < units; ++j) y[j] = psp(conn.Row(j), x, n, layer.thresholds[j]);
    }
}

constexpr std::array<BlockPspFn, kPspCount> kBlockPsps = {&LinearPsps, &RadialPsps, &TablePsps};

// The activation of `count` rows of `units` PSPs in place.
using BlockActivationFn = void (*)(const Layer& layer, double* v, int units, int count);

template <int A>
void ActivateBlock(const Layer&, double* v, int units, int count)
{
    const std::size_t all = static_cast<std::size_t>(units) * count;
    if constexpr (A == kActSoftmax) {
        // Per case, e^(x - max): the ratios of e^x without overflow.
        for (int b = 0; b < count; ++b) {
            double* y = v + static_cast<std::size_t>(b) * units;
            double largest = -INFINITY;
            for (int j = 0; j < units; ++j) largest = std::max(largest, y[j]);
            for (int j = 0; j < units; ++j) y[j] = std::exp(y[j] - largest);
        }
    } else if constexpr (A == kActLogistic) {
        KernelLogisticLayer(v, static_cast<int>(all));
    } else if constexpr (A != kActLinear) {
        for (std::size_t k = 0; k < all; ++k) v[k] = Activate<A>(v[k]);
    }
}

void ActivateThroughTable(const Layer& layer, double* v, int units, int count)
{
    const ActivationFn act = layer.activation->function;
    const std::size_t all = static_cast<std::size_t>(units) * count;
    for (std::size_t k = 0; k < all; ++k) v[k] = act(v[k]);
}

template <std::size_t... A>
constexpr std::array<BlockActivationFn, kActivationCount> BlockActivations(std::index_sequence<A...>)
{
    return {&ActivateBlock<static_cast<int>(A)>...};
}

constexpr std::array<BlockActivationFn, kActivationCount> kBlockActivations =
    BlockActivations(std::make_index_sequence<kActivationCount>{});

// One layer for the whole block: its PSPs, its activations, then its layer
// function case by case.
void RunBlockLayer(const Layer& layer, const LayerConnection& conn, const double* in, int count, double* out)
{
    const int p = PspIndexOf(layer.psp);
    const int a = ActivationIndexOf(layer.activation);
    (p == kPspLinear || p == kPspRadial ? kBlockPsps[p] : TablePsps)(layer, conn, in, count, out);
    (a >= 0 ? kBlockActivations[a] : ActivateThroughTable)(layer, out, layer.units, count);
    if (const LayerFn f = layer.LayerFunction())
        for (int b = 0; b < count; ++b) f(layer.units, out + static_cast<std::size_t>(b) * layer.units);
}

// The cases one by one through NetForward, each case's layers copied into
// its rows.
void ForwardCaseByCase(Network& net, CaseBlock& block)
{
    Layer& input = net.layers[0];
    const int n = std::min(RowInputCount(net), input.units);
    for (int b = 0; b < block.count; ++b) {
        const double* row = block.Row(0, b);
        std::copy(row, row + n, input.outputs.begin());
        block.finite[b] = static_cast<unsigned char>(NetForward(net));
        for (int l = 0; l < net.LayerCount(); ++l)
            std::copy(net.layers[l].outputs.begin(), net.layers[l].outputs.end(), block.Row(l, b));
    }
}

bool ReadsMapLayer(const Network& net)
{
    return net.type == kNetKohonen || net.errorFunction == &gErrorTable[kErrKohonen];
}

}  // namespace

bool BlockForwardApplies(const Network& net)
{
    if (net.layers.empty()) return false;
    const Layer& input = net.layers[0];
    if (input.connections.size() >= 2 && input.connections[1].Connected()) return false;
    return input.units == RowInputCount(net);
}

int CaseBlockFit(CaseBlock& block, const Network& net, bool withDeltas)
{
    const int layers = net.LayerCount();
    const int capacity = std::max(gCaseBlockSize, 1);
    bool same = block.capacity == capacity && static_cast<int>(block.units.size()) == layers &&
                (!withDeltas || static_cast<int>(block.deltas.size()) == layers);
    for (int l = 0; same && l < layers; ++l) same = block.units[l] == net.layers[l].units;
    if (same) return 1;
    try {
        block.capacity = capacity;
        block.count = 0;
        block.units.resize(layers);
        block.outputs.resize(layers);
        block.deltas.resize(withDeltas ? layers : 0);
        for (int l = 0; l < layers; ++l) {
            const std::size_t size = static_cast<std::size_t>(net.layers[l].units) * capacity;
            block.units[l] = net.layers[l].units;
            block.outputs[l].assign(size, 0.0);
            // Layer 0 has no weights below it: no deltas.
            if (withDeltas && l > 0) block.deltas[l].assign(size, 0.0);
        }
        block.finite.assign(capacity, 1);
    } catch (const std::bad_alloc&) {
        block = CaseBlock();
        return 0;
    }
    return 1;
}

void NetForwardBlockLayers(const Network& net, CaseBlock& block)
{
    for (int l = 1; l < net.LayerCount(); ++l) {
        const Layer& layer = net.layers[l];
        RunBlockLayer(layer, layer.connections[l - 1], block.outputs[l - 1].data(), block.count,
                      block.outputs[l].data());
    }
}

void NetForwardBlock(Network& net, CaseBlock& block)
{
    if (net.layers.empty() || block.count <= 0) return;
    if (!BlockForwardApplies(net) || !CaseBlocksOn()) {
        ForwardCaseByCase(net, block);
        return;
    }
    NetForwardBlockJudged(net, block);
}

void NetForwardBlockJudged(const Network& net, CaseBlock& block)
{
    NetForwardBlockLayers(net, block);
    for (int b = 0; b < block.count; ++b) {
        double mark = 0.0;
        for (int l = 0; l < net.LayerCount(); ++l) mark += NonFiniteMark(block.Row(l, b), block.units[l]);
        block.finite[b] = mark == 0.0 ? 1 : 0;
    }
}

void CaseBlockUnitsToNetwork(const CaseBlock& block, int b, Network& net)
{
    for (int l = 1; l < net.LayerCount(); ++l) {
        const double* y = block.Row(l, b);
        std::copy(y, y + block.units[l], net.layers[l].outputs.begin());
    }
}

void CaseBlockToNetwork(const CaseBlock& block, int b, Network& net)
{
    const int last = net.LayerCount() - 1;
    const double* y = block.Row(last, b);
    std::copy(y, y + block.units[last], net.OutputLayer().outputs.begin());
    if (last > 1 && ReadsMapLayer(net)) {
        const double* map = block.Row(1, b);
        std::copy(map, map + block.units[1], net.layers[1].outputs.begin());
    }
}
