/*
 * Trains a layered network case by case, by gradient descent with momentum, and measures errors
 * without training. A training step runs the network forward, moves the output layer, then walks
 * down through the hidden layers, each taking its deltas from the layer above, so the order cannot
 * be turned round. Deltas and previous changes live in the shared gDeltas and gPrevChange, which
 * TrnSetupBackprop must have allocated before the first step. Verification loads the inputs
 * without noise and moves nothing; TrnBlockErrors does it for many cases, in parallel blocks where
 * the network allows.
 */
#include "engine/training/backprop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/cases/block_threads.h"
#include "engine/cases/block_workers.h"
#include "engine/cases/case_block.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/display_names.h"
#include "engine/core/random.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/unit_functions.h"
#include "engine/numerics/gradient_kernels.h"
#include "engine/numerics/vector_kernels.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

namespace {

using grad::LinearPsp;

// change = mu x previous change + eta x (delta x input - decay(w)): the
// weight-elimination term pulls every weight towards 0 whatever its input.
inline void MoveWeightsWithDecay(double* __restrict w, double* __restrict p, const double* __restrict x, int n,
                                 double mu, double eta, double d, double lambda, double s)
{
    for (int i = 0; i < n; ++i) {
        // With mu 0.5, a previous change of 0.2, eta 0.1, d 1, x 2 and a decay term of 0.5, c is
        // 0.1 + 0.1 x 1.5 = 0.25. Storing it in p carries the decay into the next step's momentum
        // too.
        const double c = mu * p[i] + eta * (d * x[i] - WeightDecayTerm(w[i], lambda, s));
        p[i] = c;
        w[i] += c;
    }
}

}  // namespace

void TrnMoveLayer(Layer& layer, int l, const double* x, const double* delta)
{
    const double eta = gStartEta, mu = gStartMomentum, lambda = gWeigendLambda, s = gWeigendScale;
    LayerConnection& conn = layer.connections[l - 1];
    const int n = conn.sourceUnits;
    double* threshold = layer.thresholds.data();
    // Without decay one kernel call moves the whole layer, thresholds included; the loop below is
    // for the decay term, which depends on each weight.
    if (lambda == 0.0) {
        KernelMomentumLayer(conn.weights.data(), gPrevChange.Row(l, 0), threshold, x, delta, n, layer.units, mu, eta);
        return;
    }
    for (int j = 0; j < layer.units; ++j) {
        double* w = conn.Row(j);
        // A row holds the n weight changes and, at index n, the change of the unit's threshold,
        // which gets momentum but no decay.
        double* p = gPrevChange.Row(l, j);
        const double d = delta[j];
        MoveWeightsWithDecay(w, p, x, n, mu, eta, d, lambda, s);
        // The PSP subtracts the threshold, so it moves against the delta.
        const double change = mu * p[n] - eta * d;
        p[n] = change;
        threshold[j] += change;
    }
}

// Returns -1 when the output layer's PSP is not linear and 0 when a delta has diverged, both with
// the weights unmoved, and 1 after a move. It expects the forward pass to have been run, with x
// the outputs of the layer below.
int TrnMoveOutputLayer(Network& net, const double* row, const double* x)
{
    const int last = net.LayerCount() - 1;
    Layer& out = net.layers[last];
    if (!LinearPsp(out)) return -1;
    double* delta = gDeltas.Layer(last);
    grad::OutputDeltas(net, out, row + RowInputCount(net), delta);
    if (grad::AnyDiverged(delta, out.units)) return 0;
    TrnMoveLayer(out, last, x, delta);
    return 1;
}

int TrnBackpropCase(Network* net, double* row)
{
    Network& nw = *net;
    grad::LoadInputs(nw, row, gTrainingNoise);
    NetForward(nw);
    const int last = nw.LayerCount() - 1;
    const int moved = TrnMoveOutputLayer(nw, row, nw.layers[last - 1].outputs.data());
    // An output layer that cannot be moved this way still counts as a finished step, and the
    // layers below it stay as they are.
    if (moved != 1) return moved < 0 ? 1 : 0;

    // Stops at the first layer from the top whose PSP is not linear, so the layers beneath that
    // one are not trained either. Layer 0 has no weights to move.
    for (int l = last - 1; l >= 1 && LinearPsp(nw.layers[l]); --l) {
        Layer& layer = nw.layers[l];
        const Layer& above = nw.layers[l + 1];
        const LayerConnection& conn = above.connections[l];
        const double* upper = gDeltas.Layer(l + 1);
        double* d = gDeltas.Layer(l);
        // Taken through the weights above after they moved in this step.
        grad::HiddenDeltas(layer, above, conn, upper, d);
        // Tested before this layer moves; the layers above have already moved and are not put
        // back.
        if (grad::AnyDiverged(d, layer.units)) return 0;
        TrnMoveLayer(layer, l, nw.layers[l - 1].outputs.data(), d);
    }
    return 1;
}

