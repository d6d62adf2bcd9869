/*
 * Supplies the training driver with the callbacks of three batch trainers. A set-up allocates
 * whichever work arrays are still empty and clears the gradient; the case steps then add to
 * gGradient, and the epoch end reads it, moves the weights and zeroes it. Between epochs the
 * memory lies in shared arrays: gWorkC holds the last weight change, and gPrevGradient the slope
 * that the next step is worked out from. Model trust also keeps the accepted weights in
 * gSavedWeights, so its weights in the network are a trial until the next epoch has measured them.
 */
#include "engine/training/batch_trainers.h"

#include <cmath>

#include "engine/cases/pattern_cache.h"
#include "engine/core/display_names.h"
#include "engine/core/report.h"
#include "engine/training/backprop.h"
#include "engine/training/gradient_groups.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

// Raised by the set-ups and cleared by the first update, which has no earlier slope or accepted
// error to compare with.
int gQuickpropFirstEpoch = 0, gModelTrustFirstEpoch = 0;
double gModelTrustDamping = 1.0, gModelTrustFactor = 0.2;
double gModelTrustErrorSum = 0.0, gModelTrustBestError = 0.0;

namespace {

// A slope below this in magnitude counts as flat.
constexpr double kSmallSlope = 0.0001;

bool Small(double x) { return std::fabs(x) < kSmallSlope; }

// The name goes into the history only when the driver reports a run, and an index past the name
// table gives an empty name.
int Train(KaParameter*, CaseTrainFn caseStep, EpochEndFn epochEnd, SetUpFn setUp, TearDownFn tearDown, int historyIndex)
{
    if (!gCurrentNetwork) {
        ShowErrorMsg(1);
        return 0;
    }
    const int ran = TrnRun(gCurrentNetwork.get(), gCurrentPatternSet.get(), 1, caseStep, &TrnVerifyCase, epochEnd,
                           nullptr, nullptr, setUp, tearDown);
    if (ran)
        TrnHistoryAppendRun(historyIndex < static_cast<int>(gTrainAlgorithmNames.size())
                                ? gTrainAlgorithmNames[historyIndex].c_str()
                                : "");
    return ran;
}

// The model-trust step from the accepted weights: down the gradient taken
// there, scaled by the learning rate and the damping.
void ModelTrustStep(Network& net)
{
    // With damping 0.2, learning rate 0.1 and a slope of 3 the step is 0.02 * 3, so the weight
    // lands 0.06 below its saved value.
    const double step = gModelTrustDamping * gStartEta;
    TrnForEachTrainable(net, [&](double& w, int l, int j, int i) {
        const double d = -step * gPrevGradient.Row(l, j)[i];
        gWorkC.Row(l, j)[i] = d;
        // Set from the saved weight, not added to w: w still holds the trial just measured, which
        // a rejection has to drop.
        w = gSavedWeights.Row(l, j)[i] + d;
    });
}

}  // namespace

// A plain gradient step that also fills gWorkC and gPrevGradient, which the parabola step needs as
// its last change and last slope.
void TrnQuickpropFirstStep(Network* net)
{
    const double eta = gStartEta;
    TrnForEachTrainable(*net, [&](double& w, int l, int j, int i) {
        const double g = gGradient.Row(l, j)[i];
        const double d = -eta * g;
        gWorkC.Row(l, j)[i] = d;
        gPrevGradient.Row(l, j)[i] = g;
        w += d;
    });
}

void TrnQuickpropUpdate(Network* net)
{
    const double mu = gQuickpropAccel, nu = gQuickpropNudge;
    // The slope ratio at which the parabola step is exactly mu times the last one: for mu 1.75 it
    // is 0.636, and 0.636 / (1 - 0.636) is 1.75.
    const double shrink = mu / (mu + 1.0);
    // Comes before either path reads gGradient, so what it changes there reaches both the slopes
    // used now and those remembered.
    NetWeightDecayGradient(net);
    if (gQuickpropFirstEpoch) {
        TrnQuickpropFirstStep(net);
        gQuickpropFirstEpoch = 0;
        return;
    }
    TrnForEachTrainable(*net, [&](double& w, int l, int j, int i) {
        const double g = gGradient.Row(l, j)[i];
        double& p = gPrevGradient.Row(l, j)[i];
        double& d = gWorkC.Row(l, j)[i];
        // The weight rests on a flat slope. Storing that slope sends the next epoch to the restart
        // below, where the zeroed change is not used as a factor.
        if (Small(g)) {
            d = 0.0;
            p = g;
            return;
        }
        if (Small(p)) {
            // Restarts with the bare slope, not scaled by the learning rate; a multiple of a zero
            // change would hold the weight still for good.
            d = -g;
        } else if (p > 0.0 && g > 0.0) {
            // With mu 1.75, p = 1 and d = -0.2, a slope of 0.5 gives 0.5 / 0.5 * -0.2 = -0.2. A
            // slope of 0.9 is above the limit and gives 1.75 * -0.2 = -0.35; the parabola would
            // leap by -1.8, and with g equal to p it would divide by zero.
            d = g <= shrink * p ? g / (p - g) * d : mu * d;
            d -= nu * g;  // g is the uphill slope: the nudge goes the other way
        } else if (p <= 0.0 && g <= 0.0) {
            // Both slopes are negative, so the test is mirrored: g at or above shrink * p means
            // the slope has flattened enough.
            d = g >= shrink * p ? g / (p - g) * d : mu * d;
            d -= nu * g;
        } else {
            // The minimum lies between the last two points, so the step goes part of the way back:
            // p = 1, g = -0.5 and d = -0.2 give +0.067. The factor stays between -1 and 0 and
            // needs no limit.
            d = g / (p - g) * d;
        }
        p = g;
        w += d;
    });
}

