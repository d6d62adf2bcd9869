// One epoch of Kohonen training: a 10 x 10 map over 10,000 cases of 10
// inputs, with a neighbourhood of radius 1 (each case moves up to 9 units).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/cases/pattern_cache.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/competitive_training.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"

namespace {

constexpr int kCases = 10000;
constexpr int kInputs = 10;
constexpr int kSide = 10;

// Every variable is an input and none an output, as the map trains without targets. The seed set
// here also governs the weights that MakeMap draws afterwards.
std::unique_ptr<PatternSet> MakeCases()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kInputs;
    set->cases = kCases;
    PatAllocArrays(*set);
    set->inputs = kInputs;
    set->training = kCases;
    for (int v = 0; v < kInputs; ++v) set->inputFlags[v] = 1;
    SeedRandomFrom(4321);
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < kInputs; ++v) set->rows[c][v] = RandomUniform();
        set->subsetCodes[c] = kSubsetTraining;
    }
    return set;
}

// Draws its weights from the shared random generator without seeding it, so the map is repeatable
// only when MakeCases has run just before.
std::unique_ptr<Network> MakeMap()
{
    auto net = std::make_unique<Network>();
    net->type = kNetKohonen;
    net->layers.resize(2);
    LayerSetUnits(net->layers[0], kInputs, 1, 2);
    // 100 units in rows of 10.
    LayerSetUnits(net->layers[1], kSide * kSide, kSide, 2);
    Layer& map = net->layers[1];
    map.psp = &gPspTable[kPspRadial];
    map.activation = &gActivationTable[kActSquareRoot];
    map.thresholds.assign(map.units, 1.0);
    ConnSetBlock(map.connections[0], kInputs, map.units);
    for (double& w : map.connections[0].weights) w = RandomUniform();
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = kInputs;
    io.outputs = io.outputUnits = 1;
    NetIoAllocArrays(io);
    // Runs to kInputs inclusive: 11 scales, for the 10 inputs and the one output.
    for (int v = 0; v <= kInputs; ++v) io.scale[v] = 1.0;  // identity: the raw rows serve
    net->errorFunction = &gErrorTable[kErrKohonen];
    return net;
}

void BM_KohonenEpoch(benchmark::State& state)
{
    gInteractive = 0;
    gShuffle = 0;
    gCrossVerification = 0;
    gStartEta = gEndEta = 0.1;
    // Start and end values are equal, so the learning rate and the radius stay the same from epoch
    // to epoch, and with them the work per case.
    gStartNeighbourhood = gEndNeighbourhood = 1.0;
    gEpochs = 1000000;
    gCurrentPatternSet = MakeCases();
    gCurrentNetwork = MakeMap();
    gCaseTrainHook = &TrnKohonenCase;
    gCaseVerifyHook = &TrnKohonenVerifyCase;
    gEpochEndHook = nullptr;
    gPreEpochHook = nullptr;
    // The cache is built from the network's input record and the set, so both must exist by now.
    // It is made outside the timed loop and released at the end.
    PatInputCacheBuild(&gCurrentNetwork->io, gCurrentPatternSet.get());
    ResetCaseErrors();
    // The weights are not reset between iterations: each epoch goes on from the map the last one
    // left, so the rms counter depends on how many iterations ran.
    for (auto _ : state) {
        TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), gEpochCount);
        benchmark::DoNotOptimize(gTrainRmsError);
    }
    state.counters["rms"] = gTrainRmsError;
    // One iteration covers all 10,000 cases, so the item rate is cases per second and not epochs.
    state.SetItemsProcessed(state.iterations() * kCases);
    PatCacheFree();
}
BENCHMARK(BM_KohonenEpoch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