double TrnOnlineStepResult(Network* net, const double* row, int stepped)
{
    if (!stepped) {
        // The flag marks the failure; the 0 returned with it is no real error value.
        gTrainingAborted = 1;
        ShowErrorMsg(3);
        return 0.0;
    }
    // No second forward pass is run, so this is the error of the outputs from before the weights
    // moved.
    return net->errorFunction->function(*net, row + RowInputCount(*net));
}

double TrnVerifiedError(Network* net, const double* row, int finite)
{
    // A unit that is not finite makes the case's error not a number, which
    // the driver reports, even where the outputs themselves stay finite.
    if (!finite) return std::numeric_limits<double>::quiet_NaN();
    return net->errorFunction->function(*net, row + RowInputCount(*net));
}

double TrnBackpropCaseStep(Network* net, double* row)
{
    return TrnOnlineStepResult(net, row, TrnBackpropCase(net, row));
}

double TrnVerifyCase(Network* net, double* row)
{
    grad::LoadInputs(*net, row, 0.0);
    return TrnVerifiedError(net, row, NetForward(*net));
}

void TrnBlockErrors(Network* net, double* const* rows, int count, double* errors, bool markNotFinite)
{
    const int inputs = RowInputCount(*net);
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // When any condition fails, the cases run one after another on the network itself, which
    // overwrites its unit outputs.
    if (!CaseBlocksOn() || !BlockForwardApplies(*net) || !BlockWorkersFit(*net, false)) {
        for (int b = 0; b < count; ++b) {
            grad::LoadInputs(*net, rows[b], 0.0);
            const bool finite = NetForward(*net);
            errors[b] = markNotFinite && !finite ? notANumber : net->errorFunction->function(*net, rows[b] + inputs);
        }
        return;
    }
    // Each block on a worker's scratch: the network is only read.
    const int size = gCaseBlockSize;
    const int n = std::min(inputs, net->layers[0].units);
    const Network& shared = *net;
    const PassWork work{static_cast<double>(count) * NetWeightCount(net)};
    // Rounds up so that a short last block gets a task: 10 cases in blocks of 4 give (10 + 3) / 4
    // = 3 tasks, of 4, 4 and 2 cases. Each task writes only its own stretch of errors, so they
    // need no lock.
    RunBlockTasks((count + size - 1) / size, work, [&](int k, int w) {
        BlockWorker& worker = BlockWorkerAt(w);
        CaseBlock& block = worker.block;
        const int first = k * size;
        block.count = std::min(size, count - first);
        for (int b = 0; b < block.count; ++b) std::copy(rows[first + b], rows[first + b] + n, block.Row(0, b));
        NetForwardBlockJudged(shared, block);
        for (int b = 0; b < block.count; ++b)
            errors[first + b] = markNotFinite && !block.finite[b]
                                    ? notANumber
                                    : BlockCaseError(shared, worker, b, rows[first + b] + inputs);
    });
}

void TrnVerifyBlock(Network* net, double* const* rows, int count, double* errors)
{
    TrnBlockErrors(net, rows, count, errors, true);
}

int TrnSetupBackprop(Network* net)
{
    // Arrays that already exist are kept with their contents; if either is still missing
    // afterwards, both are released and the setup fails.
    if (gDeltas.Empty()) TrnAllocDeltas(*net);
    if (gPrevChange.Empty()) TrnAllocPrevChange(*net);
    if (!gDeltas.Empty() && !gPrevChange.Empty()) return 1;
    TrnFreeBackprop(net);
    return 0;
}

void TrnFreeBackprop(Network*)
{
    TrnFreeDeltas();
    TrnFreePrevChange();
}

int TrnCheckLayeredNetwork()
{
    // The null test comes first because LayerCount needs a network; message 0 stands for no
    // complaint.
    const int message = !gCurrentNetwork ? 1 : gCurrentNetwork->LayerCount() < 2 ? 4 : 0;
    if (message) ShowErrorMsg(message);
    return message == 0;
}

int OnBackpropTrain(KaParameter*)
{
    if (!TrnCheckLayeredNetwork()) return 0;
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, &TrnBackpropCaseStep, &TrnVerifyCase,
                           nullptr, nullptr, nullptr, &TrnSetupBackprop, &TrnFreeBackprop);
    // Item 0 of the list cut from message 4084; the empty name covers a list that has not been
    // filled.
    if (ran) TrnHistoryAppendRun(gTrainAlgorithmNames.size() > 0 ? gTrainAlgorithmNames[0].c_str() : "");
    return ran;
}
