#include "design/input_selection_search.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "design/design_services.h"
#include "design/ga_generation.h"
#include "design/ga_genome.h"
#include "design/ga_slots.h"
#include "design/input_selection.h"
#include "engine/cases/block_threads.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/numerics/vector_kernels.h"
#include "engine/training/shuffled_order.h"

InputSelProblem gInputSelProblem;

namespace {

const double* RowOfPool(const InputSelProblem& p, int position)
{
    return p.rows.data() + static_cast<std::size_t>(p.poolCases[static_cast<std::size_t>(position)]) * p.rowLength;
}

// The sum of w[k] v[k] (of w[k] when v is null), in four running sums.
double WeightedSum(const double* w, const double* v, int n)
{
    double s[4] = {0.0, 0.0, 0.0, 0.0};
    int k = 0;
    for (; k + 4 <= n; k += 4)
        for (int i = 0; i < 4; ++i) s[i] += v ? w[k + i] * v[k + i] : w[k + i];
    for (; k < n; ++k) s[0] += v ? w[k] * v[k] : w[k];
    return (s[0] + s[1]) + (s[2] + s[3]);
}

// Evaluation cases a run of the scorer holds: at least 16, and enough for
// kScoreRunPairs pairs with the reference cases, so that a run outweighs
// handing it to another thread (a small sample is one run, scored on this
// thread). The length depends on the reference sample alone, never on the
// number of threads.
constexpr int kScoreRun = 16;
constexpr int kScoreRunPairs = 32768;

int ScoreRunLength(int references)
{
    return std::max(kScoreRun, (kScoreRunPairs + references - 1) / std::max(references, 1));
}

// A worker's kernel weights (one per reference case) and accumulators.
struct ScoreScratch {
    std::vector<double> kernel, sums;
};
std::vector<ScoreScratch> gScoreScratch;
std::vector<double> gRunErrors;

bool FitScoreScratch(const InputSelProblem& p, int threads, int runs)
{
    try {
        if (gScoreScratch.size() < static_cast<std::size_t>(threads))
            gScoreScratch.resize(static_cast<std::size_t>(threads));
        for (ScoreScratch& scratch : gScoreScratch) {
            scratch.kernel.resize(p.kernel.size());
            scratch.sums.resize(p.sums.size());
        }
        if (gRunErrors.size() < static_cast<std::size_t>(runs)) gRunErrors.resize(static_cast<std::size_t>(runs));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The squared error of the evaluation cases [first, last) over the s
// selected inputs, summed in case order; -1 when no reference case reaches
// one of them. Reads the problem only.
double ScoreRun(const InputSelProblem& p, int s, int references, const double* targets, int first, int last,
                ScoreScratch& scratch)
{
    double* kernel = scratch.kernel.data();
    std::vector<double>& sums = scratch.sums;
    double error = 0.0;
    for (int at = first; at < last; ++at) {
        const double* ey = RowOfPool(p, p.evaluation[static_cast<std::size_t>(at)]);
        // The squared distances of e to every reference case over the
        // selected units, then their kernel weights.
        std::fill(kernel, kernel + references, 0.0);
        for (int j = 0, unit = 0; j < s; ++j) {
            const int input = p.selected[static_cast<std::size_t>(j)];
            for (int u = p.unitStart[static_cast<std::size_t>(input)];
                 u < p.unitStart[static_cast<std::size_t>(input) + 1]; ++u, ++unit)
                KernelAddSquaredDifferences(kernel, p.columns.data() + static_cast<std::size_t>(unit) * references,
                                            ey[u], references);
        }
        KernelScaledNegExp(kernel, references, 0.3);
        std::fill(sums.begin(), sums.end(), 0.0);
        if (p.classCount > 0) {
            for (int k = 0; k < references; ++k) {
                const int c = p.referenceClass[static_cast<std::size_t>(k)];
                if (c >= 0) sums[static_cast<std::size_t>(c)] += kernel[k];
            }
        } else {
            for (int j = 0; j < p.targetUnits; ++j)
                sums[static_cast<std::size_t>(j)] =
                    WeightedSum(kernel, targets + static_cast<std::size_t>(j) * references, references);
            sums[static_cast<std::size_t>(p.targetUnits)] = WeightedSum(kernel, nullptr, references);
        }
        const double* t = ey + p.targetStart;
        const int k = p.classCount > 0 ? p.classCount : p.targetUnits;
        double total = 0.0;
        if (p.classCount > 0)
            for (int j = 0; j < p.classCount; ++j) total += sums[static_cast<std::size_t>(j)];
        else total = sums[static_cast<std::size_t>(p.targetUnits)];
        if (!(total > 0.0)) return -1.0;
        for (int j = 0; j < k; ++j) {
            const double diff = t[j] - sums[static_cast<std::size_t>(j)] / total;
            error += diff * diff;
        }
    }
    return error;
}

}  // namespace

int InputSelPrepareProblem(InputSelProblem& p)
{
    try {
        p.selected.assign(static_cast<std::size_t>(p.inputs), 0);
        p.sums.assign(static_cast<std::size_t>(std::max(p.classCount, p.targetUnits + 1)), 0.0);
        p.work.assign(static_cast<std::size_t>(p.inputs / 8 + 1), 0);
        p.kernel.assign(p.poolCases.size(), 0.0);
        const int units = p.unitStart.empty() ? 0 : std::max(p.unitStart.back(), 0);
        p.columns.assign(p.poolCases.size() * static_cast<std::size_t>(units + std::max(p.targetUnits, 0)), 0.0);
        p.referenceClass.assign(p.poolCases.size(), -1);
        return 1;
    } catch (const std::bad_alloc&) {
        ReportError(MsgText(20));
        return 0;
    }
}

// ---- Samples -------------------------------------------------------------

int InputSelUseExistingSubsets()
{
    InputSelProblem& p = gInputSelProblem;
    p.existingSubsets = 1;
    p.reference.clear();
    p.evaluation.clear();
    for (std::size_t k = 0; k < p.poolCases.size(); ++k)
        (p.poolTraining[k] != 0 ? p.reference : p.evaluation).push_back(static_cast<int>(k));
    p.referenceSize = static_cast<int>(p.reference.size());
    p.evaluationSize = static_cast<int>(p.evaluation.size());
    return 1;
}

int InputSelMakeSamples(double samplingRate)
{
    InputSelProblem& p = gInputSelProblem;
    p.existingSubsets = 0;
    const int n = static_cast<int>(static_cast<double>(p.poolCases.size()) * samplingRate);
    if (n < 10) {
        ShowErrorMsg(52);
        return 0;
    }
    p.referenceSize = n / 2;
    p.evaluationSize = n - n / 2;
    try {
        p.reference.assign(static_cast<std::size_t>(p.referenceSize), 0);
        p.evaluation.assign(static_cast<std::size_t>(p.evaluationSize), 0);
    } catch (const std::bad_alloc&) {
        ReportError(MsgText(20));
        return 0;
    }
    if (StartShuffledOrder(static_cast<int>(p.poolCases.size())) == 0) return 0;
    return 1;
}

void InputSelDrawSamples()
{
    InputSelProblem& p = gInputSelProblem;
    if (p.existingSubsets != 0) return;
    ShuffleOrder();
    // The pool holds only training and verification cases, so every index counts.
    for (int& r : p.reference) r = NextShuffledIndex();
    for (int& e : p.evaluation) e = NextShuffledIndex();
    // The order of a sample changes no score; sorted, the stored distances
    // are read in memory order.
    std::sort(p.reference.begin(), p.reference.end());
    std::sort(p.evaluation.begin(), p.evaluation.end());
}

void InputSelFreeSamples()
{
    InputSelProblem& p = gInputSelProblem;
    p.reference.clear();
    p.evaluation.clear();
    if (p.existingSubsets == 0) EndShuffledOrder();
}

// ---- Scoring ---------------------------------------------------------------

double InputSelMaskError(const std::uint8_t* mask)
{
    InputSelProblem& p = gInputSelProblem;
    if (p.resample != 0) InputSelDrawSamples();
    int s = 0;
    for (int i = 0; i < p.inputs; ++i)
        if (GaBitGet(mask, i) != 0) p.selected[static_cast<std::size_t>(s++)] = i;
    const int k = p.classCount > 0 ? p.classCount : p.targetUnits;
    if (p.reference.empty() || p.evaluation.empty() || k == 0) return kInputSelWorstError;
    const int references = static_cast<int>(p.reference.size());
    // The selected units of the reference sample, one column each.
    int units = 0;
    for (int j = 0; j < s; ++j) {
        const int input = p.selected[static_cast<std::size_t>(j)];
        for (int u = p.unitStart[static_cast<std::size_t>(input)]; u < p.unitStart[static_cast<std::size_t>(input) + 1];
             ++u, ++units) {
            double* column = p.columns.data() + static_cast<std::size_t>(units) * references;
            for (int k = 0; k < references; ++k) column[k] = RowOfPool(p, p.reference[static_cast<std::size_t>(k)])[u];
        }
    }
    // Then the reference cases' targets, one column per target unit, or their classes.
    const double* targets = p.columns.data() + static_cast<std::size_t>(units) * references;
    for (int k = 0; k < references; ++k) {
        const int r = p.reference[static_cast<std::size_t>(k)];
        if (p.classCount > 0) {
            const int c = p.caseClass[static_cast<std::size_t>(p.poolCases[static_cast<std::size_t>(r)])];
            p.referenceClass[static_cast<std::size_t>(k)] = c >= 0 && c < p.classCount ? c : -1;
        } else {
            for (int j = 0; j < p.targetUnits; ++j)
                p.columns[static_cast<std::size_t>(units + j) * references + k] = RowOfPool(p, r)[p.targetStart + j];
        }
    }
    // The evaluation cases in runs of one length, each run's error
    // summed in case order on whichever thread takes it, the runs' errors
    // then added in run order: the same sum on any number of threads. The
    // runs go in rounds, and between rounds this thread ticks the progress
    // (a tick for each thousand pairs passed) and hears a stop.
    const int evaluations = static_cast<int>(p.evaluation.size());
    const int length = ScoreRunLength(references);
    const int runs = (evaluations + length - 1) / length;
    const int threads = BlockThreadCount();
    const int perRound = threads * 4;
    if (!FitScoreScratch(p, threads, runs)) return kInputSelWorstError;
    std::int64_t terms = 0;
    for (int first = 0; first < runs; first += perRound) {
        const int last = std::min(runs, first + perRound);
        const std::int64_t pairs =
            static_cast<std::int64_t>(std::min(evaluations, last * length) - first * length) * references;
        if ((terms + pairs - 1) / 1000 != (terms - 1) / 1000 || terms == 0)
            if (RunProgressTick(-1) != 0) return 0.0;
        terms += pairs;
        // A pair's distance over the selected units, its kernel weight (an
        // exponential, a few steps) and its share of the sums.
        const PassWork work{static_cast<double>(pairs) * (units + k + 4)};
        RunBlockTasks(last - first, work, [&](int t, int worker) {
            const int run = first + t;
            gRunErrors[static_cast<std::size_t>(run)] =
                ScoreRun(p, s, references, targets, run * length, std::min(evaluations, (run + 1) * length),
                         gScoreScratch[static_cast<std::size_t>(worker)]);
        });
    }
    double error = 0.0;
    for (int run = 0; run < runs; ++run) {
        const double e = gRunErrors[static_cast<std::size_t>(run)];
        if (e < 0.0) return kInputSelWorstError;  // no reference case reached one of the run's cases
        error += e;
    }
    return std::sqrt(error / (static_cast<double>(k) * static_cast<double>(p.evaluation.size()))) +
           static_cast<double>(s) * std::max(p.unitPenalty, 1e-5);
}

int InputSelClassError(const std::uint8_t* mask, double* out)
{
    *out = InputSelMaskError(mask);
    return 0;
}
int InputSelRegressError(const std::uint8_t* mask, double* out)
{
    *out = InputSelMaskError(mask);
    return 0;
}
int InputSelClassFitness(GaGenome* g, double* out) { return InputSelClassError(g->bits.data(), out); }
int InputSelRegressFitness(GaGenome* g, double* out) { return InputSelRegressError(g->bits.data(), out); }

// ---- Searches ----------------------------------------------------------------

namespace {

std::uint8_t* Mask() { return gInputSelMask.data(); }

void ClearMask() { gInputSelMask.assign(static_cast<std::size_t>(gInputSelProblem.inputs / 8 + 1), 0); }

// One evaluation of a candidate, then the tick given after each candidate.
double Evaluate()
{
    const double e = InputSelMaskError(Mask());
    if (gGaStopRequest == 0) RunProgressTick(-1);
    return e;
}

void StartStepwiseProgress(int n)
{
    gGaEngMaxGenerations = static_cast<std::int32_t>(static_cast<std::int64_t>(n) * (n + 1) / 2 + 1);
    gGaEngPopulationSize = 1;
    gGaEngGeneration = 0;
    ProgressStart(0);
}

}  // namespace

void InputSelExhaustive()
{
    const int n = gInputSelProblem.inputs;
    KryAddMessage(std::string(MsgText(387)) + "\r\n" + MsgText(388) + "\r\n");
    ProgressStart(0);
    ClearMask();
    double best = InputSelMaskError(Mask());
    std::uint64_t bestCode = 0;
    const std::uint64_t codes = std::uint64_t{1} << n;  // n < 32 here
    for (std::uint64_t code = 1; code < codes && gGaStopRequest == 0; ++code) {
        GaBitPutUnsigned(Mask(), 0, n, static_cast<std::uint32_t>(code));
        const double e = Evaluate();
        if (gGaStopRequest != 0) break;
        if (e < best) {
            best = e;
            bestCode = code;
            InputSelPrintProgress(static_cast<std::int64_t>(code), e);
        }
        ProgressUpdate(static_cast<int>(code * 100 / codes));
    }
    GaBitPutUnsigned(Mask(), 0, n, static_cast<std::uint32_t>(bestCode));
    ProgressEnd();
}

void InputSelStepwiseRemoval()
{
    const int n = gInputSelProblem.inputs;
    StartStepwiseProgress(n);
    KryAddMessage(std::string(MsgText(389)) + "\r\n" + MsgText(390) + "\r\n");
    ClearMask();
    for (int i = 0; i < n; ++i) GaBitSet(Mask(), i);
    double best = Evaluate();
    if (gGaStopRequest != 0) {
        ProgressReset();
        return;
    }
    InputSelPrintProgress(0, best);
    ProgressUpdate(static_cast<int>(100 / gGaEngMaxGenerations));
    for (int step = 1; step <= n; ++step) {
        int candidate = -1;
        for (int i = 0; i < n; ++i) {
            if (GaBitGet(Mask(), i) == 0) continue;
            GaBitClear(Mask(), i);
            const double e = Evaluate();
            GaBitSet(Mask(), i);
            if (gGaStopRequest != 0) break;
            ++gGaEngGeneration;
            if (e < best) best = e, candidate = i;
        }
        if (gGaStopRequest != 0 || candidate < 0) break;
        GaBitClear(Mask(), candidate);
        InputSelPrintProgress(step, best);
    }
    ProgressEnd();
}

void InputSelStepwiseAddition()
{
    const int n = gInputSelProblem.inputs;
    StartStepwiseProgress(n);
    KryAddMessage(std::string(MsgText(391)) + "\r\n" + MsgText(390) + "\r\n");
    ClearMask();
    double best = 0.0;
    bool haveBest = false;
    for (int step = 1; step <= n; ++step) {
        int candidate = -1;
        for (int i = 0; i < n; ++i) {
            if (GaBitGet(Mask(), i) != 0) continue;
            GaBitSet(Mask(), i);
            const double e = Evaluate();
            GaBitClear(Mask(), i);
            if (gGaStopRequest != 0) break;
            ++gGaEngGeneration;
            // The first candidate of the first step is taken whatever its error:
            // the empty subset is never scored.
            if (!haveBest || e < best) {
                best = e;
                haveBest = true;
                candidate = i;
            }
        }
        if (gGaStopRequest != 0 || candidate < 0) break;
        GaBitSet(Mask(), candidate);
        InputSelPrintProgress(step, best);
    }
    ProgressEnd();
}

void InputSelFinalReport()
{
    InputSelProblem& p = gInputSelProblem;
    if (p.selected.empty() || gInputSelMask.empty()) return;
    gGaEngGeneration = gGaEngMaxGenerations + 1;
    RunProgressTick(-2);
    KryAddMessage(std::string(MsgText(395)) + "\r\n" + MsgText(396) + "\r\n");
    p.resample = 0;
    double best = InputSelMaskError(Mask());
    for (int i = 0; i < p.inputs && gGaStopRequest == 0; ++i) {
        const int wasOn = GaBitGet(Mask(), i);
        GaBitToggle(Mask(), i);
        const double e = InputSelMaskError(Mask());
        if (gGaStopRequest != 0) {
            GaBitToggle(Mask(), i);
            break;
        }
        if (e < best) {
            best = e;
            InputSelPrintProgress(i, e);
        } else if (!(e == best && wasOn != 0)) {
            GaBitToggle(Mask(), i);
        }
        RunProgressTick(i);
    }
}
