#include "engine/training/gradient_groups.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/cases/block_threads.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/random.h"
#include "engine/numerics/dense_library.h"
#include "engine/numerics/gradient_kernels.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_params.h"

namespace {

std::vector<GroupSums> gGroupSums;

// Sums of at most this many bytes in all: fewer groups for a large
// Levenberg-Marquardt system.
constexpr std::size_t kGroupBudget = std::size_t(256) << 20;

bool FitSums(GroupSums& sums, const GroupTrainer& trainer, int lowest, std::size_t d)
{
    try {
        const std::size_t layers = trainer.gradient ? gGradient.layers.size() : 0;
        sums.gradient.resize(layers);
        for (std::size_t l = 0; l < layers; ++l)
            sums.gradient[l].resize(l >= static_cast<std::size_t>(lowest) ? gGradient.layers[l].size() : 0);
        sums.gram.resize(d * d);
        sums.step.resize(d);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Clear(GroupSums& sums, int lowest)
{
    for (std::size_t l = static_cast<std::size_t>(lowest); l < sums.gradient.size(); ++l)
        std::fill(sums.gradient[l].begin(), sums.gradient[l].end(), 0.0);
    std::fill(sums.gram.begin(), sums.gram.end(), 0.0);
    std::fill(sums.step.begin(), sums.step.end(), 0.0);
    sums.residuals = 0.0;
}

// gGradient += the groups' gradients, group by group for every entry; the
// entries in runs, one run a task.
void AddGradients(int groups, int lowest)
{
    constexpr std::size_t kRun = 16384;
    struct Run {
        std::size_t layer, first, last;
    };
    std::vector<Run> runs;
    for (std::size_t l = static_cast<std::size_t>(lowest); l < gGradient.layers.size(); ++l)
        for (std::size_t k = 0; k < gGradient.layers[l].size(); k += kRun)
            runs.push_back({l, k, std::min(k + kRun, gGradient.layers[l].size())});
    double entries = 0.0;
    for (const Run& run : runs) entries += static_cast<double>(run.last - run.first);
    RunBlockTasks(static_cast<int>(runs.size()), PassWork{entries * groups}, [&](int r, int) {
        const Run& run = runs[static_cast<std::size_t>(r)];
        double* to = gGradient.layers[run.layer].data();
        for (int g = 0; g < groups; ++g) {
            const double* from = gGroupSums[static_cast<std::size_t>(g)].gradient[run.layer].data();
            for (std::size_t k = run.first; k < run.last; ++k) to[k] += from[k];
        }
    });
}

// to[j x stride] += the sum over the rows of column j of d (rows of
// `units`), a few columns at a time so that the sums stay in registers and
// each runs down the rows in case order.
void AddColumnSums(const double* d, int rows, int units, double* to, int stride)
{
    constexpr int kColumns = 16;
    for (int j0 = 0; j0 < units; j0 += kColumns) {
        const int width = std::min(kColumns, units - j0);
        double sum[kColumns] = {};
        for (int b = 0; b < rows; ++b) {
            const double* db = d + std::size_t(b) * units + j0;
            for (int j = 0; j < width; ++j) sum[j] += db[j];
        }
        for (int j = 0; j < width; ++j) to[std::size_t(j0 + j) * stride] += sum[j];
    }
}

}  // namespace

int TrnLowestTrainable(const Network& net)
{
    int l = net.LayerCount() - 1;
    while (l >= 1 && grad::LinearPsp(net.layers[l])) --l;
    return l + 1;
}

bool TrnBlockDeltas(const Network& net, BlockWorker& worker, double* const* rows, int count, double* errors)
{
    CaseBlock& block = worker.block;
    const std::uint32_t randomState = gRandom.state;
    const int inputs = RowInputCount(net);
    const int last = net.LayerCount() - 1;
    block.count = count;
    for (int b = 0; b < count; ++b) {
        double* x = block.Row(0, b);
        std::copy(rows[b], rows[b] + inputs, x);
        if (gTrainingNoise != 0.0)
            for (int i = 0; i < inputs; ++i) x[i] += (2.0 * RandomUniform() - 1.0) * gTrainingNoise;
    }
    // The cases are judged by their deltas and errors below, not by the
    // forward pass's verdicts.
    NetForwardBlockLayers(net, block);
    bool sound = true;
    const int lowest = TrnLowestTrainable(net);
    if (lowest <= last) {
        const Layer& out = net.layers[last];
        double* delta = block.Deltas(last);
        for (int b = 0; b < count; ++b)
            grad::OutputDeltas(net, out, block.Row(last, b), rows[b] + inputs, delta + std::size_t(b) * out.units);
        sound = !grad::AnyDiverged(delta, count * out.units);
        // Each layer's deltas from those above through the weights between.
        for (int l = last - 1; sound && l >= lowest; --l) {
            const Layer& layer = net.layers[l];
            const Layer& above = net.layers[l + 1];
            double* d = block.Deltas(l);
            DenseMultiply(false, false, count, layer.units, above.units, 1.0, block.Deltas(l + 1), above.units,
                          above.connections[l].weights.data(), layer.units, 0.0, d, layer.units);
            grad::ScaleBySlope(layer.activation, block.outputs[l].data(), std::size_t(count) * layer.units, d);
            sound = !grad::AnyDiverged(d, count * layer.units);
        }
    }
    for (int b = 0; sound && b < count; ++b) {
        errors[b] = BlockCaseError(net, worker, b, rows[b] + inputs);
        sound = std::isfinite(errors[b]);
    }
    if (!sound && gTrainingNoise != 0.0) gRandom.state = randomState;
    return sound;
}

void TrnBlockAddGradient(const Network& net, const CaseBlock& block, GroupSums& sums)
{
    const int count = block.count;
    for (int l = net.LayerCount() - 1; l >= TrnLowestTrainable(net); --l) {
        const int n = net.layers[l].connections[l - 1].sourceUnits, units = net.layers[l].units;
        double* g = sums.gradient[static_cast<std::size_t>(l)].data();
        const double* d = block.deltas[static_cast<std::size_t>(l)].data();
        // -delta_j x_i for the weights, +delta_j for the threshold (the PSP
        // subtracts it), summed over the cases.
        DenseMultiply(true, false, units, n, count, -1.0, d, units, block.outputs[l - 1].data(), n, 1.0, g, n + 1);
        AddColumnSums(d, count, units, g + n, n + 1);
    }
}

int TrnGroupPass(Network& net, const GroupTrainer& trainer, double* const* rows, int count, double* errors)
{
    if (count <= 0 || !CaseBlocksOn() || !BlockForwardApplies(net)) return 0;
    if (!BlockWorkersFit(net, true)) return 0;
    const int size = gCaseBlockSize;
    const int blocks = (count + size - 1) / size;
    const std::size_t d = trainer.systemOrder ? static_cast<std::size_t>(trainer.systemOrder()) : 0;
    std::size_t bytes = sizeof(double) * (d * d + d);
    const int lowest = TrnLowestTrainable(net);
    if (trainer.gradient)
        for (std::size_t l = static_cast<std::size_t>(lowest); l < gGradient.layers.size(); ++l)
            bytes += sizeof(double) * gGradient.layers[l].size();
    const int budgetGroups = static_cast<int>(std::max<std::size_t>(1, kGroupBudget / std::max<std::size_t>(bytes, 1)));
    const int groups = std::min({kGradientGroups, blocks, budgetGroups});
    try {
        if (gGroupSums.size() < static_cast<std::size_t>(groups)) gGroupSums.resize(static_cast<std::size_t>(groups));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int g = 0; g < groups; ++g)
        if (!FitSums(gGroupSums[static_cast<std::size_t>(g)], trainer, lowest, d)) return 0;
    if (trainer.begin && !trainer.begin(net)) return 0;

    // The first block, by group, that could not run as one; blocks beyond
    // the first such are not needed.
    std::vector<int> failed(static_cast<std::size_t>(groups), -1);
    std::atomic<int> firstFailedGroup{groups};
    // Noise is drawn from the one random sequence in case order: then the
    // groups run in order on this thread (a pass of no work). Otherwise a
    // case's forward and backward pass and its gradient, about three steps
    // a weight, and its share of the system.
    const bool inOrder = gTrainingNoise != 0.0;
    const double perCase = 3.0 * NetWeightCount(&net) + static_cast<double>(d) * static_cast<double>(d);
    const PassWork work{inOrder ? 0.0 : perCase * count};
    RunBlockTasks(groups, work, [&](int g, int w) {
        if (firstFailedGroup.load() < g) return;
        GroupSums& sums = gGroupSums[static_cast<std::size_t>(g)];
        BlockWorker& worker = BlockWorkerAt(w);
        Clear(sums, lowest);
        const int first = static_cast<int>(static_cast<long long>(blocks) * g / groups);
        const int last = static_cast<int>(static_cast<long long>(blocks) * (g + 1) / groups);
        for (int k = first; k < last; ++k) {
            const int at = k * size, n = std::min(size, count - at);
            if (!TrnBlockDeltas(net, worker, rows + at, n, errors + at)) {
                failed[static_cast<std::size_t>(g)] = k;
                int seen = firstFailedGroup.load();
                while (g < seen && !firstFailedGroup.compare_exchange_weak(seen, g)) {
                }
                return;
            }
            if (trainer.gradient) TrnBlockAddGradient(net, worker.block, sums);
            if (trainer.add) trainer.add(net, worker, rows + at, n, sums);
        }
    });
    if (trainer.end) trainer.end(net);

    const int upTo = firstFailedGroup.load() < groups ? firstFailedGroup.load() + 1 : groups;
    if (trainer.gradient) AddGradients(upTo, lowest);
    if (trainer.commit)
        for (int g = 0; g < upTo; ++g) trainer.commit(gGroupSums[static_cast<std::size_t>(g)]);
    const int stopped = failed[static_cast<std::size_t>(upTo - 1)];
    return stopped >= 0 ? stopped * size : count;
}
