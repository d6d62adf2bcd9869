// Input selection on 500 cases of 20 inputs (two carry the signal): a genetic
// run of 50 generations x 50 genomes and both stepwise searches. When
// python3-sklearn is installed, its SequentialFeatureSelector with a
// k-nearest-neighbours regressor selects forward and backward on the same
// data in the same run (bench/input_selection_peer.py), and the ratios of
// the best processor times are printed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"

#include "design/design_services.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "design/input_selection_run.h"
#include "engine/messages.h"
#include "engine/pattern_set.h"
#include "engine/random.h"
#include "engine/report.h"

namespace {

constexpr int kCases = 500;
constexpr int kInputs = 20;

std::unique_ptr<PatternSet> MakeCases()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kInputs + 1;
    set->inputs = kInputs;
    set->outputs = 1;
    set->cases = kCases;
    set->training = kCases;
    if (PatAllocArrays(*set) == 0) return nullptr;
    SeedRandomFrom(77);
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < kInputs; ++v) set->rows[c][v] = RandomUniform();
        set->rows[c][kInputs] = set->rows[c][3] + set->rows[c][11];
        set->subsetCodes[c] = kSubsetTraining;
    }
    for (int v = 0; v <= kInputs; ++v) {
        set->inputFlags[v] = v < kInputs ? 1 : 0;
        set->outputFlags[v] = v == kInputs ? 1 : 0;
    }
    return set;
}

void RunSearch(benchmark::State& state, int algorithm)
{
    gInteractive = 0;
    gCurrentPatternSet = MakeCases();
    gFeatureAlgorithm.value = algorithm;
    gGaPopulation = 50;
    gGaGenerations = 50;
    for (auto _ : state) {
        GaResetSlots();
        SeedRandomFrom(5);
        benchmark::DoNotOptimize(InputSelRunSearch());
    }
    gCurrentPatternSet.reset();
}

void BM_GeneticSearch(benchmark::State& state) { RunSearch(state, 0); }
void BM_StepwiseRemoval(benchmark::State& state) { RunSearch(state, 1); }
void BM_StepwiseAddition(benchmark::State& state) { RunSearch(state, 2); }
BENCHMARK(BM_GeneticSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StepwiseRemoval)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StepwiseAddition)->Unit(benchmark::kMillisecond)->Iterations(3);

void CompareWithSklearn(const bench::BestTimeReporter& times)
{
    char dir[] = "/tmp/sorvex_inputsel_XXXXXX";
    if (!mkdtemp(dir)) return;
    const std::string data = std::string(dir) + "/cases.f8";
    auto set = MakeCases();
    std::vector<double> flat;
    for (int c = 0; c < kCases; ++c) flat.insert(flat.end(), set->rows[c].begin(), set->rows[c].begin() + kInputs + 1);
    std::map<std::string, double> peer;
    if (bench::WriteDoubles(data, flat.data(), flat.size()))
        peer = bench::RunPythonPeer("input_selection_peer.py", {data, std::to_string(kInputs)});
    std::remove(data.c_str());
    rmdir(dir);
    const double forward = peer["forward_seconds"], backward = peer["backward_seconds"];
    if (forward <= 0 || backward <= 0) {
        std::printf("scikit-learn could not be run (python3-sklearn missing?): no ratios\n");
        return;
    }
    std::printf("scikit-learn forward %.1f ms, backward %.1f ms\n", forward * 1e3, backward * 1e3);
    std::printf("ratio stepwise_addition_vs_sklearn_forward %.3f\n", times.Seconds("BM_StepwiseAddition") / forward);
    std::printf("ratio stepwise_removal_vs_sklearn_backward %.3f\n", times.Seconds("BM_StepwiseRemoval") / backward);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MsgLoadFileFrom(SORVEX_SOURCE_DIR "/resources/qnn.msg");
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CompareWithSklearn(reporter);
    return 0;
}
