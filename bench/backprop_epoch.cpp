// One epoch of on-line back propagation, one batch epoch of quick
// propagation over 10,000 cases, the forward pass of one case and one
// on-line step with and without trainable gains, with a
// 10-20-1 multilayer perceptron of logistic units; in the same run the same
// network and data through FANN (incremental and quickprop training,
// fann_run) when the library was found, and the ratios of the times. Each
// time is the best of the repetitions asked for (--benchmark_repetitions).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/epoch_setup.h"
#include "bench/product_path.h"
#include "bench/view_host.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/gain_backprop.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/levenberg.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "gui/binding_table.h"
#include "gui/custom_controls.h"
#include "gui/kag_parameter.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/training_graph.h"
#include "views/view_classes.h"

#ifdef SORVEX_HAVE_FANN
#include <doublefann.h>
#endif

namespace {

constexpr int kCases = 10000;
constexpr int kInputs = 10;
constexpr int kHidden = 20;

// Inputs uniform in [0, 1); the target a smooth function of them in (0, 1).
std::unique_ptr<PatternSet> MakeProblem()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kInputs + 1;
    set->cases = kCases;
    PatAllocArrays(*set);
    set->inputs = kInputs;
    set->outputs = 1;
    set->training = kCases;
    for (int v = 0; v < set->variables; ++v) {
        set->inputFlags[v] = v < kInputs;
        set->outputFlags[v] = v == kInputs;
    }
    SeedRandomFrom(12345);
    for (int c = 0; c < kCases; ++c) {
        double s = 0.0;
        for (int v = 0; v < kInputs; ++v) {
            set->rows[c][v] = RandomUniform();
            s += (v % 2 ? 1.0 : -1.0) * set->rows[c][v] * (v + 1) / kInputs;
        }
        set->rows[c][kInputs] = 1.0 / (1.0 + std::exp(-2.0 * s));
        set->subsetCodes[c] = kSubsetTraining;
    }
    return set;
}

std::unique_ptr<Network> MakeNetwork()
{
    return bench::LogisticNetwork(kInputs, kHidden, 1, [](int) { return 0.3; });
}

std::unique_ptr<Network> gOriginal;

void BM_BackpropEpoch(benchmark::State& state)
{
    gCurrentPatternSet = MakeProblem();
    gOriginal = MakeNetwork();
    gCurrentNetwork = std::make_unique<Network>(*gOriginal);
    bench::PrepareEpochs(*gCurrentNetwork, *gCurrentPatternSet);
    for (auto _ : state) {
        TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), gEpochCount);
        benchmark::DoNotOptimize(gTrainRmsError);
    }
    state.counters["rms"] = gTrainRmsError;
    state.SetItemsProcessed(state.iterations() * kCases);
    bench::EndEpochs(*gCurrentNetwork);
}
BENCHMARK(BM_BackpropEpoch)->Unit(benchmark::kMillisecond);

// The training graph open on a fresh headless screen, in a window of its own,
// as the training graph window holds it.
KagParameter* OpenTrainingGraph()
{
    const plat::Window holder = bench::OpenViewHost(640, 400);
    KagParameter* record = KagiAllocKagParameter();
    record->binding = KagBindingByName("training_graph");
    GraphCreateWindowsAt(record, holder, 0, 0, 620, 380);
    return record;
}

// The same epoch with the training graph open on the headless screen and
// the epoch's point added to it, as an interactive run does.
void BM_BackpropEpochWithGraph(benchmark::State& state)
{
    KagParameter* record = OpenTrainingGraph();
    gCurrentPatternSet = MakeProblem();
    gCurrentNetwork = MakeNetwork();
    bench::PrepareEpochs(*gCurrentNetwork, *gCurrentPatternSet);
    gInteractive = 1;
    gTrainingGraphInterval = 1;
    GraphClearModelSeries(&gTrainingGraph);
    gTrainSeries = GraphAddSeries(&gTrainingGraph, 0, "Training", 64);
    gEpochCount = 0;
    TrnGraphUpdate(record);
    for (auto _ : state) {
        TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), 0);
        ++gEpochCount;
        benchmark::DoNotOptimize(gTrainRmsError);
    }
    state.counters["points"] = gTrainSeries ? gTrainSeries->count : 0;
    gInteractive = 0;
    gTrainSeries = nullptr;
    GraphClearModelSeries(&gTrainingGraph);
    bench::EndEpochs(*gCurrentNetwork);
    KagFreeAllParameters();
    plat::close_screen();
}
BENCHMARK(BM_BackpropEpochWithGraph)->Unit(benchmark::kMillisecond);

