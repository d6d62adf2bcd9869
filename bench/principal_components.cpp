// Principal components of 10,000 cases of 50 inputs: the whole command
// (scatter matrix, eigen-decomposition, sorting) and the eigen-decomposition
// of the 50 x 50 scatter alone (with the copy of its input, as numpy's eigh
// makes one); in the same run numpy (Debian's python3-numpy, one thread)
// computes the covariance of the same data and its eigh, and the ratios of
// the times are printed. Both sides are timed as the best processor time of
// many runs.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/product_path.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/network.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/numerics/principal_components.h"

extern char** environ;

namespace {

constexpr int kCases = 10000;
constexpr int kInputs = 50;

// Correlated inputs: each a mix of a few shared factors and its own noise.
std::unique_ptr<PatternSet> MakeCases()
{
    auto set = std::make_unique<PatternSet>();
    set->variables = kInputs + 1;
    set->cases = kCases;
    PatAllocArrays(*set);
    set->inputs = kInputs;
    set->outputs = 1;
    set->training = kCases;
    for (int v = 0; v <= kInputs; ++v) {
        set->inputFlags[v] = v < kInputs;
        set->outputFlags[v] = v == kInputs;
    }
    SeedRandomFrom(2468);
    for (int c = 0; c < kCases; ++c) {
        double f[3];
        for (double& x : f) x = RandomUniformBetween(-1.0, 1.0);
        for (int v = 0; v < kInputs; ++v)
            set->rows[c][v] = f[v % 3] * (v + 1) * 0.1 + f[(v + 1) % 3] * 0.5 + RandomUniformBetween(-0.2, 0.2);
        set->rows[c][kInputs] = 0.0;
        set->subsetCodes[c] = kSubsetTraining;
    }
    return set;
}

std::unique_ptr<Network> MakeNetwork()
{
    auto net = std::make_unique<Network>();
    const int units[3] = {kInputs, kInputs, 1};
    net->layers.resize(3);
    for (int l = 0; l < 3; ++l) {
        LayerSetUnits(net->layers[l], units[l], 1, 3);
        if (l > 0) ConnSetBlock(net->layers[l].connections[l - 1], units[l - 1], units[l]);
    }
    IoRecord& io = net->io;
    io.inputs = io.inputUnits = kInputs;
    io.outputs = io.outputUnits = 1;
    NetIoAllocArrays(io);
    for (int v = 0; v <= kInputs; ++v) {
        io.conversion[v] = kConvNone;  // identity: the raw rows serve
        io.scale[v] = 1.0;
    }
    return net;
}

void BM_PrincipalComponents(benchmark::State& state)
{
    gInteractive = 0;
    gCurrentPatternSet = MakeCases();
    gCurrentNetwork = MakeNetwork();
    for (auto _ : state) benchmark::DoNotOptimize(OnPcaTrain(nullptr));
}
BENCHMARK(BM_PrincipalComponents)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(5));

// The scatter of the same data, made once; each iteration decomposes a copy.
std::vector<double> gScatter;

void BM_EigenDecompose(benchmark::State& state)
{
    gInteractive = 0;
    gCurrentPatternSet = MakeCases();
    gCurrentNetwork = MakeNetwork();
    std::vector<double> mean(kInputs), work(256 * kInputs), values(kInputs);
    gScatter.assign(kInputs * kInputs, 0.0);
    PatInputCacheBuild(&gCurrentNetwork->io, gCurrentPatternSet.get());
    PcaScatterMatrix(gCurrentNetwork->io, *gCurrentPatternSet, kInputs, gScatter, mean, work);
    PatCacheFree();
    std::vector<double> a(gScatter.size());
    std::vector<double*> rows(kInputs);
    for (int i = 0; i < kInputs; ++i) rows[i] = a.data() + i * kInputs;
    for (auto _ : state) {
        std::copy(gScatter.begin(), gScatter.end(), a.begin());
        benchmark::DoNotOptimize(SymmetricEigenDecompose(rows.data(), kInputs, values.data()));
    }
}
BENCHMARK(BM_EigenDecompose)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Runs(5));

