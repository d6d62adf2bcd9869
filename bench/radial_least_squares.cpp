// The two heavy one-pass steps of radial basis function training on 10,000
// cases of 10 inputs with 50 radial units: K-means centres, and the least
// squares of the linear output layer (singular value decomposition and
// back-substitution of the 10,000 x 51 design matrix, on the optimised
// LAPACK without forming U). In the same run,
// numpy's lstsq and scikit-learn's KMeans on the same data (through
// radial_peers.py, when python3 with both is installed), one thread each;
// then both again in wall time on every core and on one, the peers at
// their libraries' default thread counts; and all of that once more with
// one busy process per core beside it (the goals: on all cores never
// slower than on one, nor than the peers on all cores).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/product_path.h"
#include "engine/cases/block_threads.h"
#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/training/radial_centres.h"

namespace {

constexpr int kCases = 10000;
constexpr int kInputs = 10;
constexpr int kUnits = 50;

struct Problem {
    std::vector<double> inputs;   // kCases x kInputs
    std::vector<double> design;   // kCases x (kUnits + 1): radial outputs, then -1
    std::vector<double> target;   // kCases
    std::vector<double> centres;  // kUnits x kInputs, after K-means
};

// Cases around 50 cluster points with uniform noise; the target a smooth
// function of the inputs.
Problem MakeProblem()
{
    Problem p;
    SeedRandomFrom(2024);
    std::vector<double> cluster(kUnits * kInputs);
    for (double& x : cluster) x = RandomUniform();
    p.inputs.resize(kCases * kInputs);
    p.target.resize(kCases);
    for (int c = 0; c < kCases; ++c) {
        const int k = static_cast<int>(RandomUniform() * kUnits);
        double s = 0.0;
        for (int i = 0; i < kInputs; ++i) {
            const double x = cluster[k * kInputs + i] + 0.1 * (RandomUniform() - 0.5);
            p.inputs[c * kInputs + i] = x;
            s += std::sin(3.0 * x + i);
        }
        p.target[c] = s;
    }
    return p;
}

std::vector<const double*> RowPointers(const std::vector<double>& data, int cols)
{
    std::vector<const double*> rows(data.size() / cols);
    for (std::size_t c = 0; c < rows.size(); ++c) rows[c] = data.data() + c * cols;
    return rows;
}

int RunKMeans(const Problem& p, std::vector<double>& centres)
{
    const std::vector<const double*> rows = RowPointers(p.inputs, kInputs);
    centres.assign(p.inputs.begin(), p.inputs.begin() + kUnits * kInputs);
    std::vector<int> assignment(kCases, -1);
    return KMeansCluster(rows.data(), kCases, kInputs, centres.data(), kUnits, assignment.data(), 15000, nullptr);
}

// The radial outputs exp(-f d^2) with one isotropic spread, and -1 for the threshold.
void FillDesign(Problem& p)
{
    const double factor = 4.0;
    p.design.resize(static_cast<std::size_t>(kCases) * (kUnits + 1));
    for (int c = 0; c < kCases; ++c) {
        double* row = p.design.data() + static_cast<std::size_t>(c) * (kUnits + 1);
        for (int u = 0; u < kUnits; ++u) {
            const double d = SquaredDistanceBelow(&p.inputs[c * kInputs], &p.centres[u * kInputs], kInputs,
                                                  std::numeric_limits<double>::infinity());
            row[u] = std::exp(-factor * d);
        }
        row[kUnits] = -1.0;
    }
}

Problem& TheProblem()
{
    static Problem p = [] {
        Problem q = MakeProblem();
        RunKMeans(q, q.centres);
        FillDesign(q);
        return q;
    }();
    return p;
}

// What the pseudo-inverse does with its design matrix: one least-squares
// solve through the singular values, without forming U.
void SolveLeastSquares(const Problem& p, std::vector<double>& x)
{
    const int n = kUnits + 1;
    double** a = MatrixAlloc(kCases, n);
    for (int c = 0; c < kCases; ++c)
        for (int j = 0; j < n; ++j) a[c][j] = p.design[static_cast<std::size_t>(c) * n + j];
    x.assign(n, 0.0);
    SvdLeastSquares(a, kCases, n, p.target.data(), 1, std::numeric_limits<double>::epsilon() * kCases, x.data());
    MatrixFree(a, kCases);
}

double Residual(const Problem& p, const std::vector<double>& x)
{
    const int n = kUnits + 1;
    double residual = 0.0;
    for (int c = 0; c < kCases; ++c) {
        double y = 0.0;
        for (int j = 0; j < n; ++j) y += p.design[static_cast<std::size_t>(c) * n + j] * x[j];
        residual += (y - p.target[c]) * (y - p.target[c]);
    }
    return std::sqrt(residual);
}

int gKMeansIterations = 0;
double gResidual = 0.0;

void BM_KMeansCentres(benchmark::State& state)
{
    const Problem& p = TheProblem();
    std::vector<double> centres;
    for (auto _ : state) gKMeansIterations = RunKMeans(p, centres);
    state.counters["iterations"] = gKMeansIterations;
}
BENCHMARK(BM_KMeansCentres)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(5));

