// The ONNX export of a 784-300-10 perceptron: the time to build, check and
// write the model, against writing the same network as C source; and ONNX
// Runtime's time to run the exported model over 10,000 cases (one thread,
// onnxruntime-node as scripts/install-deps installs it) against the
// engine's run all of the same cases on one core. For it and a 30-input
// network, the runtime's time to load the model and to run one case alone
// against the engine's one case as Run One computes it. Both sides take
// the best of several runs, each after an untimed one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/epoch_setup.h"
#include "bench/product_path.h"
#include "bench/run_all_pass.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/program_folder.h"
#include "engine/core/random.h"
#include "engine/network/network.h"
#include "files/codegen.h"
#include "files/onnx_export.h"
#include "platform/services/programs.h"

namespace {

constexpr int kInputs = 784, kHidden = 300, kOutputs = 10, kCases = 10000;
// The small network: as many inputs as the breast-cancer data.
constexpr int kSmallInputs = 30, kSmallHidden = 10, kSmallOutputs = 2;
constexpr int kRuns = 10;

std::string gScratch;  // the bench's own folder, made in main and removed there

std::unique_ptr<Network> MakeNetwork(int inputs = kInputs, int hidden = kHidden, int outputs = kOutputs)
{
    return bench::LogisticNetwork(inputs, hidden, outputs,
                                  [](int below) { return 1.0 / std::sqrt(static_cast<double>(below)); });
}

std::unique_ptr<PatternSet> MakeCases(int inputs = kInputs, int outputs = kOutputs)
{
    auto set = std::make_unique<PatternSet>();
    set->variables = inputs + outputs;
    set->cases = kCases;
    PatAllocArrays(*set);
    set->inputs = inputs;
    set->outputs = outputs;
    set->training = kCases;
    for (int v = 0; v < set->variables; ++v) {
        set->inputFlags[v] = v < inputs;
        set->outputFlags[v] = v >= inputs;
    }
    SeedRandomFrom(4242);
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < inputs; ++v) set->rows[c][v] = RandomUniform();
        for (int k = 0; k < outputs; ++k) set->rows[c][inputs + k] = k == c % outputs ? 1.0 : 0.0;
        set->subsetCodes[c] = kSubsetTraining;
    }
    return set;
}

void BM_OnnxExport784(benchmark::State& state)
{
    const auto net = MakeNetwork();
    const std::string path = gScratch + "/export.onnx";
    for (auto _ : state)
        if (!OnnxExportNetwork(net.get(), path)) {
            state.SkipWithError("the export failed");
            break;
        }
}
BENCHMARK(BM_OnnxExport784)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::Runs(kRuns));

void BM_CodegenFile784(benchmark::State& state)
{
    gProgramDir = SORVEX_PROGRAM_DIR;
    gCurrentNetwork = MakeNetwork();
    CodegenSetFileName(gScratch + "/export.c");
    for (auto _ : state)
        if (!GenerateNetworkCode()) {
            state.SkipWithError("the code generator failed");
            break;
        }
    gCurrentNetwork.reset();
}
BENCHMARK(BM_CodegenFile784)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::Runs(kRuns));

// Run all's pass as the command makes it, on one core.
void BM_RunAll784OneCore(benchmark::State& state)
{
    const auto set = MakeCases();
    const auto net = MakeNetwork();
    bench::RunAllOnce(*net, *set);
    for (auto _ : state) bench::RunAllOnce(*net, *set);
}
BENCHMARK(BM_RunAll784OneCore)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::Runs(kRuns));

// One case as Run One computes it: the case's vector through the network
// with its error, on the main thread.
void RunOneCase(benchmark::State& state, int inputs, int hidden, int outputs)
{
    const auto set = MakeCases(inputs, outputs);
    const auto net = MakeNetwork(inputs, hidden, outputs);
    std::vector<double> vector(set->rows[0].begin(), set->rows[0].begin() + inputs + outputs);
    std::vector<double> values(outputs);
    double error = 0.0;
    for (auto _ : state) {
        NetRunCaseError(*net, vector.data(), values.data(), &error);
        benchmark::DoNotOptimize(error);
    }
}
void BM_RunOne784(benchmark::State& state) { RunOneCase(state, kInputs, kHidden, kOutputs); }
void BM_RunOne30(benchmark::State& state) { RunOneCase(state, kSmallInputs, kSmallHidden, kSmallOutputs); }
BENCHMARK(BM_RunOne784)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Runs(kRuns));
BENCHMARK(BM_RunOne30)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Runs(kRuns));

