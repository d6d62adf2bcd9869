// The ONNX export of a 784-300-10 perceptron: the time to build, check and
// write the model, against writing the same network as C source; and ONNX
// Runtime's time to run the exported model over 10,000 cases (one thread,
// onnxruntime-node as scripts/install-deps installs it) against the
// engine's run all of the same cases on one core. Both sides take the best
// of several runs, each after an untimed one.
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
#include "engine/cases/pattern_set.h"
#include "engine/core/program_folder.h"
#include "engine/core/random.h"
#include "engine/network/network.h"
#include "files/codegen.h"
#include "files/onnx_export.h"
#include "platform/services/programs.h"

namespace {

constexpr int kInputs = 784, kHidden = 300, kOutputs = 10, kCases = 10000;
constexpr int kRuns = 10;

std::string gScratch;  // the bench's own folder, made in main and removed there

std::unique_ptr<Network> MakeNetwork()
{
    return bench::LogisticNetwork(kInputs, kHidden, kOutputs,
                                  [](int below) { return 1.0 / std::sqrt(static_cast<double>(below)); });
}

std::unique_ptr<PatternSet> MakeCases()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kInputs + kOutputs;
    set->cases = kCases;
    PatAllocArrays(*set);
    set->inputs = kInputs;
    set->outputs = kOutputs;
    set->training = kCases;
    for (int v = 0; v < set->variables; ++v) {
        set->inputFlags[v] = v < kInputs;
        set->outputFlags[v] = v >= kInputs;
    }
    SeedRandomFrom(4242);
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < kInputs; ++v) set->rows[c][v] = RandomUniform();
        for (int k = 0; k < kOutputs; ++k) set->rows[c][kInputs + k] = k == c % kOutputs ? 1.0 : 0.0;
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

// ONNX Runtime over the same cases: the seconds of its best run; 0 when it
// could not run (not installed), and in a smoke run.
double RuntimeSeconds()
{
    if (bench::Smoke()) return 0.0;
    const auto net = MakeNetwork();
    const std::string model = gScratch + "/runtime.onnx";
    const std::string input = gScratch + "/cases.bin";
    const std::string output = gScratch + "/runtime.txt";
    if (!OnnxExportNetwork(net.get(), model)) return 0.0;
    {
        const auto set = MakeCases();
        std::vector<double> cases;
        cases.reserve(static_cast<std::size_t>(kCases) * kInputs);
        for (int c = 0; c < kCases; ++c) cases.insert(cases.end(), set->rows[c].begin(), set->rows[c].begin() + kInputs);
        if (!bench::WriteDoubles(input, cases.data(), cases.size())) return 0.0;
    }
    const std::vector<std::string> argv = {"node",
                                           std::string(SORVEX_BENCH_DIR) + "/onnx_runtime_peer.js",
                                           SORVEX_ONNXRUNTIME_DIR,
                                           model,
                                           input,
                                           std::to_string(kCases),
                                           std::to_string(kInputs),
                                           std::to_string(kRuns)};
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0.0;
    plat::ProgramStart how;
    how.output_fd = fd;
    pid_t pid = 0;
    int status = -1;
    if (plat::start_program(argv, how, &pid)) plat::wait_program(pid, status);
    ::close(fd);
    std::ifstream in(output);
    std::string name;
    double value = 0.0;
    std::map<std::string, double> figures;
    while (in >> name >> value) figures[name] = value;
    if (status != 0) std::printf("onnx_runtime_peer.js ended with status %d\n", status);
    return figures.count("run_seconds") ? figures["run_seconds"] : 0.0;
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
    const double runtime = RuntimeSeconds();
    if (runtime > 0.0) std::printf("peer onnx_runtime_run_seconds %.9g\n", runtime);
    else if (!bench::Smoke()) std::printf("ONNX Runtime did not run: no comparison\n");
    ratio("onnx_runtime_vs_run_all_784_300_10_one_core", runtime, reporter.WallSeconds("BM_RunAll784OneCore"));
    for (const char* name : {"export.onnx", "export.c", "runtime.onnx", "cases.bin", "runtime.txt"})
        std::remove((gScratch + "/" + name).c_str());
    ::rmdir(folder);
    benchmark::Shutdown();
    return 0;
}
