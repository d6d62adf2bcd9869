/*
 * Keeps a copy of the best network met during training and makes it the current one on request.
 * TrnBestUpdateAt judges by the verification error when cross verification is on and the set has
 * verification cases, otherwise by the training error. Discarding parks the copy as a spare whose
 * arrays the next copy can reuse; releasing frees both. Ending an algorithm discards the copy too,
 * so a restore has to take it out first.
 */
#include <cmath>
#include <memory>
#include <new>

#include "engine/cases/pattern_set.h"
#include "engine/cases/run_results.h"
#include "engine/core/figure_marks.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/network_copy.h"
#include "engine/training/training_params.h"
#include "engine/training/training_state.h"
#include "engine/training/training_stop.h"

std::unique_ptr<Network> gBestNetwork;
double gBestTrainError = 0.0, gBestVerifyError = 0.0;
int gBestEpoch = 0;

namespace {

// A discarded copy is kept here, so that the next improvement copies into
// its arrays instead of building a new network at every better epoch.
std::unique_ptr<Network> gBestSpare;

// The first copy is a new network; later ones are assigned into the kept
// network, which reuses its arrays when the shape is the same.
void KeepCopyOf(const Network& net)
{
    // Takes back the spare, if there is one, so that the assignment below can reuse its arrays.
    if (!gBestNetwork) gBestNetwork = std::move(gBestSpare);
    if (!gBestNetwork) {
        gBestNetwork = NetDuplicate(&net);
        return;
    }
    try {
        *gBestNetwork = net;
    } catch (const std::bad_alloc&) {
        // A failed assignment may leave the copy half written, so it is dropped rather than kept
        // as the best.
        gBestNetwork.reset();
        ShowFatalMsg(20);
    }
}

void ClearBestErrors()
{
    gBestTrainError = gBestVerifyError = 0.0;
    gBestTrainingErrorShown = gBestVerificationErrorShown = 0.0;
}

}  // namespace

void TrnBestUpdateAt(int epochsTrained)
{
    if (!gBestRemember) {
        TrnBestDiscard();
        return;
    }
    if (!gCurrentNetwork) return;
    const bool byVerification = gCrossVerification && gCurrentPatternSet && gCurrentPatternSet->verification > 0;
    if (byVerification) {
        // Written as "not less" so that an equal error, or one that is not a number, keeps the
        // earlier copy. Without a copy the current network is taken whatever its error.
        if (gBestNetwork && !(gVerificationError < gBestVerificationErrorShown)) return;
    } else if (gBestNetwork && !(gTrainingError < gBestTrainingErrorShown)) {
        return;
    }
    KeepCopyOf(*gCurrentNetwork);
    // No copy could be made. With gBestNetwork null, the next update tries again without comparing
    // errors.
    if (!gBestNetwork) {
        ClearBestErrors();
        return;
    }
    gBestTrainError = gTrainRmsError;
    gBestTrainingErrorShown = gTrainingError;
    gBestVerifyError = byVerification ? gVerifyRmsError : 0.0;
    gBestVerificationErrorShown = byVerification ? gVerificationError : 0.0;
    gBestEpoch = epochsTrained;
}

void TrnBestUpdate() { TrnBestUpdateAt(gEpochCount); }

void TrnBestDiscard()
{
    // The test keeps a second discard from overwriting the spare with null.
    if (gBestNetwork) gBestSpare = std::move(gBestNetwork);
    ClearBestErrors();
}

void TrnBestRelease()
{
    gBestNetwork.reset();
    gBestSpare.reset();
    ClearBestErrors();
}

void TrnDiscardNetwork()
{
    // Must come before NetFree, because the tear-down hook is given the network.
    if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
    gEpochCount = 0;
    NetFree(gCurrentNetwork);
    gTrainRmsError = gVerifyRmsError = 0.0;
    gTrainingError = gVerificationError = 0.0;
}

void TrnBestRestore()
{
    if (!gBestNetwork) return;
    // The errors and the copy are taken out first: TrnDiscardNetwork can reach TrnBestDiscard,
    // which would clear the errors and park the copy as the spare. It also zeroes the current
    // errors, so these are set only afterwards.
    const double trainRms = gBestTrainError, verifyRms = gBestVerifyError;
    const double trainShown = gBestTrainingErrorShown, verifyShown = gBestVerificationErrorShown;
    std::unique_ptr<Network> copy = std::move(gBestNetwork);
    TrnDiscardNetwork();
    gCurrentNetwork = std::move(copy);
    ClearBestErrors();
    NotifyChanged(EngineChange::ResultsStale);
    NotifyChanged(EngineChange::NetworkReplaced);
    gTrainRmsError = trainRms;
    gVerifyRmsError = verifyRms;
    gTrainingError = trainShown;
    gVerificationError = verifyShown;
    FigureMeasured(gTrainingError);
    FigureMeasured(gVerificationError);
    // The best network's test cases were never run.
    gTestRmsError = 0.0;
    gTestError = 0.0;
    ForgetFigure(gTestError);
    TrnHistoryMarkBest();
}

int OnBestRestore(KaParameter*)
{
    if (!gBestNetwork) {
        ShowErrorMsg(35);
        return 0;
    }
    TrnBestRestore();
    ProgressSweep();
    ShowInfoMsg(36);
    return 0;
}

int OnBestDiscard(KaParameter*)
{
    if (!gBestNetwork) {
        ShowErrorMsg(37);
        return 0;
    }
    TrnBestDiscard();
    ProgressSweep();
    return 0;
}

// Divides the error by the mean |scale| of the output variables, leaving out Kohonen ones: scales
// 0.5 and -0.25 give a mean of 0.375, so 0.15 becomes 0.4. Without a network, a counted output or
// a nonzero mean, the error is returned unchanged.
double TrnErrorRatio(double error, const Network* net)
{
    if (!net) return error;
    const IoRecord& io = net->io;
    double sum = 0.0;
    int counted = 0;
    for (int j = 0; j < io.outputs; ++j) {
        const int v = io.inputs + j;
        if (io.ConversionOf(v) == kConvKohonen) continue;
        sum += std::fabs(io.scale[v]);
        ++counted;
    }
    const double mean = counted ? sum / counted : 0.0;
    return mean == 0.0 ? error : error / mean;
}

void TrnEndAlgorithm(Network* net)
{
    if (gCleanupHook) {
        // The hook is cleared before it is called, so a nested call does not run it twice.
        const TearDownFn tearDown = gCleanupHook;
        gCleanupHook = nullptr;
        tearDown(net);
    }
    TrnBestDiscard();
}