// ONNX Runtime over the same cases: the figures of onnx_runtime_peer.js
// (seconds of its best runs); none when it could not run (not installed),
// and in a smoke run.
std::map<std::string, double> RuntimeFigures(int inputs, int hidden, int outputs)
{
    std::map<std::string, double> figures;
    if (bench::Smoke()) return figures;
    const auto net = MakeNetwork(inputs, hidden, outputs);
    const std::string model = gScratch + "/runtime.onnx";
    const std::string input = gScratch + "/cases.bin";
    const std::string output = gScratch + "/runtime.txt";
    if (!OnnxExportNetwork(net.get(), model)) return figures;
    {
        const auto set = MakeCases(inputs, outputs);
        std::vector<double> cases;
        cases.reserve(static_cast<std::size_t>(kCases) * inputs);
        for (int c = 0; c < kCases; ++c) cases.insert(cases.end(), set->rows[c].begin(), set->rows[c].begin() + inputs);
        if (!bench::WriteDoubles(input, cases.data(), cases.size())) return figures;
    }
    const std::vector<std::string> argv = {"node",
                                           std::string(SORVEX_BENCH_DIR) + "/onnx_runtime_peer.js",
                                           SORVEX_ONNXRUNTIME_DIR,
                                           model,
                                           input,
                                           std::to_string(kCases),
                                           std::to_string(inputs),
                                           std::to_string(kRuns)};
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return figures;
    plat::ProgramStart how;
    how.output_fd = fd;
    pid_t pid = 0;
    int status = -1;
    if (plat::start_program(argv, how, &pid)) plat::wait_program(pid, status);
    ::close(fd);
    std::ifstream in(output);
    std::string name;
    double value = 0.0;
    while (in >> name >> value) figures[name] = value;
    if (status != 0) std::printf("onnx_runtime_peer.js ended with status %d\n", status);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    char folder[] = "/tmp/sorvex-bench-onnx-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    gScratch = folder;
    SetBlockThreadCount(1);
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* name, double ours, double theirs) {
        if (ours > 0.0 && theirs > 0.0) std::printf("ratio %s %.3f\n", name, ours / theirs);
    };
    ratio("onnx_export_vs_c_source_784_300_10", reporter.WallSeconds("BM_OnnxExport784"),
          reporter.WallSeconds("BM_CodegenFile784"));
    std::map<std::string, double> large = RuntimeFigures(kInputs, kHidden, kOutputs);
    std::map<std::string, double> small = RuntimeFigures(kSmallInputs, kSmallHidden, kSmallOutputs);
    if (large.count("run_seconds")) std::printf("peer onnx_runtime_run_seconds %.9g\n", large["run_seconds"]);
    else if (!bench::Smoke()) std::printf("ONNX Runtime did not run: no comparison\n");
    for (auto* figures : {&large, &small})
        for (const char* name : {"load_seconds", "one_case_seconds"})
            if (figures->count(name))
                std::printf("peer onnx_runtime_%s_%s %.9g\n", figures == &large ? "784_300_10" : "30_10_2", name,
                            (*figures)[name]);
    ratio("onnx_runtime_vs_run_all_784_300_10_one_core", large["run_seconds"],
          reporter.WallSeconds("BM_RunAll784OneCore"));
    // The model's load is paid once per session; set against one case of Run One.
    ratio("onnx_runtime_load_vs_run_one_784_300_10", large["load_seconds"], reporter.WallSeconds("BM_RunOne784"));
    ratio("onnx_runtime_one_case_vs_run_one_784_300_10", large["one_case_seconds"],
          reporter.WallSeconds("BM_RunOne784"));
    ratio("onnx_runtime_load_vs_run_one_30_10_2", small["load_seconds"], reporter.WallSeconds("BM_RunOne30"));
    ratio("onnx_runtime_one_case_vs_run_one_30_10_2", small["one_case_seconds"], reporter.WallSeconds("BM_RunOne30"));
    for (const char* name : {"export.onnx", "export.c", "runtime.onnx", "cases.bin", "runtime.txt"})
        std::remove((gScratch + "/" + name).c_str());
    ::rmdir(folder);
    benchmark::Shutdown();
    return 0;
}