// The best of five repetitions of many runs, each timed in processor time
// as a whole, as the reporter keeps ours.
const char* const kNumpyScript = R"(
import sys, time
import numpy as np
try:
    from threadpoolctl import threadpool_info
    for i in threadpool_info():
        if i.get('user_api') == 'blas':
            print('numpy BLAS: %s %s (%s), %s thread(s), %s' % (i.get('internal_api'), i.get('version'),
                  i.get('architecture', '-'), i.get('num_threads'), i.get('filepath')), file=sys.stderr)
except ImportError:
    print('numpy BLAS: unknown (python3-threadpoolctl missing)', file=sys.stderr)
x = np.fromfile(sys.argv[1], dtype='<f8').reshape(-1, int(sys.argv[2]))
def best(f, n):
    t = []
    for _ in range(5):
        s = time.process_time()
        for _ in range(n): f()
        t.append((time.process_time() - s) / n)
    return min(t)
both = best(lambda: np.linalg.eigh(np.cov(x, rowvar=False)), 200)
c = np.cov(x, rowvar=False) * (x.shape[0] - 1)
alone = best(lambda: np.linalg.eigh(c), 2000)
w = np.linalg.eigvalsh(c)[::-1]
with open(sys.argv[3], 'w') as f:
    f.write('%r %r\n' % (both, alone))
    f.write(' '.join('%r' % v for v in w) + '\n')
)";

// Runs the numpy script over the data on one thread; false when it could not run.
bool RunNumpy(const std::string& data, const std::string& out)
{
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    setenv("MKL_NUM_THREADS", "1", 1);
    bench::PreparePeerEnvironment(false);
    const std::string columns = std::to_string(kInputs);
    char* argv[] = {const_cast<char*>("/usr/bin/python3"),
                    const_cast<char*>("-c"),
                    const_cast<char*>(kNumpyScript),
                    const_cast<char*>(data.c_str()),
                    const_cast<char*>(columns.c_str()),
                    const_cast<char*>(out.c_str()),
                    nullptr};
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void CompareWithNumpy(const std::map<std::string, double>& seconds)
{
    char dir[] = "/tmp/sorvex_pca_XXXXXX";
    if (!mkdtemp(dir)) return;
    const std::string data = std::string(dir) + "/cases.f8", out = std::string(dir) + "/times.txt";
    {
        auto set = MakeCases();
        std::ofstream f(data, std::ios::binary);
        for (int c = 0; c < kCases; ++c)
            f.write(reinterpret_cast<const char*>(set->rows[c].data()), kInputs * sizeof(double));
    }
    if (!RunNumpy(data, out)) {
        std::printf("numpy could not be run (python3-numpy missing?): no ratios\n");
    } else {
        std::ifstream f(out);
        double both = 0.0, alone = 0.0;
        f >> both >> alone;
        double worst = 0.0;
        for (int i = 0; i < kInputs; ++i) {
            double v = 0.0;
            f >> v;
            if (i < static_cast<int>(gPcaValues.size()))
                worst = std::max(
                    worst, std::fabs(v - gPcaValues[i]) / std::max(std::fabs(v), 1e-12 * std::fabs(gPcaValues[0])));
        }
        std::printf("numpy cov + eigh: %.3f ms, eigh alone: %.1f us; largest relative eigenvalue difference %.2e\n",
                    both * 1e3, alone * 1e6, worst);
        const auto pca = seconds.find("BM_PrincipalComponents");
        const auto eig = seconds.find("BM_EigenDecompose");
        if (pca != seconds.end()) std::printf("ratio pca_vs_numpy_cov_eigh %.3f\n", pca->second / both);
        if (eig != seconds.end()) std::printf("ratio eigen_vs_numpy_eigh %.3f\n", eig->second / alone);
    }
    std::remove(data.c_str());
    std::remove(out.c_str());
    rmdir(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    // Every comparison of this program is on one core.
    SetBlockThreadCount(1);
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // gPcaValues holds the components of the last command run.
    gCurrentPatternSet = MakeCases();
    gCurrentNetwork = MakeNetwork();
    OnPcaTrain(nullptr);
    if (!bench::Smoke()) CompareWithNumpy(reporter.seconds);
    return 0;
}