// The graph's own part of an epoch: finding the graph and drawing the new
// point's segment, as the driver does once per epoch.
void BM_TrainingGraphPoint(benchmark::State& state)
{
    KagParameter* record = OpenTrainingGraph();
    GraphClearModelSeries(&gTrainingGraph);
    GraphSeries* series = GraphAddSeries(&gTrainingGraph, 0, "Training", 64);
    // A run of 1000 epochs fills the plot's width; the points go round it so
    // that every one draws its segment.
    GraphSetHold(record);
    GraphDrawAll(record, 1000);
    GraphClearHold(record);
    int epoch = 0;
    for (auto _ : state) {
        GraphAddPoint(KagFindParameter("training_graph"), series, epoch % 1000, 0.5 + 0.4 * std::sin(epoch * 0.05));
        ++epoch;
    }
    GraphClearModelSeries(&gTrainingGraph);
    KagFreeAllParameters();
    plat::close_screen();
}
BENCHMARK(BM_TrainingGraphPoint)->Unit(benchmark::kMicrosecond);

// One batch epoch of quick propagation: the shared gradient pass over the
// cache, then the update.
void BM_QuickpropEpoch(benchmark::State& state)
{
    gCurrentPatternSet = MakeProblem();
    gCurrentNetwork = MakeNetwork();
    bench::PrepareQuickpropEpochs(*gCurrentNetwork, *gCurrentPatternSet);
    gStartEta = gEndEta = 0.7;  // FANN's default learning rate for its quickprop
    for (auto _ : state) {
        TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), gEpochCount);
        benchmark::DoNotOptimize(gTrainRmsError);
    }
    state.counters["rms"] = gTrainRmsError;
    bench::EndQuickpropEpochs(*gCurrentNetwork);
}
BENCHMARK(BM_QuickpropEpoch)->Unit(benchmark::kMillisecond);

// The forward pass of one case of the 10-20-1 network.
void BM_ForwardCase(benchmark::State& state)
{
    auto set = MakeProblem();
    auto net = MakeNetwork();
    int c = 0;
    for (auto _ : state) {
        std::copy(set->rows[c].begin(), set->rows[c].begin() + kInputs, net->layers[0].outputs.begin());
        benchmark::DoNotOptimize(NetForward(*net));
        benchmark::DoNotOptimize(net->layers[2].outputs[0]);
        c = (c + 1) % kCases;
    }
}
BENCHMARK(BM_ForwardCase);

// One on-line step of one case of the 10-20-1 network, plain and with
// trainable gains (a forward pass through the gained outputs and the gains'
// own step on top of the plain one).
template <bool Gained>
void BM_OnlineCaseStep(benchmark::State& state)
{
    auto set = MakeProblem();
    auto net = MakeNetwork();
    gStartEta = 0.1;
    gStartMomentum = 0.3;
    gTrainingNoise = 0.0;
    gWeigendLambda = 0.0;
    if (Gained) TrnSetupGain(net.get());
    else TrnSetupBackprop(net.get());
    int c = 0;
    for (auto _ : state) {
        double* row = set->rows[c].data();
        benchmark::DoNotOptimize(Gained ? TrnBackpropGainCaseStep(net.get(), row)
                                        : TrnBackpropCaseStep(net.get(), row));
        c = (c + 1) % kCases;
    }
    if (Gained) TrnFreeGain(net.get());
    else TrnFreeBackprop(net.get());
}
BENCHMARK(BM_OnlineCaseStep<false>)->Name("BM_PlainCaseStep");
BENCHMARK(BM_OnlineCaseStep<true>)->Name("BM_GainCaseStep");

// Epochs of the second-order trainers on the same network and data, and the
// RMS error each reaches after kSecondOrderEpochs epochs.
constexpr int kSecondOrderEpochs = 20;
std::map<std::string, double> gSecondOrderRms;

template <EpochEndFn EpochEnd, PreEpochFn PreEpoch, CaseTrainFn Case, SetUpFn SetUp, TearDownFn TearDown>
void SecondOrderEpochs(benchmark::State& state, const char* name)
{
    gCurrentPatternSet = MakeProblem();
    for (auto _ : state) {
        state.PauseTiming();
        gCurrentNetwork = MakeNetwork();
        bench::PrepareEpochs(*gCurrentNetwork, *gCurrentPatternSet);
        TrnFreeBackprop(gCurrentNetwork.get());
        SetUp(gCurrentNetwork.get());
        gCaseTrainHook = Case;
        gEpochEndHook = EpochEnd;
        gPreEpochHook = PreEpoch;
        state.ResumeTiming();
        for (int e = 0; e < kSecondOrderEpochs; ++e) TrnEpoch(gCurrentNetwork.get(), gCurrentPatternSet.get(), 0);
        state.PauseTiming();
        gSecondOrderRms[name] = gTrainRmsError;
        TearDown(gCurrentNetwork.get());
        PatCacheFree();
        state.ResumeTiming();
    }
    gEpochEndHook = nullptr;
    gPreEpochHook = nullptr;
}

