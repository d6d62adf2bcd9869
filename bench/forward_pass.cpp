// Forward pass per case: the inner loop of every trainer and analysis.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/network/forward_pass.h"
#include "engine/network/network.h"

namespace {

// Layers of the given units, every layer after the first with the given PSP
// and activation, random weights.
Network Chain(std::initializer_list<int> units, int psp, int activation)
{
    Network net;
    const int count = static_cast<int>(units.size());
    net.layers.resize(count);
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // l is the index of the layer being built and previous the unit count of the one below it:
    // {10, 20, 1} asks for a block of 10 by 20 and then one of 20 by 1.
    int l = 0, previous = 0;
    for (int n : units) {
        Layer& layer = net.layers[l];
        LayerSetUnits(layer, n, 1, count);
        if (l > 0) {
            layer.psp = &gPspTable[psp];
            layer.activation = &gActivationTable[activation];
            ConnSetBlock(layer.connections[l - 1], previous, n);
            for (double& w : layer.connections[l - 1].weights) w = u(gen);
            // Radial units take a fixed 1.0 instead of a draw from -1 to 1, which could be
            // negative or close to zero.
            for (double& t : layer.thresholds) t = psp == kPspRadial ? 1.0 : u(gen);
        }
        previous = n;
        ++l;
    }
    // The first layer has no weights; its outputs are the case itself. They are drawn once, so
    // each iteration passes the same case forward.
    for (double& x : net.layers[0].outputs) x = u(gen);
    return net;
}

void BM_ForwardMlp10_20_1(benchmark::State& state)
{
    Network net = Chain({10, 20, 1}, kPspLinear, kActLogistic);
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetForward(net));
        benchmark::DoNotOptimize(net.layers[2].outputs[0]);
    }
    // One iteration is one case, so the reported item rate is cases per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ForwardMlp10_20_1);

void BM_ForwardRadial100Over10(benchmark::State& state)
{
    Network net = Chain({10, 100}, kPspRadial, kActNegExponential);
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetForward(net));
        // Reading the last of the 100 units keeps the compiler from dropping the pass as unused
        // work.
        benchmark::DoNotOptimize(net.layers[1].outputs[99]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ForwardRadial100Over10);

}  // namespace

BENCHMARK_MAIN();
