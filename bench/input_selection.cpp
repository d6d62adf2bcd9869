// Input selection on 500 cases of 20 inputs (two carry the signal): a genetic
// run of 50 generations x 50 genomes and both stepwise searches. When
// python3-sklearn is installed, its SequentialFeatureSelector with a
// k-nearest-neighbours regressor selects forward and backward on the same
// data in the same run (bench/input_selection_peer.py), and the ratios of
// the best processor times are printed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/product_path.h"

#include "design/design_services.h"
#include "design/ga_genome.h"
#include "design/ga_population.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "design/input_selection_run.h"
#include "design/input_selection_search.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/core/random.h"
#include "engine/core/report.h"

namespace {

constexpr int kCases = 500;
constexpr int kInputs = 20;

// The target is the sum of inputs 3 and 11, counted from 0; the other 18 inputs are noise. Seeding
// here makes each call return the same cases, so the searches, the scorers and the Python peer all
// see the same data.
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

// The algorithm codes, as the three benchmarks below pass them, are 0 for the genetic search, 1
// for stepwise removal and 2 for stepwise addition. The cases are built before the timed loop and
// released after it.
void RunSearch(benchmark::State& state, int algorithm)
{
    gInteractive = 0;
    gCurrentPatternSet = MakeCases();
    gFeatureAlgorithm.value = algorithm;
    gGaPopulation = 50;
    gGaGenerations = 50;
    for (auto _ : state) {
        // Each iteration starts from reset slots and the same random sequence, so that the
        // iterations repeat one search and do not build on each other.
        GaResetSlots();
        SeedRandomFrom(5);
        benchmark::DoNotOptimize(InputSelRunSearch());
    }
    gCurrentPatternSet.reset();
}

void BM_GeneticSearch(benchmark::State& state) { RunSearch(state, 0); }
void BM_StepwiseRemoval(benchmark::State& state) { RunSearch(state, 1); }
void BM_StepwiseAddition(benchmark::State& state) { RunSearch(state, 2); }
// The iteration count is fixed, so the library does not raise it to fill its minimum measuring
// time.
BENCHMARK(BM_GeneticSearch)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(BM_StepwiseRemoval)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(BM_StepwiseAddition)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));

// The subset scorer alone on the same cases (half reference, half
// evaluation, regression), against the same scorer written as a plain
// scalar loop over the pairs: one exponential per pair.
void PrepareScorer()
{
    const auto set = MakeCases();
    // The problem is a global that both scorers read. It is cleared first so that nothing is left
    // from an earlier search or repetition.
    InputSelProblem& p = gInputSelProblem;
    p = InputSelProblem{};
    p.inputs = kInputs;
    p.rowLength = kInputs + 1;
    p.targetStart = kInputs;
    p.targetUnits = 1;
    // One unit per variable: the entries run from 0 to 20, so input i starts at column i and the
    // last entry is the column of the target.
    for (int i = 0; i <= kInputs; ++i) p.unitStart.push_back(i);
    for (int c = 0; c < kCases; ++c) {
        p.rows.insert(p.rows.end(), set->rows[c].begin(), set->rows[c].begin() + kInputs + 1);
        p.poolCases.push_back(c);
        // Even cases are marked as training, which splits the 500 into 250 and 250.
        p.poolTraining.push_back(c % 2 == 0);
    }
    // ScalarScore reads the reference and evaluation lists, which are not filled by hand above, so
    // both calls must come before any scoring.
    InputSelPrepareProblem(p);
    InputSelUseExistingSubsets();
}

// Twenty random subsets, each input taken with probability one half. The fixed seed gives both
// scorer benchmarks the same subsets, without which their ratio would mean nothing.
std::vector<std::vector<std::uint8_t>> ScorerMasks()
{
    std::vector<std::vector<std::uint8_t>> masks;
    SeedRandomFrom(9);
    for (int m = 0; m < 20; ++m) {
        // 20 / 8 + 1 = 3 bytes, or 24 bits, enough for the 20 input bits.
        std::vector<std::uint8_t> mask(kInputs / 8 + 1, 0);
        for (int i = 0; i < kInputs; ++i)
            if (RandomUniform() < 0.5) GaBitSet(mask.data(), i);
        masks.push_back(mask);
    }
    return masks;
}

