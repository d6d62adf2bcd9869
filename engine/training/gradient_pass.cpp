/*
 * Computes the error gradient of training cases, one at a time or as a whole pass. For one case
 * the inputs are loaded, the network runs forward, and deltas go from the output layer down, each
 * layer's gradient being stored as soon as its deltas pass the divergence test. The whole pass
 * gathers the rows and sends them through the block pass, falling back on the same per-case
 * routine. Both ways share gGradient, and the per-case way also gDeltas, so cases taken singly
 * must run one after another.
 */
#include "engine/training/gradient_pass.h"

#include <cmath>

#include "engine/cases/case_batches.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/numerics/gradient_kernels.h"
#include "engine/numerics/vector_kernels.h"
#include "engine/training/gradient_groups.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_state.h"
#include "engine/training/training_params.h"

namespace {

// Gradient entries of one layer's rows: -delta_j x x_i for each weight,
// +delta_j for the threshold (the PSP subtracts it).
template <bool Replace>
void StoreLayerGradient(const Layer& layer, int l, int n, const double* x, const double* delta)
{
    if constexpr (Replace) {
        for (int j = 0; j < layer.units; ++j) {
            double* g = gGradient.Row(l, j);
            const double d = delta[j];
            for (int i = 0; i < n; ++i) g[i] = -d * x[i];
            // Entry n of a unit's row is its threshold. With d = 0.5 and x[0] = 2, g[0] is -1 and
            // g[n] is 0.5.
            g[n] = d;
        }
    } else {
        KernelGradientLayer(gGradient.Row(l, 0), x, delta, n, layer.units);
    }
}

template <bool Replace>
int CaseGradient(Network& net, const double* row)
{
    grad::LoadInputs(net, row, gTrainingNoise, grad::NoiseReach::CopiedInputs);
    NetForward(net);
    const int last = net.LayerCount() - 1;
    const Layer& out = net.layers[last];
    // Without a trainable output layer this counts as success: nothing is stored, yet the outputs
    // are there for the caller's error.
    if (!grad::LinearPsp(out)) return 1;

    double* delta = gDeltas.Layer(last);
    grad::OutputDeltas(net, out, row + RowInputCount(net), delta);
    if (grad::AnyDiverged(delta, out.units)) return 0;
    StoreLayerGradient<Replace>(out, last, out.connections[last - 1].sourceUnits, net.layers[last - 1].outputs.data(),
                                delta);
    // Descending order matters, since each layer's deltas are built from those just written for
    // the layer above.
    for (int l = last - 1; l >= 1 && grad::LinearPsp(net.layers[l]); --l) {
        const Layer& layer = net.layers[l];
        double* d = gDeltas.Layer(l);
        grad::HiddenDeltas(layer, net.layers[l + 1], net.layers[l + 1].connections[l], gDeltas.Layer(l + 1), d);
        // The layers above have already been stored by now, so a 0 does not mean that gGradient is
        // untouched.
        if (grad::AnyDiverged(d, layer.units)) return 0;
        StoreLayerGradient<Replace>(layer, l, layer.connections[l - 1].sourceUnits, net.layers[l - 1].outputs.data(),
                                    d);
    }
    return 1;
}

}  // namespace

// With no system order and no add or commit, the group pass sums the gradient alone.
const GroupTrainer gGradientTrainer = {nullptr, nullptr, true, 0, nullptr, nullptr};

int TrnCasesOneByOne(Network* net, CaseTrainFn step, double* const* rows, int count, double* errors)
{
    for (int b = 0; b < count; ++b) {
        errors[b] = step(net, rows[b]);
        // The case that ends the run counts as done: stopping at b = 2 returns 3.
        if (gTrainingAborted || !std::isfinite(errors[b])) return b + 1;
    }
    return count;
}

int TrnAccumGradient(Network* net, double* row) { return CaseGradient<false>(*net, row); }

int TrnAccumGradientLm(Network* net, double* row) { return CaseGradient<true>(*net, row); }

void TrnZeroGradient(Network*)
{
    if (!gGradient.Empty()) gGradient.Fill(0.0);
}

double TrnGradientCaseStep(Network* net, double* row)
{
    if (!TrnAccumGradient(net, row)) {
        gTrainingAborted = 1;
        ShowErrorMsg(3);
        return 0.0;
    }
    // Uses the outputs left by the forward pass inside TrnAccumGradient; the targets follow the
    // inputs in the row.
    return net->errorFunction->function(*net, row + RowInputCount(*net));
}

int TrnGradientPass(Network* net, PatternSet* set, double* errorSum)
{
    int sound = 1;
    double sum = 0.0;
    const int inputs = RowInputCount(*net);
    // The cases one by one: a diverging case ends the pass, without a message.
    const auto oneByOne = [&](double* const* rows, int count, double* errors, bool& stop) {
        for (int b = 0; b < count; ++b) {
            if (!TrnAccumGradient(net, rows[b])) {
                sound = 0;
                stop = true;
                // The diverged case is left out of the count, so its unset error is never summed.
                return b;
            }
            errors[b] = net->errorFunction->function(*net, rows[b] + inputs);
        }
        return count;
    };
    static CaseRows gathered;
    if (GatherCaseRows(&net->io, set, kSubsetTraining, gathered)) {
        double* const* rows = gathered.rows.data();
        double* errors = gathered.errors.data();
        // With 1000 cases in blocks of 256 and a failure in the third block, cases 512 to 767 go
        // one by one and blocks resume at 768.
        const int done = TrnGroupPassWith(*net, gGradientTrainer, rows, gathered.count, errors, oneByOne);
        // Summed here in case order, so the total does not depend on how threads shared the
        // blocks.
        for (int k = 0; k < done; ++k) sum += errors[k];
        *errorSum = sum;
        return sound;
    }
    ForEachCaseBlock(&net->io, set, kSubsetTraining, [&](const int*, double* const* rows, int count, double* errors) {
        bool stop = false;
        const int done = oneByOne(rows, count, errors, stop);
        for (int b = 0; b < done; ++b) sum += errors[b];
        return !stop;
    });
    *errorSum = sum;
    return sound;
}
