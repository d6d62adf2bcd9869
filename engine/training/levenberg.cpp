/*
 * Trains a network with one output unit by damped Gauss-Newton moves of its dot-product layers. In
 * each epoch TrnLevenbergSolve saves and moves the weights, the cases build a fresh system in
 * gSystem at the new weights, and TrnLevenbergAccept swaps that system in or puts the weights
 * back. Cases arrive singly through TrnLevenbergCase or in blocks through gLevenbergTrainer, and
 * both feed the same sums. TrnSetupLevenberg must come first: it sizes the arrays and marks the
 * first epoch. The system's columns follow the visiting order of TrnForEachDotEntry, which the
 * solve, the case form and the block form must share.
 */
#include "engine/training/levenberg.h"

#include <algorithm>
#include <new>

#include "engine/cases/block_threads.h"
#include "engine/cases/block_workers.h"
#include "engine/cases/case_block.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/display_names.h"
#include "engine/core/engine_settings.h"
#include "engine/core/report.h"
#include "engine/numerics/dense_library.h"
#include "engine/numerics/linear_algebra.h"
#include "engine/numerics/vector_kernels.h"
#include "engine/training/backprop.h"
#include "engine/training/gradient_groups.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/line_search.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"

// The first epoch's solve overwrites this with kLambdaStart, so a value set before a run has no
// effect on its moves.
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
struct LevenbergSystem {
    // Order of the system. A linear layer of 3 units fed by 4 sources adds 3 x (4 + 1) = 15
    // entries, the thresholds included.
    int dot = 0;
    std::vector<double> buildA, buildStep, acceptedA, acceptedStep, jacobian, solveStep;
    std::vector<double> solveStorage;
    std::vector<double*> solveRows;
    bool moved = false;  // the pre-epoch moved the weights away from gSavedWeights
};
LevenbergSystem gSystem;

double Ratio() { return gLevenbergRatio > 1.0 ? gLevenbergRatio : 10.0; }

// Written as a negated range test so that a lambda that is not a number counts as at the limit,
// like zero, negative values and anything from 1e12 up.
bool LambdaAtLimit() { return !(gLevenbergLambda > 0.0 && gLevenbergLambda < kLambdaLimit); }

// Valid only after a solve has filled gSavedWeights. Clearing the flag records that the weights
// are again those the accepted system belongs to.
void RestoreSaved(Network& net)
{
    TrnForEachDotEntry(net, [&](double& w, int l, int j, int i) { w = gSavedWeights.Row(l, j)[i]; });
    gSystem.moved = false;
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
    LevenbergSystem& s = gSystem;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity; the three square matrices are the bulk of it.
    for (auto* v : {&s.buildA, &s.buildStep, &s.acceptedA, &s.acceptedStep, &s.jacobian, &s.solveStep, &s.solveStorage})
        std::vector<double>().swap(*v);
    std::vector<double*>().swap(gSystem.solveRows);
    gSystem.dot = 0;
}

// The Jacobian's columns are the dot-product entries, the gradient's the
// trainable ones: a block fills them alike when every dot-product layer is
// trainable.
bool EveryDotEntryTrainable(Network& net)
{
    int trainable = 0;
    TrnForEachTrainable(net, [&](double&, int, int, int) { ++trainable; });
    return trainable == gSystem.dot;
}

// Case b's Jacobian row from the block's deltas: -delta_j x_i for each
// weight, +delta_j for the threshold, layers ascending.
void JacobianRow(const Network& net, const CaseBlock& block, int b, double* row)
{
    // Writes exactly gSystem.dot values: for each unit its weights, then its threshold. Layers
    // with another PSP are skipped and take no columns, which keeps the row in step with
    // TrnForEachDotEntry.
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

}  // namespace