void BM_PseudoInverseSolve(benchmark::State& state)
{
    const Problem& p = TheProblem();
    std::vector<double> x;
    for (auto _ : state) SolveLeastSquares(p, x);
    gResidual = Residual(p, x);
    state.counters["residual"] = gResidual;
}
BENCHMARK(BM_PseudoInverseSolve)->Unit(benchmark::kMillisecond);

// The same on every core and on one, in wall time, on the quiet machine
// and with one busy process per core (as on a desktop where other programs
// run).
void OnThreads(benchmark::State& state, int threads, void (*bench)(benchmark::State&))
{
    SetBlockThreadCount(threads);
    bench(state);
    SetBlockThreadCount(1);
}
void OnBusyThreads(benchmark::State& state, int threads, void (*bench)(benchmark::State&))
{
    const bench::BusyMachine busy;
    OnThreads(state, threads, bench);
}
void BM_KMeansCentresOneCore(benchmark::State& state) { OnThreads(state, 1, &BM_KMeansCentres); }
void BM_KMeansCentresAllCores(benchmark::State& state) { OnThreads(state, 0, &BM_KMeansCentres); }
void BM_PseudoInverseSolveOneCore(benchmark::State& state) { OnThreads(state, 1, &BM_PseudoInverseSolve); }
void BM_PseudoInverseSolveAllCores(benchmark::State& state) { OnThreads(state, 0, &BM_PseudoInverseSolve); }
void BM_KMeansCentresOneCoreBusy(benchmark::State& state) { OnBusyThreads(state, 1, &BM_KMeansCentres); }
void BM_KMeansCentresAllCoresBusy(benchmark::State& state) { OnBusyThreads(state, 0, &BM_KMeansCentres); }
void BM_PseudoInverseSolveOneCoreBusy(benchmark::State& state) { OnBusyThreads(state, 1, &BM_PseudoInverseSolve); }
void BM_PseudoInverseSolveAllCoresBusy(benchmark::State& state) { OnBusyThreads(state, 0, &BM_PseudoInverseSolve); }

