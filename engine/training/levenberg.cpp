#include "engine/training/levenberg.h"

#include <algorithm>
#include <new>

#include "engine/core/engine_settings.h"
#include "engine/training/backprop.h"
#include "engine/cases/case_block.h"
#include "engine/numerics/dense_library.h"
#include "engine/core/display_names.h"
#include "engine/cases/block_threads.h"
#include "engine/cases/block_workers.h"
#include "engine/training/gradient_groups.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/line_search.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/report.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "engine/numerics/vector_kernels.h"

double gLevenbergLambda = 0.001;
double gLevenbergRatio = 10.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(EngineStartValues(), gLevenbergRatio);

double gLevenbergErrorSum = 0.0, gLevenbergAcceptedError = 0.0;
int gLevenbergSolved = 0, gLevenbergFirstEpoch = 0;

namespace {

constexpr double kLambdaStart = 0.001;
constexpr double kLambdaLimit = 1e12;

// D = the dot-product entries. The system being built over the epoch
// (upper triangle of J^T J, and J^T r) and the one of the accepted weights,
// D x D row after row; the Jacobian row of the case; the solve's work.
int gDot = 0;
std::vector<double> gBuildA, gBuildStep, gAcceptedA, gAcceptedStep, gJacobian, gSolveStep;
std::vector<double> gSolveStorage;
std::vector<double*> gSolveRows;
bool gMoved = false;  // the pre-epoch moved the weights away from gSavedWeights

double Ratio() { return gLevenbergRatio > 1.0 ? gLevenbergRatio : 10.0; }

bool LambdaAtLimit() { return !(gLevenbergLambda > 0.0 && gLevenbergLambda < kLambdaLimit); }

void RestoreSaved(Network& net)
{
    TrnForEachDotEntry(net, [&](double& w, int l, int j, int i) { w = gSavedWeights.Row(l, j)[i]; });
    gMoved = false;
}

int CountDot(Network& net)
{
    int d = 0;
    TrnForEachDotEntry(net, [&](double&, int, int, int) { ++d; });
    return d;
}

void FreeAll()
{
    TrnFreeGradient();
    TrnFreeSavedWeights();
    TrnFreeDeltas();
    for (auto* v : {&gBuildA, &gBuildStep, &gAcceptedA, &gAcceptedStep, &gJacobian, &gSolveStep, &gSolveStorage})
        std::vector<double>().swap(*v);
    std::vector<double*>().swap(gSolveRows);
    gDot = 0;
}

// The Jacobian's columns are the dot-product entries, the gradient's the
// trainable ones: a block fills them alike when every dot-product layer is
// trainable.
bool EveryDotEntryTrainable(Network& net)
{
    int trainable = 0;
    TrnForEachTrainable(net, [&](double&, int, int, int) { ++trainable; });
    return trainable == gDot;
}

// Case b's Jacobian row from the block's deltas: -delta_j x_i for each
// weight, +delta_j for the threshold, layers ascending.
void JacobianRow(const Network& net, const CaseBlock& block, int b, double* row)
{
    for (int l = 1; l < net.LayerCount(); ++l) {
        if (net.layers[l].psp != &gPspTable[kPspLinear]) continue;
        const int n = block.units[l - 1], units = block.units[l];
        const double* x = block.Row(l - 1, b);
        const double* d = block.deltas[static_cast<std::size_t>(l)].data() + static_cast<std::size_t>(b) * units;
        for (int j = 0; j < units; ++j) {
            for (int i = 0; i < n; ++i) *row++ = -d[j] * x[i];
            *row++ = d[j];
        }
    }
}

} // namespace