int TrnSetupLevenberg(Network* net)
{
    gLevenbergFirstEpoch = 1;
    gSystem.moved = false;
    if (gGradient.Empty()) TrnAllocGradient(*net);
    if (gSavedWeights.Empty()) TrnAllocSavedWeights(*net);
    if (gDeltas.Empty()) TrnAllocDeltas(*net);
    bool ok = !gGradient.Empty() && !gSavedWeights.Empty() && !gDeltas.Empty();
    if (ok) {
        // Three d x d matrices are held, so memory grows with the square of the order: d = 1000
        // needs 3 x 8 MB.
        const int d = CountDot(*net);
        const std::size_t square = static_cast<std::size_t>(d) * d;
        try {
            gSystem.buildA.assign(square, 0.0);
            gSystem.acceptedA.assign(square, 0.0);
            gSystem.solveStorage.assign(square, 0.0);
            for (auto* v : {&gSystem.buildStep, &gSystem.acceptedStep, &gSystem.jacobian, &gSystem.solveStep})
                v->assign(d, 0.0);
            gSystem.solveRows.resize(d);
            for (int r = 0; r < d; ++r)
                gSystem.solveRows[r] = gSystem.solveStorage.data() + static_cast<std::size_t>(r) * d;
            gSystem.dot = d;
        } catch (const std::bad_alloc&) {
            ShowFatalMsg(20);
            ok = false;
        }
    }
    // Any failed allocation releases everything, including the shared gradient, saved weights and
    // deltas, so a refused run leaves no half-sized system behind.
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
    const int d = gSystem.dot;
    gLevenbergErrorSum = 0.0;
    // The first epoch moves nothing: there is no accepted system yet, so it only measures the
    // starting weights and builds one. At the lambda limit the move is skipped too, and
    // TrnLevenbergAccept then ends the run.
    if (gLevenbergFirstEpoch) {
        gLevenbergAcceptedError = 0.0;
        gLevenbergLambda = kLambdaStart;
    } else if (!LambdaAtLimit()) {
        // (J^T J + lambda I) x = J^T r at the accepted weights: the upper
        // triangle mirrored, lambda on the diagonal.
        for (int a = 0; a < d; ++a) {
            double* row = gSystem.solveRows[a];
            for (int b = a; b < d; ++b) row[b] = gSystem.acceptedA[static_cast<std::size_t>(a) * d + b];
            for (int b = 0; b < a; ++b) row[b] = gSystem.acceptedA[static_cast<std::size_t>(b) * d + a];
            row[a] += gLevenbergLambda;
        }
        // LuSolve exchanges row pointers: hand it a copy of them.
        std::vector<double*>& rows = gSystem.solveRows;
        // The right-hand side is copied because the solve overwrites it with the solution, while
        // acceptedStep must survive for another try with a larger lambda.
        std::copy(gSystem.acceptedStep.begin(), gSystem.acceptedStep.end(), gSystem.solveStep.begin());
        double** pointers = rows.data();
        gLevenbergSolved = LuSolve(pointers, d, gSystem.solveStep.data());
        // The table handed over is solveRows itself, so its order is put back here, row r again
        // starting at r x d in the storage.
        for (int r = 0; r < d; ++r) rows[r] = gSystem.solveStorage.data() + static_cast<std::size_t>(r) * d;
        int k = 0;
        // The weights are saved in the same pass that moves them, so RestoreSaved returns to the
        // exact values. The step is subtracted because the residual is output minus target. It is
        // applied even when the solve failed; gLevenbergSolved then makes TrnLevenbergAccept
        // reject the move.
        TrnForEachDotEntry(*net, [&](double& w, int l, int j, int i) {
            gSavedWeights.Row(l, j)[i] = w;
            w -= gSystem.solveStep[k++];
        });
        gSystem.moved = true;
    }
    // Clearing is needed after either outcome: an acceptance swapped the previous accepted system
    // into these arrays, and a rejection left the rejected one there.
    std::fill(gSystem.buildA.begin(), gSystem.buildA.end(), 0.0);
    std::fill(gSystem.buildStep.begin(), gSystem.buildStep.end(), 0.0);
}

