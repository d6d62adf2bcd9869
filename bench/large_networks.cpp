// Passes over many cases with larger networks, one core: run all (the
// forward pass of every case) and one quick-propagation epoch at 784-300-10
// over 10,000 cases, against one batched forward call and one batched
// forward and backward pass of PyTorch on the same sizes (torch_peer.py,
// Debian's python3-torch on one thread). The same two passes in wall time
// on every core, against themselves on one core and against PyTorch at its
// default thread count (the goals: at least 5 times faster than one core
// on 8 cores, and at most PyTorch's time), and again with one busy
// process per core beside them (the goal: all cores never slower than
// one). And on-line back propagation and the forward pass per case at
// 100-200-10 and 784-300-10 against FANN's incremental training and
// fann_run, when its double library is installed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/epoch_setup.h"
#include "bench/product_path.h"
#include "bench/run_all_pass.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/case_block.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"

#ifdef SORVEX_HAVE_FANN
#include <doublefann.h>
#endif

namespace {

struct Shape {
    int inputs, hidden, outputs, cases;
};
constexpr Shape kMnist{784, 300, 10, 10000};
// The comparisons with the peer are the best of this many runs on both
// sides, each after its set-up and an untimed run (the peer's tensors and
// our blocks and arrays are then allocated and touched); more runs than a
// few, for on a shared machine either side may meet a busy spell.
constexpr int kPeerRuns = 10;
// On-line training per case; fewer cases where an epoch is long.
constexpr Shape kOnline[2] = {{100, 200, 10, 4000}, {784, 300, 10, 1000}};

// Inputs uniform in [0, 1); one of the outputs 1, the others 0.
std::unique_ptr<PatternSet> MakeProblem(const Shape& s)
{
    auto set = std::make_unique<PatternSet>();
    set->variables = s.inputs + s.outputs;
    set->cases = s.cases;
    PatAllocArrays(*set);
    set->inputs = s.inputs;
    set->outputs = s.outputs;
    set->training = s.cases;
    for (int v = 0; v < set->variables; ++v) {
        set->inputFlags[v] = v < s.inputs;
        set->outputFlags[v] = v >= s.inputs;
    }
    SeedRandomFrom(4242);
    for (int c = 0; c < s.cases; ++c) {
        for (int v = 0; v < s.inputs; ++v) set->rows[c][v] = RandomUniform();
        for (int k = 0; k < s.outputs; ++k) set->rows[c][s.inputs + k] = k == c % s.outputs ? 1.0 : 0.0;
        set->subsetCodes[c] = kSubsetTraining;
    }
    return set;
}

std::unique_ptr<Network> MakeNetwork(const Shape& s)
{
    return bench::LogisticNetwork(s.inputs, s.hidden, s.outputs,
                                  [](int below) { return 1.0 / std::sqrt(static_cast<double>(below)); });
}

// Run all's work: every case's inputs through the network, in the blocks
// of cases the pass runs them in.
void BM_RunAll784(benchmark::State& state)
{
    const auto set = MakeProblem(kMnist);
    const auto net = MakeNetwork(kMnist);
    CaseBlock block;
    CaseBlockFit(block, *net, false);
    const auto pass = [&] {
        for (int first = 0; first < kMnist.cases; first += block.capacity) {
            block.count = std::min(block.capacity, kMnist.cases - first);
            for (int b = 0; b < block.count; ++b)
                std::copy(set->rows[first + b].begin(), set->rows[first + b].begin() + kMnist.inputs, block.Row(0, b));
            NetForwardBlock(*net, block);
            benchmark::DoNotOptimize(block.outputs.back().data());
        }
    };
    pass();
    for (auto _ : state) pass();
}
BENCHMARK(BM_RunAll784)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::Runs(kPeerRuns));

void BM_QuickpropEpoch784(benchmark::State& state)
{
    gCurrentPatternSet = MakeProblem(kMnist);
    gCurrentNetwork = MakeNetwork(kMnist);
    bench::PrepareQuickpropEpochs(*gCurrentNetwork, *gCurrentPatternSet);
    TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), gEpochCount);
    for (auto _ : state) {
        TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), gEpochCount);
        benchmark::DoNotOptimize(gTrainRmsError);
    }
    bench::EndQuickpropEpochs(*gCurrentNetwork);
}
BENCHMARK(BM_QuickpropEpoch784)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::Runs(kPeerRuns));

// Run all's pass as the command makes it (gathering and coding each case,
// the blocks on the threads), and the quick-propagation epoch, on one
// thread and on every core, in wall time.
void RunAllPass(benchmark::State& state, int threads)
{
    const auto set = MakeProblem(kMnist);
    const auto net = MakeNetwork(kMnist);
    SetBlockThreadCount(threads);
    bench::RunAllOnce(*net, *set);
    for (auto _ : state) bench::RunAllOnce(*net, *set);
    SetBlockThreadCount(1);
}
void BM_RunAll784OneCore(benchmark::State& state) { RunAllPass(state, 1); }
void BM_RunAll784AllCores(benchmark::State& state) { RunAllPass(state, 0); }
// The same with one busy process per core, as on a desktop where other
// programs run.
void BM_RunAll784OneCoreBusy(benchmark::State& state)
{
    const bench::BusyMachine busy;
    RunAllPass(state, 1);
}
void BM_RunAll784AllCoresBusy(benchmark::State& state)
{
    const bench::BusyMachine busy;
    RunAllPass(state, 0);
}