// Predicts each evaluation case's target as the weighted mean of the reference targets, where the
// weight falls with the squared distance over the selected inputs. The score is the root mean
// square error of these predictions plus a charge per selected input.
double ScalarScore(const std::uint8_t* mask)
{
    const InputSelProblem& p = gInputSelProblem;
    std::vector<int> selected;
    for (int i = 0; i < p.inputs; ++i)
        if (GaBitGet(mask, i) != 0) selected.push_back(i);
    double error = 0.0;
    for (int e : p.evaluation) {
        double sum = 0.0, weights = 0.0;
        for (int r : p.reference) {
            // The rows lie end to end with a stride of rowLength, here 21, so case 2 starts at
            // element 42.
            const double* a = p.rows.data() + static_cast<std::size_t>(e) * p.rowLength;
            const double* b = p.rows.data() + static_cast<std::size_t>(r) * p.rowLength;
            double d2 = 0.0;
            for (int j : selected) d2 += (a[j] - b[j]) * (a[j] - b[j]);
            const double x = 0.3 * d2;
            // A squared distance of 2 gives x = 0.6 and a weight of about 0.55. From x = 100 on,
            // the weight would be below 4e-44, so the pair is left out and its exponential saved.
            if (x >= 100.0) continue;
            const double w = std::exp(-x);
            sum += w * p.rows[static_cast<std::size_t>(r) * p.rowLength + p.targetStart];
            weights += w;
        }
        const double diff = p.rows[static_cast<std::size_t>(e) * p.rowLength + p.targetStart] - sum / weights;
        error += diff * diff;
    }
    // The charge per input is at least 1e-5, so of two subsets with equal error the smaller scores
    // better: 5 inputs with a zero unitPenalty add 5e-5.
    return std::sqrt(error / static_cast<double>(p.evaluation.size())) +
           static_cast<double>(selected.size()) * std::max(p.unitPenalty, 1e-5);
}

// Largest disagreement between the two scorers over all masks and repetitions; main prints it
// after the benchmarks have run.
double gScorerDifference = 0.0;

void BM_SubsetScorer(benchmark::State& state)
{
    gInteractive = 0;
    PrepareScorer();
    const auto masks = ScorerMasks();
    for (auto _ : state)
        for (const auto& m : masks) benchmark::DoNotOptimize(InputSelMaskError(m.data()));
    // The check against the scalar loop follows the timed loop, so its cost does not enter the
    // scorer's time.
    for (const auto& m : masks)
        gScorerDifference = std::max(gScorerDifference, std::fabs(InputSelMaskError(m.data()) - ScalarScore(m.data())));
}
BENCHMARK(BM_SubsetScorer)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(3));

void BM_SubsetScorerScalarLoop(benchmark::State& state)
{
    PrepareScorer();
    const auto masks = ScorerMasks();
    for (auto _ : state)
        for (const auto& m : masks) benchmark::DoNotOptimize(ScalarScore(m.data()));
}
BENCHMARK(BM_SubsetScorerScalarLoop)->Unit(benchmark::kMillisecond)->Repetitions(bench::Runs(3));

void CompareWithSklearn(const bench::BestTimeReporter& times)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/sorvex_inputsel_XXXXXX";
    if (!mkdtemp(dir)) return;
    const std::string data = std::string(dir) + "/cases.f8";
    auto set = MakeCases();
    std::vector<double> flat;
    // 21 doubles per case, the 20 inputs and then the target, 10,500 in all. The peer gets the
    // input count as an argument to tell them apart.
    for (int c = 0; c < kCases; ++c) flat.insert(flat.end(), set->rows[c].begin(), set->rows[c].begin() + kInputs + 1);
    std::map<std::string, double> peer;
    if (bench::WriteDoubles(data, flat.data(), flat.size()))
        peer = bench::RunPythonPeer("input_selection_peer.py", {data, std::to_string(kInputs)});
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(data.c_str());
    rmdir(dir);
    // Looking up a missing name yields 0, so a file that was not written, a peer that did not run
    // and a missing figure all end in the check below.
    const double forward = peer["forward_seconds"], backward = peer["backward_seconds"];
    if (forward <= 0 || backward <= 0) {
        std::printf("scikit-learn could not be run (python3-sklearn missing?): no ratios\n");
        return;
    }
    std::printf("scikit-learn forward %.1f ms, backward %.1f ms\n", forward * 1e3, backward * 1e3);
    // A ratio below 1 means that the search here took less time than the peer's.
    std::printf("ratio stepwise_addition_vs_sklearn_forward %.3f\n", times.Seconds("BM_StepwiseAddition") / forward);
    std::printf("ratio stepwise_removal_vs_sklearn_backward %.3f\n", times.Seconds("BM_StepwiseRemoval") / backward);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PrintProductPath();
    // Every comparison of this program is on one core.
    SetBlockThreadCount(1);
    MsgLoadFileFrom(SORVEX_SOURCE_DIR "/resources/qnn.msg");
    bench::BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("subset scorer: largest difference from the scalar loop %.3g\n", gScorerDifference);
    // The scalar loop's time is tested before it is used as the divisor.
    if (reporter.Seconds("BM_SubsetScorerScalarLoop") > 0.0)
        std::printf("ratio subset_scorer_vs_scalar_loop %.3f\n",
                    reporter.Seconds("BM_SubsetScorer") / reporter.Seconds("BM_SubsetScorerScalarLoop"));
    CompareWithSklearn(reporter);
    return 0;
}
