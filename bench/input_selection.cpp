// Input selection on 500 cases of 20 inputs (two carry the signal): a genetic
// run of 50 generations x 50 genomes and both stepwise searches. When
// python3-sklearn is installed, its SequentialFeatureSelector with a
// k-nearest-neighbours regressor selects forward and backward on the same
// data in the same run, and the ratios of the times are printed.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "design/design_services.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "design/input_selection_run.h"
#include "engine/messages.h"
#include "engine/pattern_set.h"
#include "engine/random.h"
#include "engine/report.h"

extern char** environ;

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

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
};

const char* const kSklearnScript = R"(
import sys, time
import numpy as np
from sklearn.feature_selection import SequentialFeatureSelector
from sklearn.neighbors import KNeighborsRegressor
x = np.fromfile(sys.argv[1], dtype='<f8').reshape(-1, int(sys.argv[2]) + 1)
X, y = x[:, :-1], x[:, -1]
out = []
for direction in ('forward', 'backward'):
    s = time.perf_counter()
    sfs = SequentialFeatureSelector(KNeighborsRegressor(), n_features_to_select=2, direction=direction, cv=2, n_jobs=1)
    sfs.fit(X, y)
    out.append('%r %s' % (time.perf_counter() - s, ''.join('1' if b else '0' for b in sfs.get_support())))
open(sys.argv[3], 'w').write('\n'.join(out) + '\n')
)";

bool RunSklearn(const std::string& data, const std::string& out)
{
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    const std::string columns = std::to_string(kInputs);
    char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>("-c"), const_cast<char*>(kSklearnScript),
                    const_cast<char*>(data.c_str()), const_cast<char*>(columns.c_str()), const_cast<char*>(out.c_str()),
                    nullptr};
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void CompareWithSklearn(const std::map<std::string, double>& seconds)
{
    char dir[] = "/tmp/sorvex_inputsel_XXXXXX";
    if (!mkdtemp(dir)) return;
    const std::string data = std::string(dir) + "/cases.f8", out = std::string(dir) + "/times.txt";
    {
        auto set = MakeCases();
        std::ofstream f(data, std::ios::binary);
        for (int c = 0; c < kCases; ++c)
            f.write(reinterpret_cast<const char*>(set->rows[c].data()), (kInputs + 1) * sizeof(double));
    }
    if (!RunSklearn(data, out)) {
        std::printf("scikit-learn could not be run (python3-sklearn missing?): no ratios\n");
    } else {
        std::ifstream f(out);
        double forward = 0.0, backward = 0.0;
        std::string forwardMask, backwardMask;
        f >> forward >> forwardMask >> backward >> backwardMask;
        std::printf("scikit-learn forward %.1f ms (%s), backward %.1f ms (%s)\n", forward * 1e3, forwardMask.c_str(),
                    backward * 1e3, backwardMask.c_str());
        const auto add = seconds.find("BM_StepwiseAddition");
        const auto rem = seconds.find("BM_StepwiseRemoval");
        if (add != seconds.end() && forward > 0) std::printf("ratio stepwise_addition_vs_sklearn_forward %.3f\n", add->second / forward);
        if (rem != seconds.end() && backward > 0) std::printf("ratio stepwise_removal_vs_sklearn_backward %.3f\n", rem->second / backward);
    }
    std::remove(data.c_str());
    std::remove(out.c_str());
    rmdir(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MsgLoadFileFrom(SORVEX_SOURCE_DIR "/resources/qnn.msg");
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CompareWithSklearn(reporter.seconds);
    return 0;
}