void QuickpropEpochOn(benchmark::State& state, int threads)
{
    SetBlockThreadCount(threads);
    BM_QuickpropEpoch784(state);
    SetBlockThreadCount(1);
}
void BM_QuickpropEpoch784OneCore(benchmark::State& state) { QuickpropEpochOn(state, 1); }
void BM_QuickpropEpoch784AllCores(benchmark::State& state) { QuickpropEpochOn(state, 0); }
void BM_QuickpropEpoch784OneCoreBusy(benchmark::State& state)
{
    const bench::BusyMachine busy;
    QuickpropEpochOn(state, 1);
}
void BM_QuickpropEpoch784AllCoresBusy(benchmark::State& state)
{
    const bench::BusyMachine busy;
    QuickpropEpochOn(state, 0);
}

BENCHMARK(BM_RunAll784OneCore)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_RunAll784AllCores)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_QuickpropEpoch784OneCore)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_QuickpropEpoch784AllCores)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_RunAll784OneCoreBusy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_RunAll784AllCoresBusy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_QuickpropEpoch784OneCoreBusy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();
BENCHMARK(BM_QuickpropEpoch784AllCoresBusy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Runs(kPeerRuns))
    ->UseRealTime();

void OnlineEpoch(benchmark::State& state, const Shape& s)
{
    gCurrentPatternSet = MakeProblem(s);
    gCurrentNetwork = MakeNetwork(s);
    bench::PrepareEpochs(*gCurrentNetwork, *gCurrentPatternSet);
    for (auto _ : state) {
        TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), gEpochCount);
        benchmark::DoNotOptimize(gTrainRmsError);
    }
    bench::EndEpochs(*gCurrentNetwork);
}
void BM_BackpropEpoch100(benchmark::State& state) { OnlineEpoch(state, kOnline[0]); }
void BM_BackpropEpoch784(benchmark::State& state) { OnlineEpoch(state, kOnline[1]); }
BENCHMARK(BM_BackpropEpoch100)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(2));
BENCHMARK(BM_BackpropEpoch784)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(2));

void ForwardCase(benchmark::State& state, const Shape& s)
{
    const auto set = MakeProblem(s);
    const auto net = MakeNetwork(s);
    int c = 0;
    for (auto _ : state) {
        std::copy(set->rows[c].begin(), set->rows[c].begin() + s.inputs, net->layers[0].outputs.begin());
        benchmark::DoNotOptimize(NetForward(*net));
        c = (c + 1) % s.cases;
    }
}
void BM_ForwardCase100(benchmark::State& state) { ForwardCase(state, kOnline[0]); }
void BM_ForwardCase784(benchmark::State& state) { ForwardCase(state, kOnline[1]); }
BENCHMARK(BM_ForwardCase100)->Repetitions(bench::Runs(2));
BENCHMARK(BM_ForwardCase784)->Repetitions(bench::Runs(2));

#ifdef SORVEX_HAVE_FANN
struct fann* FannNetwork(const Shape& s)
{
    struct fann* ann = fann_create_standard(3, s.inputs, s.hidden, s.outputs);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    // FANN's sigmoid is 1 / (1 + e^(-2 s x)): steepness 0.5 is the logistic.
    fann_set_activation_steepness_hidden(ann, 0.5);
    fann_set_activation_steepness_output(ann, 0.5);
    fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(ann, 0.1f);
    fann_set_learning_momentum(ann, 0.3f);
    fann_randomize_weights(ann, -0.05, 0.05);
    return ann;
}

struct fann_train_data* FannData(const PatternSet& set, const Shape& s)
{
    struct fann_train_data* data = fann_create_train(s.cases, s.inputs, s.outputs);
    for (int c = 0; c < s.cases; ++c) {
        for (int v = 0; v < s.inputs; ++v) data->input[c][v] = set.rows[c][v];
        for (int k = 0; k < s.outputs; ++k) data->output[c][k] = set.rows[c][s.inputs + k];
    }
    return data;
}

void FannEpoch(benchmark::State& state, const Shape& s)
{
    const auto set = MakeProblem(s);
    struct fann* ann = FannNetwork(s);
    struct fann_train_data* data = FannData(*set, s);
    for (auto _ : state) benchmark::DoNotOptimize(fann_train_epoch(ann, data));
    fann_destroy_train(data);
    fann_destroy(ann);
}
void BM_FannEpoch100(benchmark::State& state) { FannEpoch(state, kOnline[0]); }
void BM_FannEpoch784(benchmark::State& state) { FannEpoch(state, kOnline[1]); }
BENCHMARK(BM_FannEpoch100)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(2));
BENCHMARK(BM_FannEpoch784)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(2));