int TrnSetupLevenberg(Network* net)
{
    gLevenbergFirstEpoch = 1;
    gMoved = false;
    if (gGradient.Empty()) TrnAllocGradient(*net);
    if (gSavedWeights.Empty()) TrnAllocSavedWeights(*net);
    if (gDeltas.Empty()) TrnAllocDeltas(*net);
    bool ok = !gGradient.Empty() && !gSavedWeights.Empty() && !gDeltas.Empty();
    if (ok) {
        const int d = CountDot(*net);
        const std::size_t square = static_cast<std::size_t>(d) * d;
        try {
            gBuildA.assign(square, 0.0);
            gAcceptedA.assign(square, 0.0);
            gSolveStorage.assign(square, 0.0);
            for (auto* v : {&gBuildStep, &gAcceptedStep, &gJacobian, &gSolveStep}) v->assign(d, 0.0);
            gSolveRows.resize(d);
            for (int r = 0; r < d; ++r) gSolveRows[r] = gSolveStorage.data() + static_cast<std::size_t>(r) * d;
            gDot = d;
        } catch (const std::bad_alloc&) {
            ShowFatalMsg(20);
            ok = false;
        }
    }
    if (!ok) {
        TrnFreeLevenberg(net);
        return 0;
    }
    TrnZeroGradient(net);
    return 1;
}

void TrnFreeLevenberg(Network*) { FreeAll(); }

void TrnLevenbergSolve(Network* net)
{
    const int d = gDot;
    gLevenbergErrorSum = 0.0;
    if (gLevenbergFirstEpoch) {
        gLevenbergAcceptedError = 0.0;
        gLevenbergLambda = kLambdaStart;
    } else if (!LambdaAtLimit()) {
        // (J^T J + lambda I) x = J^T r at the accepted weights: the upper
        // triangle mirrored, lambda on the diagonal.
        for (int a = 0; a < d; ++a) {
            double* row = gSolveRows[a];
            for (int b = a; b < d; ++b) row[b] = gAcceptedA[static_cast<std::size_t>(a) * d + b];
            for (int b = 0; b < a; ++b) row[b] = gAcceptedA[static_cast<std::size_t>(b) * d + a];
            row[a] += gLevenbergLambda;
        }
        // LuSolve exchanges row pointers: hand it a copy of them.
        std::vector<double*>& rows = gSolveRows;
        std::copy(gAcceptedStep.begin(), gAcceptedStep.end(), gSolveStep.begin());
        double** pointers = rows.data();
        gLevenbergSolved = LuSolve(pointers, d, gSolveStep.data());
        for (int r = 0; r < d; ++r) rows[r] = gSolveStorage.data() + static_cast<std::size_t>(r) * d;
        int k = 0;
        TrnForEachDotEntry(*net, [&](double& w, int l, int j, int i) {
            gSavedWeights.Row(l, j)[i] = w;
            w -= gSolveStep[k++];
        });
        gMoved = true;
    }
    std::fill(gBuildA.begin(), gBuildA.end(), 0.0);
    std::fill(gBuildStep.begin(), gBuildStep.end(), 0.0);
}

double TrnLevenbergCase(Network* net, double* row)
{
    const ErrorDerivFn derivative = net->errorDerivative;
    const DeltaFn delta = net->outputDelta;
    net->errorDerivative = &ErrConstMinusOne;
    net->outputDelta = nullptr;
    const int ok = TrnAccumGradientLm(net, row);
    net->errorDerivative = derivative;
    net->outputDelta = delta;
    if (!ok) {
        // The epoch ends here: the weights go back to where they were accepted.
        if (gMoved) RestoreSaved(*net);
        gTrainingAborted = 1;
        ShowErrorMsg(3);
        return 0.0;
    }
    const double* target = row + RowInputCount(*net);
    const double e = net->errorFunction->function(*net, target);
    const double r = net->OutputLayer().outputs[0] - target[0];
    const int d = gDot;
    int k = 0;
    TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) { gJacobian[k++] = gGradient.Row(l, j)[i]; });
    const double* J = gJacobian.data();
    KernelUpperOuterProduct(gBuildA.data(), J, d);
    for (int a = 0; a < d; ++a) gBuildStep[a] += r * J[a];
    gLevenbergErrorSum += r * r;
    return e;
}