void TrnDeltaBarDeltaUpdate(Network* net)
{
    const double kappa = gDbdIncrement, phi = gDbdDecay, theta = gDbdSmoothing;
    NetWeightDecayGradient(net);
    TrnForEachTrainable(*net, [&](double& w, int l, int j, int i) {
        const double g = gGradient.Row(l, j)[i];
        double& r = gRates.Row(l, j)[i];
        double& b = gSmoothedGradient.Row(l, j)[i];
        // Must be taken before b is updated, so that the new slope is judged against the average
        // of the earlier ones.
        const double agreement = g * b;
        // The rate grows by a fixed amount but is cut by a factor: with kappa 0.05 and phi 0.5, a
        // rate of 0.1 becomes 0.15 or 0.05. A zero product leaves it alone.
        if (agreement > 0.0) r += kappa;
        else if (agreement < 0.0) r *= phi;
        b = theta * b + (1.0 - theta) * g;
        w -= r * g;
    });
}

double TrnModelTrustCase(Network* net, double* row)
{
    if (!TrnAccumGradient(net, row)) {
        gTrainingAborted = 1;
        ShowErrorMsg(3);
        return 0.0;
    }
    const double* target = row + RowInputCount(*net);
    // Judges the trial by the first output alone, while the value returned for the case comes from
    // the network's own error function.
    const double r = net->OutputLayer().outputs[0] - target[0];
    gModelTrustErrorSum += r * r;
    return net->errorFunction->function(*net, target);
}

namespace {

void ModelTrustAdd(const Network& net, BlockWorker& worker, double* const* rows, int count, GroupSums& sums)
{
    const CaseBlock& block = worker.block;
    const int last = net.LayerCount() - 1, inputs = RowInputCount(net);
    for (int b = 0; b < count; ++b) {
        // A row holds its inputs first, so the first target is at index inputs. The squares go to
        // the group's sums, and the global total changes only in the commit.
        const double r = block.Row(last, b)[0] - rows[b][inputs];
        sums.residuals += r * r;
    }
}

void ModelTrustCommit(const GroupSums& sums) { gModelTrustErrorSum += sums.residuals; }

}  // namespace

const GroupTrainer gModelTrustTrainer = {nullptr, nullptr, true, 0, &ModelTrustAdd, &ModelTrustCommit};

int TrnModelTrustUpdate(Network* net)
{
    // Rejections bring the damping here by underflow: with a factor of 0.2 it takes roughly 460 of
    // them without an acceptance between.
    if (gModelTrustDamping == 0.0) {
        TrainingConverged();
        return 0;
    }
    // An equal error is rejected, and so is one that is not a number, as the comparison then
    // fails.
    if (gModelTrustFirstEpoch || gModelTrustErrorSum < gModelTrustBestError) {
        // With a factor of 0.2, a damping of 0.04 grows to 0.2 here and shrinks to 0.008 on a
        // rejection.
        if (gModelTrustDamping < 1.0) gModelTrustDamping /= gModelTrustFactor;
        gModelTrustBestError = gModelTrustErrorSum;
        gModelTrustFirstEpoch = 0;
        // The weights just measured are kept, with the gradient taken at them.
        TrnForEachTrainable(*net, [&](double& w, int l, int j, int i) {
            gSavedWeights.Row(l, j)[i] = w;
            gPrevGradient.Row(l, j)[i] = gGradient.Row(l, j)[i];
            gWorkD.Row(l, j)[i] = gWorkC.Row(l, j)[i];
        });
    } else {
        // The gradient gathered at the rejected weights is not stored; the retry goes down the
        // accepted one with a shorter step.
        gModelTrustDamping *= gModelTrustFactor;
    }
    // Accepted or rolled back, the next weights to measure lie one damped
    // step from the accepted ones.
    ModelTrustStep(*net);
    // The next epoch's residuals must start from zero to be comparable with the best sum.
    gModelTrustErrorSum = 0.0;
    return 1;
}