// Each on one core and on every core in turn, a run of each at a time: on
// a shared machine the load the others put on it changes within seconds,
// and the best of each set of runs, taken over the same stretch, compares
// like with like.
void RegisterThreadComparisons()
{
    struct Pair {
        const char *one, *all;
        void (*oneCore)(benchmark::State&);
        void (*allCores)(benchmark::State&);
    };
    const Pair pairs[] = {
        {"BM_KMeansCentresOneCore", "BM_KMeansCentresAllCores", &BM_KMeansCentresOneCore, &BM_KMeansCentresAllCores},
        {"BM_PseudoInverseSolveOneCore", "BM_PseudoInverseSolveAllCores", &BM_PseudoInverseSolveOneCore,
         &BM_PseudoInverseSolveAllCores},
        {"BM_KMeansCentresOneCoreBusy", "BM_KMeansCentresAllCoresBusy", &BM_KMeansCentresOneCoreBusy,
         &BM_KMeansCentresAllCoresBusy},
        {"BM_PseudoInverseSolveOneCoreBusy", "BM_PseudoInverseSolveAllCoresBusy", &BM_PseudoInverseSolveOneCoreBusy,
         &BM_PseudoInverseSolveAllCoresBusy},
    };
    for (const Pair& pair : pairs)
        for (int run = 0; run < bench::Runs(5); ++run)
            for (const auto& [name, fn] : {std::pair{pair.one, pair.oneCore}, std::pair{pair.all, pair.allCores}})
                benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Runs the peers' script on the problem's data files, on one thread or on
// every core; their figures by name.
std::map<std::string, double> RunPeers(const Problem& p, bool allCores)
{
    std::map<std::string, double> figures;
    char folder[] = "/tmp/sorvex-radial-XXXXXX";
    if (!mkdtemp(folder)) return figures;
    const std::string dir = folder;
    if (bench::WriteDoubles(dir + "/design.f64", p.design.data(), p.design.size()) &&
        bench::WriteDoubles(dir + "/target.f64", p.target.data(), p.target.size()) &&
        bench::WriteDoubles(dir + "/inputs.f64", p.inputs.data(), p.inputs.size()))
        figures = bench::RunPythonPeer("radial_peers.py",
                                       {dir, std::to_string(kCases), std::to_string(kInputs), std::to_string(kUnits)},
                                       allCores);
    for (const char* f : {"/design.f64", "/target.f64", "/inputs.f64"}) std::remove((dir + f).c_str());
    rmdir(folder);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    gInteractive = 0;
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    RegisterThreadComparisons();
    // The comparisons on one core run there; the all-cores benchmarks say so.
    SetBlockThreadCount(1);
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::map<std::string, double> peers = RunPeers(TheProblem(), false);
    const std::map<std::string, double> peersAll = RunPeers(TheProblem(), true);
    std::map<std::string, double> peersAllBusy;
    {
        const bench::BusyMachine busy;
        peersAllBusy = RunPeers(TheProblem(), true);
    }
    for (const auto& [name, value] : peers) std::printf("peer %s %.9g\n", name.c_str(), value);
    for (const auto& [name, value] : peersAll) std::printf("peer all_cores_%s %.9g\n", name.c_str(), value);
    for (const auto& [name, value] : peersAllBusy)
        std::printf("peer busy_all_cores_%s %.9g\n", name.c_str(), value);
    const auto ratio = [](const char* name, const std::map<std::string, double>& ours, const char* mine,
                          const std::map<std::string, double>& theirs, const char* their) {
        const auto a = ours.find(mine);
        const auto b = theirs.find(their);
        if (a != ours.end() && b != theirs.end() && b->second > 0.0)
            std::printf("ratio %s %.3f\n", name, a->second / b->second);
    };
    std::printf("ours kmeans_iterations %d\nours lstsq_residual %.12g\n", gKMeansIterations, gResidual);
    if (peers.empty()) std::printf("python3 with numpy and scikit-learn did not run: no peer comparison\n");
    ratio("kmeans_vs_sklearn", reporter.seconds, "BM_KMeansCentres", peers, "kmeans_seconds");
    ratio("pseudo_inverse_vs_numpy_lstsq", reporter.seconds, "BM_PseudoInverseSolve", peers, "lstsq_seconds");
    std::printf("all cores: %d threads on %d cores\n", BlockThreadDefault(), bench::MachineCores());
    ratio("kmeans_all_cores_vs_one_core", reporter.wall, "BM_KMeansCentresAllCores", reporter.wall,
          "BM_KMeansCentresOneCore");
    ratio("kmeans_all_cores_vs_sklearn_all_cores", reporter.wall, "BM_KMeansCentresAllCores", peersAll,
          "kmeans_seconds");
    ratio("pseudo_inverse_all_cores_vs_one_core", reporter.wall, "BM_PseudoInverseSolveAllCores", reporter.wall,
          "BM_PseudoInverseSolveOneCore");
    ratio("pseudo_inverse_all_cores_vs_numpy_lstsq_all_cores", reporter.wall, "BM_PseudoInverseSolveAllCores", peersAll,
          "lstsq_seconds");
    std::printf("busy: one busy process per core beside the pass and its peers\n");
    ratio("kmeans_busy_all_cores_vs_one_core", reporter.wall, "BM_KMeansCentresAllCoresBusy", reporter.wall,
          "BM_KMeansCentresOneCoreBusy");
    ratio("kmeans_busy_all_cores_vs_sklearn_busy_all_cores", reporter.wall, "BM_KMeansCentresAllCoresBusy",
          peersAllBusy, "kmeans_seconds");
    ratio("pseudo_inverse_busy_all_cores_vs_one_core", reporter.wall, "BM_PseudoInverseSolveAllCoresBusy",
          reporter.wall, "BM_PseudoInverseSolveOneCoreBusy");
    ratio("pseudo_inverse_busy_all_cores_vs_numpy_lstsq_busy_all_cores", reporter.wall,
          "BM_PseudoInverseSolveAllCoresBusy", peersAllBusy, "lstsq_seconds");
    benchmark::Shutdown();
    return 0;
}