double TrnLevenbergCase(Network* net, double* row)
{
    // With the error derivative fixed at -1 and no output delta, the backward pass yields the
    // derivatives of the output itself rather than of the error. Both pointers are put back before
    // the result is tested, so the failure path leaves the network's own functions in place.
    const ErrorDerivFn derivative = net->errorDerivative;
    const DeltaFn delta = net->outputDelta;
    net->errorDerivative = &ErrConstMinusOne;
    net->outputDelta = nullptr;
    const int ok = TrnAccumGradientLm(net, row);
    net->errorDerivative = derivative;
    net->outputDelta = delta;
    if (!ok) {
        // The epoch ends here: the weights go back to where they were accepted.
        if (gSystem.moved) RestoreSaved(*net);
        gTrainingAborted = 1;
        ShowErrorMsg(3);
        return 0.0;
    }
    const double* target = row + RowInputCount(*net);
    const double e = net->errorFunction->function(*net, target);
    // The reported error comes from the network's error function, but the system and the
    // acceptance test use this plain residual: output 0.8 against target 1.0 gives r = -0.2 and
    // adds 0.04 to the sum.
    const double r = net->OutputLayer().outputs[0] - target[0];
    const int d = gSystem.dot;
    int k = 0;
    TrnForEachDotEntry(*net, [&](double&, int l, int j, int i) { gSystem.jacobian[k++] = gGradient.Row(l, j)[i]; });
    const double* J = gSystem.jacobian.data();
    // Only the upper triangle is kept up to date; the solve mirrors it.
    KernelUpperOuterProduct(gSystem.buildA.data(), J, d);
    for (int a = 0; a < d; ++a) gSystem.buildStep[a] += r * J[a];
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
    // Both refusals come before the network's functions are swapped, so a false return needs no
    // LevenbergEnd.
    if (!EveryDotEntryTrainable(net)) return false;
    try {
        // Each worker gets room for a full block of rows, so LevenbergAdd can write its Jacobian
        // without sharing it with another thread.
        const std::size_t size = static_cast<std::size_t>(gSystem.dot) * std::max(gCaseBlockSize, 1);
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
    // Writes only to the worker's Jacobian and the group's sums, never to gSystem's matrices;
    // those change in LevenbergCommit. The count must not exceed the block size the buffers were
    // sized for.
    const CaseBlock& block = worker.block;
    const int d = gSystem.dot, last = net.LayerCount() - 1, inputs = RowInputCount(net);
    double* J = worker.jacobian.data();
    double* step = sums.step.data();
    for (int b = 0; b < count; ++b) {
        double* row = J + static_cast<std::size_t>(b) * d;
        JacobianRow(net, block, b, row);
        const double r = block.Row(last, b)[0] - rows[b][inputs];
        for (int a = 0; a < d; ++a) step[a] += r * row[a];
        sums.residuals += r * r;
    }
    // All rows of the block enter the Gram matrix in one call, in place of one outer product per
    // case.
    DenseAddUpperGram(d, count, J, sums.gram.data());
}

void LevenbergCommit(const GroupSums& sums)
{
    for (std::size_t k = 0; k < gSystem.buildA.size(); ++k) gSystem.buildA[k] += sums.gram[k];
    for (std::size_t a = 0; a < gSystem.buildStep.size(); ++a) gSystem.buildStep[a] += sums.step[a];
    gLevenbergErrorSum += sums.residuals;
}

int SystemOrder() { return gSystem.dot; }

}  // namespace

const GroupTrainer gLevenbergTrainer = {&LevenbergBegin, &LevenbergEnd, false,
                                        &SystemOrder,    &LevenbergAdd, &LevenbergCommit};

int TrnLevenbergAccept(Network* net)
{
    // Tested before the errors are compared, because at the limit the solve made no move and there
    // is nothing to judge.
    if (LambdaAtLimit()) {
        if (gSystem.moved) RestoreSaved(*net);
        TrainingConverged();
        return 0;
    }
    // An equal error counts as a rejection, so each accepted move strictly lowers the sum. After a
    // rejection the accepted system is untouched and the next solve retries it: lambda 0.001
    // becomes 0.01 with ratio 10, giving a shorter step.
    if (!gLevenbergFirstEpoch && (gLevenbergErrorSum >= gLevenbergAcceptedError || !gLevenbergSolved)) {
        gLevenbergLambda *= Ratio();
        RestoreSaved(*net);
        return 1;
    }
    // The system built at these weights is the one the next moves solve.
    const double smaller = gLevenbergLambda / Ratio();
    // Keeps the old lambda if the division underflows to zero, which LambdaAtLimit would take for
    // the end of the run.
    if (smaller > 0.0) gLevenbergLambda = smaller;
    gLevenbergAcceptedError = gLevenbergErrorSum;
    gLevenbergFirstEpoch = 0;
    // Swapping costs no copy of the d x d matrix; the arrays it leaves in the build slots are
    // cleared by the next solve.
    gSystem.acceptedA.swap(gSystem.buildA);
    gSystem.acceptedStep.swap(gSystem.buildStep);
    gSystem.moved = false;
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
    // The residual and the Jacobian read output 0 alone, so a network with more outputs is
    // refused.
    if (gCurrentNetwork->OutputLayer().units >= 2) {
        ShowErrorMsg(5);
        return 0;
    }
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &TrnLevenbergCase, &TrnVerifyCase,
                           &TrnLevenbergEpochEnd, &TrnLevenbergSolve, nullptr, &TrnSetupLevenberg, &TrnFreeLevenberg);
    if (ran) TrnHistoryAppendRun(gTrainAlgorithmNames.size() > 6 ? gTrainAlgorithmNames[6].c_str() : "");
    return ran;
}