void FannRun(benchmark::State& state, const Shape& s)
{
    const auto set = MakeProblem(s);
    struct fann* ann = FannNetwork(s);
    int c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fann_run(ann, set->rows[c].data()));
        c = (c + 1) % s.cases;
    }
    fann_destroy(ann);
}
void BM_FannRun100(benchmark::State& state) { FannRun(state, kOnline[0]); }
void BM_FannRun784(benchmark::State& state) { FannRun(state, kOnline[1]); }
BENCHMARK(BM_FannRun100)->Repetitions(bench::Runs(2));
BENCHMARK(BM_FannRun784)->Repetitions(bench::Runs(2));
#endif

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    // The comparisons on one core run there; the all-cores benchmarks say so.
    SetBlockThreadCount(1);
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* name, double ours, double theirs) {
        if (ours > 0.0 && theirs > 0.0) std::printf("ratio %s %.3f\n", name, ours / theirs);
    };
    const std::vector<std::string> shape = {std::to_string(kMnist.cases), std::to_string(kMnist.inputs),
                                            std::to_string(kMnist.hidden), std::to_string(kMnist.outputs),
                                            std::to_string(kPeerRuns)};
    const std::map<std::string, double> peer = bench::RunPythonPeer("torch_peer.py", shape);
    const std::map<std::string, double> peerAll = bench::RunPythonPeer("torch_peer.py", shape, true);
    for (const auto& [name, value] : peer) std::printf("peer %s %.9g\n", name.c_str(), value);
    for (const auto& [name, value] : peerAll) std::printf("peer all_cores_%s %.9g\n", name.c_str(), value);
    if (peer.empty()) std::printf("python3-torch did not run: no PyTorch comparison\n");
    const auto of = [](const std::map<std::string, double>& figures, const char* name) {
        const auto it = figures.find(name);
        return it == figures.end() ? 0.0 : it->second;
    };
    ratio("run_all_784_300_10_vs_torch_forward", reporter.Seconds("BM_RunAll784"), of(peer, "forward_seconds"));
    ratio("quickprop_epoch_784_300_10_vs_torch_forward_backward", reporter.Seconds("BM_QuickpropEpoch784"),
          of(peer, "forward_backward_seconds"));
    std::printf("all cores: %d threads on %d cores\n", BlockThreadDefault(), bench::MachineCores());
    ratio("run_all_784_300_10_all_cores_vs_one_core", reporter.WallSeconds("BM_RunAll784AllCores"),
          reporter.WallSeconds("BM_RunAll784OneCore"));
    ratio("quickprop_epoch_784_300_10_all_cores_vs_one_core", reporter.WallSeconds("BM_QuickpropEpoch784AllCores"),
          reporter.WallSeconds("BM_QuickpropEpoch784OneCore"));
    std::printf("busy: one busy process per core beside the pass\n");
    ratio("run_all_784_300_10_busy_all_cores_vs_one_core", reporter.WallSeconds("BM_RunAll784AllCoresBusy"),
          reporter.WallSeconds("BM_RunAll784OneCoreBusy"));
    ratio("quickprop_epoch_784_300_10_busy_all_cores_vs_one_core",
          reporter.WallSeconds("BM_QuickpropEpoch784AllCoresBusy"),
          reporter.WallSeconds("BM_QuickpropEpoch784OneCoreBusy"));
    ratio("run_all_784_300_10_all_cores_vs_torch_forward_all_cores", reporter.WallSeconds("BM_RunAll784AllCores"),
          of(peerAll, "forward_seconds"));
    ratio("quickprop_epoch_784_300_10_all_cores_vs_torch_forward_backward_all_cores",
          reporter.WallSeconds("BM_QuickpropEpoch784AllCores"), of(peerAll, "forward_backward_seconds"));
#ifdef SORVEX_HAVE_FANN
    // Per case: the epochs hold the same cases on both sides.
    ratio("backprop_100_200_10_vs_fann", reporter.Seconds("BM_BackpropEpoch100"), reporter.Seconds("BM_FannEpoch100"));
    ratio("backprop_784_300_10_vs_fann", reporter.Seconds("BM_BackpropEpoch784"), reporter.Seconds("BM_FannEpoch784"));
    ratio("forward_100_200_10_vs_fann_run", reporter.Seconds("BM_ForwardCase100"), reporter.Seconds("BM_FannRun100"));
    ratio("forward_784_300_10_vs_fann_run", reporter.Seconds("BM_ForwardCase784"), reporter.Seconds("BM_FannRun784"));
#else
    std::printf("libdoublefann not found: no FANN comparison\n");
#endif
    benchmark::Shutdown();
    return 0;
}