namespace {

// The Jacobian of the first output: its error derivative -1 while the
// blocks run.
ErrorDerivFn gSwappedDerivative = nullptr;
DeltaFn gSwappedDelta = nullptr;

bool LevenbergBegin(Network& net)
{
    if (!EveryDotEntryTrainable(net)) return false;
    try {
        const std::size_t size = static_cast<std::size_t>(gDot) * std::max(gCaseBlockSize, 1);
        for (int w = 0; w < BlockThreadCount(); ++w) BlockWorkerAt(w).jacobian.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    gSwappedDerivative = net.errorDerivative;
    gSwappedDelta = net.outputDelta;
    net.errorDerivative = &ErrConstMinusOne;
    net.outputDelta = nullptr;
    return true;
}

void LevenbergEnd(Network& net)
{
    net.errorDerivative = gSwappedDerivative;
    net.outputDelta = gSwappedDelta;
}

void LevenbergAdd(const Network& net, BlockWorker& worker, double* const* rows, int count, GroupSums& sums)
{
    const CaseBlock& block = worker.block;
    const int d = gDot, last = net.LayerCount() - 1, inputs = RowInputCount(net);
    double* J = worker.jacobian.data();
    double* step = sums.step.data();
    for (int b = 0; b < count; ++b) {
        double* row = J + static_cast<std::size_t>(b) * d;
        JacobianRow(net, block, b, row);
        const double r = block.Row(last, b)[0] - rows[b][inputs];
        for (int a = 0; a < d; ++a) step[a] += r * row[a];
        sums.residuals += r * r;
    }
    DenseAddUpperGram(d, count, J, sums.gram.data());
}

void LevenbergCommit(const GroupSums& sums)
{
    for (std::size_t k = 0; k < gBuildA.size(); ++k) gBuildA[k] += sums.gram[k];
    for (std::size_t a = 0; a < gBuildStep.size(); ++a) gBuildStep[a] += sums.step[a];
    gLevenbergErrorSum += sums.residuals;
}

int SystemOrder() { return gDot; }

} // namespace

const GroupTrainer gLevenbergTrainer = {&LevenbergBegin, &LevenbergEnd, false, &SystemOrder, &LevenbergAdd,
                                        &LevenbergCommit};

int TrnLevenbergAccept(Network* net)
{
    if (LambdaAtLimit()) {
        if (gMoved) RestoreSaved(*net);
        TrainingConverged();
        return 0;
    }
    if (!gLevenbergFirstEpoch && (gLevenbergErrorSum >= gLevenbergAcceptedError || !gLevenbergSolved)) {
        gLevenbergLambda *= Ratio();
        RestoreSaved(*net);
        return 1;
    }
    // The system built at these weights is the one the next moves solve.
    const double smaller = gLevenbergLambda / Ratio();
    if (smaller > 0.0) gLevenbergLambda = smaller;
    gLevenbergAcceptedError = gLevenbergErrorSum;
    gLevenbergFirstEpoch = 0;
    gAcceptedA.swap(gBuildA);
    gAcceptedStep.swap(gBuildStep);
    gMoved = false;
    return 1;
}

void TrnLevenbergEpochEnd(Network* net)
{
    if (!TrnLevenbergAccept(net)) gTrainingAborted = 1;
    TrnZeroGradient(net);
}

int OnLevenbergTrain(KaParameter*)
{
    if (!TrnCheckLayeredNetwork()) return 0;
    if (gCurrentNetwork->OutputLayer().units >= 2) {
        ShowErrorMsg(5);
        return 0;
    }
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &TrnLevenbergCase, &TrnVerifyCase,
                           &TrnLevenbergEpochEnd, &TrnLevenbergSolve, nullptr, &TrnSetupLevenberg, &TrnFreeLevenberg);
    if (ran) TrnHistoryAppendRun(gTrainAlgorithmNames.size() > 6 ? gTrainAlgorithmNames[6].c_str() : "");
    return ran;
}