void TrnQuickpropEpochEnd(Network* net)
{
    TrnQuickpropUpdate(net);
    TrnZeroGradient(net);
}

void TrnDeltaBarDeltaEpochEnd(Network* net)
{
    TrnDeltaBarDeltaUpdate(net);
    TrnZeroGradient(net);
}

void TrnModelTrustEpochEnd(Network* net)
{
    // Convergence ends the run through the same flag as a failure.
    if (!TrnModelTrustUpdate(net)) gTrainingAborted = 1;
    TrnZeroGradient(net);
}

// Arrays that already exist keep their contents; the first-epoch flag makes the first update
// overwrite the old slopes and changes instead of using them.
int TrnSetupQuickprop(Network* net)
{
    if (gWorkC.Empty()) TrnAllocWorkC(*net);
    if (gPrevGradient.Empty()) TrnAllocPrevGradient(*net);
    if (gGradient.Empty()) TrnAllocGradient(*net);
    if (gDeltas.Empty()) TrnAllocDeltas(*net);
    if (gWorkC.Empty() || gPrevGradient.Empty() || gGradient.Empty() || gDeltas.Empty()) {
        TrnFreeQuickprop(net);
        return 0;
    }
    gQuickpropFirstEpoch = 1;
    TrnZeroGradient(net);
    return 1;
}

void TrnFreeQuickprop(Network*)
{
    TrnFreeWorkC();
    TrnFreePrevGradient();
    TrnFreeGradient();
    TrnFreeDeltas();
}

int TrnSetupModelTrust(Network* net)
{
    if (gWorkC.Empty()) TrnAllocWorkC(*net);
    if (gPrevGradient.Empty()) TrnAllocPrevGradient(*net);
    if (gGradient.Empty()) TrnAllocGradient(*net);
    if (gDeltas.Empty()) TrnAllocDeltas(*net);
    if (gWorkD.Empty()) TrnAllocWorkD(*net);
    if (gSavedWeights.Empty()) TrnAllocSavedWeights(*net);
    if (gWorkC.Empty() || gPrevGradient.Empty() || gGradient.Empty() || gDeltas.Empty() || gWorkD.Empty() ||
        gSavedWeights.Empty()) {
        TrnFreeModelTrust(net);
        return 0;
    }
    gModelTrustFirstEpoch = 1;
    // A fresh start: a damping worn down by an earlier run must not end
    // this one at once.
    gModelTrustDamping = 1.0;
    gModelTrustErrorSum = 0.0;
    // Not compared with anything before the first update replaces it, because the first-epoch flag
    // accepts whatever error was measured.
    gModelTrustBestError = 0.0;
    // The first acceptance copies gWorkC to gWorkD before a step has been taken.
    gWorkC.Fill(0.0);
    TrnZeroGradient(net);
    return 1;
}

void TrnFreeModelTrust(Network*)
{
    TrnFreeWorkC();
    TrnFreePrevGradient();
    TrnFreeGradient();
    TrnFreeDeltas();
    TrnFreeWorkD();
    TrnFreeSavedWeights();
}

// Rates and smoothed slopes that already exist are left as they are; only the gradient is cleared.
int TrnSetupDeltaBarDelta(Network* net)
{
    if (gGradient.Empty()) TrnAllocGradient(*net);
    if (gDeltas.Empty()) TrnAllocDeltas(*net);
    if (gSmoothedGradient.Empty()) TrnAllocSmoothedGradient(*net);
    if (gRates.Empty()) TrnAllocRates(*net);
    if (gGradient.Empty() || gDeltas.Empty() || gSmoothedGradient.Empty() || gRates.Empty()) {
        TrnFreeDeltaBarDelta(net);
        return 0;
    }
    TrnZeroGradient(net);
    return 1;
}

void TrnFreeDeltaBarDelta(Network*)
{
    TrnFreeRates();
    TrnFreeSmoothedGradient();
    TrnFreeGradient();
    TrnFreeDeltas();
}

int OnQuickpropTrain(KaParameter* row)
{
    return Train(row, &TrnGradientCaseStep, &TrnQuickpropEpochEnd, &TrnSetupQuickprop, &TrnFreeQuickprop, 1);
}

int OnDbdTrain(KaParameter* row)
{
    return Train(row, &TrnGradientCaseStep, &TrnDeltaBarDeltaEpochEnd, &TrnSetupDeltaBarDelta, &TrnFreeDeltaBarDelta,
                 3);
}

int OnModeltrustTrain(KaParameter* row)
{
    // Needs its own case step, because the update judges the epoch by the residual sum gathered
    // there.
    return Train(row, &TrnModelTrustCase, &TrnModelTrustEpochEnd, &TrnSetupModelTrust, &TrnFreeModelTrust, 2);
}