void BM_LevenbergEpochs(benchmark::State& state)
{
    SecondOrderEpochs<&TrnLevenbergEpochEnd, &TrnLevenbergSolve, &TrnLevenbergCase, &TrnSetupLevenberg,
                      &TrnFreeLevenberg>(state, "levenberg");
}
BENCHMARK(BM_LevenbergEpochs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NewtonEpochs(benchmark::State& state)
{
    SecondOrderEpochs<&TrnNewtonEpochEnd, nullptr, &TrnGradientCaseStep, &TrnSetupNewton, &TrnFreeNewton>(state,
                                                                                                          "newton");
}
BENCHMARK(BM_NewtonEpochs)->Unit(benchmark::kMillisecond)->Iterations(1);

// scikit-learn's L-BFGS network on the same rows, through mlp_peer.py.
std::map<std::string, double> RunMlpPeer()
{
    std::map<std::string, double> figures;
    auto set = MakeProblem();
    char folder[] = "/tmp/sorvex-mlp-XXXXXX";
    if (!mkdtemp(folder)) return figures;
    const std::string data = std::string(folder) + "/rows.f64";
    std::vector<double> rows;
    for (int c = 0; c < kCases; ++c) rows.insert(rows.end(), set->rows[c].begin(), set->rows[c].begin() + kInputs + 1);
    if (bench::WriteDoubles(data, rows.data(), rows.size()))
        figures = bench::RunPythonPeer(
            "mlp_peer.py", {data, std::to_string(kCases), std::to_string(kInputs), std::to_string(kSecondOrderEpochs)});
    std::remove(data.c_str());
    rmdir(folder);
    return figures;
}

#ifdef SORVEX_HAVE_FANN
// FANN numbers the neurons layer by layer, each layer followed by its bias
// neuron; a bias weight is our threshold with the opposite sign.
void CopyWeights(const Network& net, struct fann* ann)
{
    const int layerStart[3] = {0, kInputs + 1, kInputs + 1 + kHidden + 1};
    for (int l = 1; l < 3; ++l) {
        const Layer& layer = net.layers[l];
        const LayerConnection& conn = layer.connections[l - 1];
        const int bias = layerStart[l] - 1;
        for (int j = 0; j < layer.units; ++j) {
            const int to = layerStart[l] + j;
            for (int i = 0; i < conn.sourceUnits; ++i) fann_set_weight(ann, layerStart[l - 1] + i, to, conn.Row(j)[i]);
            fann_set_weight(ann, bias, to, -layer.thresholds[j]);
        }
    }
}

void BM_FannIncrementalEpoch(benchmark::State& state)
{
    auto set = MakeProblem();
    auto net = MakeNetwork();
    struct fann* ann = fann_create_standard(3, kInputs, kHidden, 1);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    // FANN's sigmoid is 1 / (1 + e^(-2 s x)): steepness 0.5 is the logistic.
    fann_set_activation_steepness_hidden(ann, 0.5);
    fann_set_activation_steepness_output(ann, 0.5);
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
    fann_set_learning_rate(ann, 0.1f);
    fann_set_learning_momentum(ann, 0.3f);
    CopyWeights(*net, ann);
    struct fann_train_data* data = fann_create_train(kCases, kInputs, 1);
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < kInputs; ++v) data->input[c][v] = set->rows[c][v];
        data->output[c][0] = set->rows[c][kInputs];
    }
    float mse = 0.0f;
    for (auto _ : state) {
        mse = fann_train_epoch(ann, data);
        benchmark::DoNotOptimize(mse);
    }
    state.counters["rms"] = std::sqrt(mse);
    state.SetItemsProcessed(state.iterations() * kCases);
    fann_destroy_train(data);
    fann_destroy(ann);
}
BENCHMARK(BM_FannIncrementalEpoch)->Unit(benchmark::kMillisecond);

struct fann* FannNetwork(const Network& net)
{
    struct fann* ann = fann_create_standard(3, kInputs, kHidden, 1);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    fann_set_activation_steepness_hidden(ann, 0.5);
    fann_set_activation_steepness_output(ann, 0.5);
    fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
    CopyWeights(net, ann);
    return ann;
}

struct fann_train_data* FannData(const PatternSet& set)
{
    struct fann_train_data* data = fann_create_train(kCases, kInputs, 1);
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < kInputs; ++v) data->input[c][v] = set.rows[c][v];
        data->output[c][0] = set.rows[c][kInputs];
    }
    return data;
}

void BM_FannQuickpropEpoch(benchmark::State& state)
{
    auto set = MakeProblem();
    auto net = MakeNetwork();
    struct fann* ann = FannNetwork(*net);
    fann_set_training_algorithm(ann, FANN_TRAIN_QUICKPROP);
    struct fann_train_data* data = FannData(*set);
    float mse = 0.0f;
    for (auto _ : state) {
        mse = fann_train_epoch(ann, data);
        benchmark::DoNotOptimize(mse);
    }
    state.counters["rms"] = std::sqrt(mse);
    fann_destroy_train(data);
    fann_destroy(ann);
}
BENCHMARK(BM_FannQuickpropEpoch)->Unit(benchmark::kMillisecond);

void BM_FannRun(benchmark::State& state)
{
    auto set = MakeProblem();
    auto net = MakeNetwork();
    struct fann* ann = FannNetwork(*net);
    int c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fann_run(ann, set->rows[c].data()));
        c = (c + 1) % kCases;
    }
    fann_destroy(ann);
}
BENCHMARK(BM_FannRun);
#endif

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    // Every comparison of this program is on one core.
    SetBlockThreadCount(1);
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto seconds = [&](const char* name) { return reporter.Seconds(name); };
    const auto ratio = [&](const char* name, const char* ours, const char* theirs) {
        if (seconds(ours) > 0.0 && seconds(theirs) > 0.0)
            std::printf("ratio %s %.3f\n", name, seconds(ours) / seconds(theirs));
    };
    if (seconds("BM_BackpropEpoch") > 0.0)
        std::printf("back propagation: %.1f ns per case\n", seconds("BM_BackpropEpoch") / kCases * 1e9);
    ratio("backprop_with_training_graph_vs_without", "BM_BackpropEpochWithGraph", "BM_BackpropEpoch");
    if (seconds("BM_TrainingGraphPoint") > 0.0 && seconds("BM_BackpropEpoch") > 0.0)
        std::printf("ratio training_graph_point_vs_backprop_epoch %.4f\n",
                    seconds("BM_TrainingGraphPoint") / seconds("BM_BackpropEpoch"));
    if (seconds("BM_QuickpropEpoch") > 0.0)
        std::printf("quick propagation epoch: %.1f ns per case\n", seconds("BM_QuickpropEpoch") / kCases * 1e9);
    const std::map<std::string, double> mlp = RunMlpPeer();
    for (const char* name : {"BM_LevenbergEpochs", "BM_NewtonEpochs"})
        if (seconds(name) > 0.0) std::printf("%s: %.3f ms per epoch\n", name, seconds(name) / kSecondOrderEpochs * 1e3);
    for (const auto& [name, rms] : gSecondOrderRms)
        std::printf("%s rms after %d epochs: %.6g\n", name.c_str(), kSecondOrderEpochs, rms);
    for (const auto& [name, value] : mlp) std::printf("peer %s %.9g\n", name.c_str(), value);
    if (mlp.count("mlp_seconds_per_iteration") && mlp.at("mlp_seconds_per_iteration") > 0.0) {
        const double peer = mlp.at("mlp_seconds_per_iteration");
        if (seconds("BM_LevenbergEpochs") > 0.0)
            std::printf("ratio levenberg_epoch_vs_sklearn_lbfgs_iteration %.3f\n",
                        seconds("BM_LevenbergEpochs") / kSecondOrderEpochs / peer);
        if (seconds("BM_NewtonEpochs") > 0.0)
            std::printf("ratio newton_epoch_vs_sklearn_lbfgs_iteration %.3f\n",
                        seconds("BM_NewtonEpochs") / kSecondOrderEpochs / peer);
    }
#ifdef SORVEX_HAVE_FANN
    ratio("backprop_vs_fann_incremental", "BM_BackpropEpoch", "BM_FannIncrementalEpoch");
    ratio("quickprop_vs_fann_quickprop", "BM_QuickpropEpoch", "BM_FannQuickpropEpoch");
    ratio("forward_vs_fann_run", "BM_ForwardCase", "BM_FannRun");
#else
    std::printf("FANN was not found when this program was built: no peer comparison\n");
#endif
    benchmark::Shutdown();
    return 0;
}
