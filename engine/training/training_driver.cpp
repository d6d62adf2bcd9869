/*
 * Carries a training request from its checks to the closing message. TrnRun validates it, switches
 * the work arrays, stores the request's steps in global hooks, builds the pattern cache, measures
 * a fresh network and enters TrainUntilStop. That loop alternates stop test, message pump and
 * TrnEpoch, which reads the hooks back, trains the cases, verifies and reports. Faults and aborts
 * are passed on as global flags, not as return values. TrnFinish releases the cache and the
 * shuffled order but leaves the work arrays, so that the same algorithm can continue with them.
 */
#include "engine/training/training_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/cases/case_batches.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/run_results.h"
#include "engine/core/figure_marks.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/pumps.h"
#include "engine/core/report.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"
#include "engine/training/gradient_groups.h"
#include "engine/training/gradient_pass.h"
#include "engine/training/shuffled_order.h"
#include "engine/training/train_arrays.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

void TrainingConverged()
{
    ShowInformationBoxMsg(86);
    gConvergedFlag = 1;
}

namespace {

// With an epoch-end hook the cases run in index order whatever gShuffle says. The answer depends
// on the hook, so it holds for the current request only once TrnRun has stored gEpochEndHook.
bool Shuffled() { return gShuffle && !gEpochEndHook; }

// A case error that is not finite (an overflow in the forward pass, or its
// verdict) ends the run as the case runs end theirs: message 128, once.
bool ErrorIsFinite(double e)
{
    if (std::isfinite(e)) return true;
    if (!gStoppedByFault) ReportNonFiniteValue();
    gStoppedByFault = 1;
    gTrainingAborted = 1;
    return false;
}

bool VerificationUsed(const PatternSet& set) { return gCrossVerification && set.verification > 0; }

// The error of a pass over one subset in index order without training:
// sum of the case errors, each case's root kept for the bar chart.
double VerifySubset(Network* net, PatternSet* set, int subset)
{
    double sum = 0.0;
    if (const BlockVerifyFn verify = BlockVerifyOf(gCaseVerifyHook)) {
        // Takes over the errors in the order given and stops at the first one that is not finite,
        // so later cases neither enter the sum nor overwrite their stored errors, just as in the
        // case-by-case loop below.
        const auto take = [&](const int* cases, int count, const double* errors) {
            for (int b = 0; b < count; ++b) {
                gCurrentCase = cases[b];
                if (!ErrorIsFinite(errors[b])) return false;
                gRunAllCaseErrors[cases[b]] = std::sqrt(errors[b]);
                sum += errors[b];
            }
            return true;
        };
        static CaseRows gathered;
        if (GatherCaseRows(&net->io, set, subset, gathered)) {
            verify(net, gathered.rows.data(), gathered.count, gathered.errors.data());
            take(gathered.cases.data(), gathered.count, gathered.errors.data());
            return sum;
        }
        ForEachCaseBlock(&net->io, set, subset, [&](const int* cases, double* const* rows, int count, double* errors) {
            verify(net, rows, count, errors);
            return take(cases, count, errors);
        });
        return sum;
    }
    for (int c = 0; c < set->cases; ++c) {
        if (set->subsetCodes[c] != subset) continue;
        gCurrentCase = c;
        double* row = gCaseRowAccessor(&net->io, set, c);
        if (!row) continue;  // inside the lead of a time series: no full window
        const double e = gCaseVerifyHook(net, row);
        if (!ErrorIsFinite(e)) break;
        gRunAllCaseErrors[c] = std::sqrt(e);
        sum += e;
    }
    return sum;
}

void MeasureStartingErrors(Network* net, PatternSet* set)
{
    gErrorSum = VerifySubset(net, set, kSubsetTraining);
    if (gStoppedByFault) return;
    // CheckRequest has refused a set without training cases, so the divisor is above 0.
    gTrainRmsError = std::sqrt(gErrorSum / set->training);
    gTrainingError = TrnErrorRatio(gTrainRmsError, gCurrentNetwork.get());
    FigureMeasured(gTrainingError);
    EpochReport report;
    report.hasTrain = true;
    report.trainError = gTrainRmsError;
    if (VerificationUsed(*set)) {
        // This overwrites gErrorSum, which is why the training figures are worked out first.
        gErrorSum = VerifySubset(net, set, kSubsetVerification);
        if (!gStoppedByFault) {
            gVerifyRmsError = std::sqrt(gErrorSum / set->verification);
            gVerificationError = TrnErrorRatio(gVerifyRmsError, gCurrentNetwork.get());
            FigureMeasured(gVerificationError);
            report.hasVerify = true;
            report.verifyError = gVerifyRmsError;
        }
    }
    ReportEpoch(report);
}

void ReportEvent(EpochEvent event)
{
    EpochReport report;
    report.event = event;
    ReportEpoch(report);
}

// A continued run whose case errors were reset elsewhere (the run results,
// an edit of the set) gets a fresh array; the errors of its last pass stay,
// for the stop test compares with them before the first epoch.
int ResetCaseErrorsKeepingErrors()
{
    const double train = gTrainRmsError, verify = gVerifyRmsError;
    const double trainRatio = gTrainingError, verifyRatio = gVerificationError;
    if (!ResetCaseErrors()) return 0;
    gTrainRmsError = train;
    gVerifyRmsError = verify;
    gTrainingError = trainRatio;
    gVerificationError = verifyRatio;
    return 1;
}

// Ends a run that could not start its epochs.
int AbandonRun()
{
    // Undoes what TrnRun has begun by this point. The order is released under the same condition
    // that started it, and the algorithm's work arrays stay allocated.
    ProgressEnd();
    PatCacheFree();
    if (Shuffled()) EndShuffledOrder();
    return 0;
}

// The first test that fails picks the message, and their order matters: the network and the set
// must exist before they are compared, and there must be two layers before the output layer is
// looked at. The last two tests tie the entropy functions to the output count: one refuses several
// output units, the other refuses a single one.
int CheckRequest(const Network* net, int supervised)
{
    int message = 0;
    if (!gCurrentNetwork) message = 1;
    else if (!gCurrentPatternSet) message = 2;
    else if (gCurrentPatternSet->training <= 0) message = 198;
    else if (supervised && !NetMatchesPatterns()) message = 6;
    else if (!supervised && !NetInputsMatchPatterns()) message = 17;
    else if (net->LayerCount() < 2) message = 4;
    else if (net->OutputLayer().units > 1 && net->errorFunction == &gErrorTable[kErrEntropySingle]) message = 127;
    else if (net->OutputLayer().units == 1 && net->errorFunction == &gErrorTable[kErrEntropyMultiple]) message = 201;
    if (message) ShowErrorMsg(message);
    return message == 0;
}

// The teardown function doubles as the identity of the algorithm. One without a teardown does not
// match here, so its setUp, if it has one, runs at every request.
int SwitchAlgorithm(Network* net, SetUpFn setUp, TearDownFn tearDown)
{
    // The same algorithm trains on with its arrays only while they are
    // shaped like the network; another network gets them set up afresh.
    if (gCleanupHook == tearDown && tearDown && TrnWorkArraysFit(*net)) return 1;
    if (gCleanupHook) {
        gCleanupHook(net);
        gCleanupHook = nullptr;
    }
    if (!setUp) return 1;
    if (!setUp(net)) return 0;
    // Stored only after setUp has succeeded, so a failed set-up leaves no hook and the next
    // request begins with setUp again.
    gCleanupHook = tearDown;
    return 1;
}

// The next training case of the epoch: in index order after the previous
// one, or through the shuffled order.
int NextTrainingCase(const PatternSet& set, int previous)
{
    if (Shuffled()) {
        // The permutation covers the whole set, so cases of other subsets are drawn and passed
        // over. The position is tested before the draw because drawing past the end shows a fatal
        // message.
        while (gShuffledOrder.position < gShuffledOrder.length) {
            const int c = NextShuffledIndex();
            if (set.subsetCodes[c] == kSubsetTraining) return c;
        }
        return -1;
    }
    for (int c = previous + 1; c < set.cases; ++c)
        if (set.subsetCodes[c] == kSubsetTraining) return c;
    return -1;
}

}  // namespace

// gEpochCount tells a fresh network (0) from a continued run: only the fresh one gets its scaling
// shown, its starting errors measured and an old best network discarded. A failure before the loop
// undoes what was begun and returns 0.
int TrnRun(Network* net, PatternSet* set, int supervised, CaseTrainFn caseTrain, CaseVerifyFn caseVerify,
           EpochEndFn epochEnd, PreEpochFn preEpoch, TrainEndFn trainEnd, SetUpFn setUp, TearDownFn tearDown)
{
    gStoppedByTest = 0;
    gStoppedByFault = 0;
    gConvergedFlag = 0;
    // A fresh network opens a new segment at the end of the history, so merging runs and marking
    // the best epoch do not reach back into earlier entries.
    if (gEpochCount == 0) gHistorySegmentStart = static_cast<int>(gTrainingHistory.size());
    if (!CheckRequest(net, supervised)) return 0;
    if (!SwitchAlgorithm(net, setUp, tearDown)) return 0;

    gTrainingAborted = 0;
    // The hooks must be in place before the first call of Shuffled(), which reads gEpochEndHook.
    gCaseTrainHook = caseTrain;
    gCaseVerifyHook = caseVerify;
    gEpochEndHook = epochEnd;
    gPreEpochHook = preEpoch;
    gTrainEndHook = trainEnd;
    if (Shuffled() && !StartShuffledOrder(set->cases)) return 0;

    // Added in 64 bits, so a large epoch count cannot overflow. The test below holds only for
    // gEpochs above 0, which also keeps the divisions from dividing by zero. With a rate going
    // from 0.5 to 0.1 in 4 epochs the step is -0.1: the epochs train with 0.5, 0.4, 0.3 and 0.2,
    // and the end value is reached after the last.
    gTargetEpoch = static_cast<long long>(gEpochCount) + gEpochs;
    if (gTargetEpoch > gEpochCount) {
        gNeighbourhoodStep = (gEndNeighbourhood - gStartNeighbourhood) / gEpochs;
        gEtaStep = (gEndEta - gStartEta) / gEpochs;
        gMomentumStep = (gEndMomentum - gStartMomentum) / gEpochs;
    }
    gNetworkModified = 1;
    ProgressStart(0);

    if (gEpochCount == 0) {
        if (supervised) ShowScalingFactors(&net->io, set);
        else ShowScalingFactorsInputs(&net->io, set);
    }
    const int built = supervised ? PatCacheBuild(&net->io, set) : PatInputCacheBuild(&net->io, set);
    if (!built) {
        ProgressEnd();
        if (Shuffled()) EndShuffledOrder();
        return 0;
    }
    if (gEpochCount == 0) {
        EpochReport start;
        start.event = EpochEvent::Start;
        start.hasVerify = VerificationUsed(*set);
        ReportEpoch(start);
        if (!ResetCaseErrors()) return AbandonRun();
        // Must come before any weight moves and before the best network is updated below, so that
        // epoch 0 has errors of its own.
        MeasureStartingErrors(net, set);
    }
    if (!gBestRemember) {
        TrnBestDiscard();
    } else {
        if (gEpochCount == 0) TrnBestDiscard();
        TrnBestUpdate();
    }
    // The passes index this array by case number, so it needs one entry per case of the set,
    // whichever subset the case belongs to.
    if (static_cast<int>(gRunAllCaseErrors.size()) != set->cases && !ResetCaseErrorsKeepingErrors())
        return AbandonRun();
    ReportEvent(EpochEvent::Extend);
    return TrainUntilStop(net, set);
}

namespace {

// The run the epoch loop drives: the epochs a menu's loop takes while the
// pump is held up (gOperationTurn) are the loop's own.
struct EpochRun {
    Network* net = nullptr;
    PatternSet* set = nullptr;
    int start = 0;
    bool ended = false;  // the stop tests said stop: for good
    int turns = 0;       // epochs taken as turns
};
EpochRun gEpochRun;

// Keeps the verdict: once TrnShouldStop has said stop it is not asked again, so the loop and the
// turns taken inside the pump cannot disagree about the end.
bool RunGoesOn()
{
    if (!gEpochRun.ended && TrnShouldStop()) gEpochRun.ended = true;
    return !gEpochRun.ended;
}

// Reached through gOperationTurn while PumpMessages holds up the loop. It takes one epoch as the
// loop would, stop test first, and counts it in turns so that the loop notices.
bool EpochAsATurn()
{
    if (!RunGoesOn()) return false;
    TrnEpoch(gEpochRun.net, gEpochRun.set, gEpochRun.start);
    ++gEpochCount;
    ++gEpochRun.turns;
    return true;
}

}  // namespace

int TrainUntilStop(Network* net, PatternSet* set)
{
    const int runStart = gEpochCount;
    gRunStartEpoch = runStart;
    gStopFlag = 0;
    ProgressStart(0);
    // Saved and put back after the loop, so a run started from within another one's pump leaves
    // the outer loop its own network, set and turn.
    const EpochRun outerRun = gEpochRun;
    const auto outerTurn = gOperationTurn;
    gEpochRun = {net, set, runStart, false, 0};
    gOperationTurn = EpochAsATurn;
    bool userStopped = false;
    while (RunGoesOn()) {
        // Compared after the pump. With a target of 10 and 9 epochs done, a turn may take the
        // tenth while a menu is open; going straight on to TrnEpoch would then train an eleventh.
        const int turns = gEpochRun.turns;
        if (PumpMessages()) {
            userStopped = true;
            gAndBudgetStop = 0;
            break;
        }
        // epochs ran while a menu was open: the stop tests come first again
        if (gEpochRun.turns != turns) continue;
        TrnEpoch(net, set, runStart);
        ++gEpochCount;
    }
    gEpochRun = outerRun;
    gOperationTurn = outerTurn;
    TrnFinish(userStopped);
    return 1;
}

void TrnEpoch(Network* net, PatternSet* set, int runStartEpoch)
{
    const int n = set->training;
    gErrorSum = 0.0;
    if (Shuffled()) ShuffleOrder();
    NetZeroOutputs(*net);
    if (gPreEpochHook) gPreEpochHook(net);

    const IoRecord* io = &net->io;
    const CaseRowAccessor row = gCaseRowAccessor;
    const CaseTrainFn train = gCaseTrainHook;
    double* errors = gRunAllCaseErrors.data();
    // In index order the cases may go in blocks on every core; a shuffled
    // order goes case by case.
    const GroupTrainer* groups = Shuffled() ? nullptr : GroupTrainerOf(train);
    static CaseRows gathered;
    const bool block = groups && GatherCaseRows(io, set, kSubsetTraining, gathered);
    if (block) {
        const auto oneByOne = [&](double* const* rows, int count, double* e, bool& stop) {
            const int done = TrnCasesOneByOne(net, train, rows, count, e);
            // The order of the tests matters: done < count comes first, so for a count above 0 the
            // last error is read only when all the cases were done.
            stop = done < count || gTrainingAborted || !std::isfinite(e[done - 1]);
            return done;
        };
        double* e = gathered.errors.data();
        const int done = TrnGroupPassWith(*net, *groups, gathered.rows.data(), gathered.count, e, oneByOne);
        for (int k = 0; k < done; ++k) {
            const int c = gathered.cases[k];
            gCurrentCase = c;
            // Only the first done errors are valid. After an abort the last of them belongs to the
            // case that caused it and is left out, as in the loop below; those before it had
            // finished and count.
            if ((k == done - 1 && gTrainingAborted) || !ErrorIsFinite(e[k])) break;
            errors[c] = std::sqrt(e[k]);
            gErrorSum += e[k];
        }
    }
    int c = -1;
    // Runs only when the cases could not be gathered as a block. c carries the previous index,
    // from which NextTrainingCase goes on in index order.
    for (int k = 0; !block && k < n; ++k) {
        c = NextTrainingCase(*set, c);
        if (c < 0) break;
        gCurrentCase = c;
        double* values = row(io, set, c);
        if (!values) continue;  // inside the lead of a time series: no full window
        const double e = train(net, values);
        if (gTrainingAborted || !ErrorIsFinite(e)) break;
        errors[c] = std::sqrt(e);
        gErrorSum += e;
    }
    // Scaled by n because the sum is divided by n below, which leaves the penalty itself under the
    // root. A sum of 8 over 4 cases with a penalty of 0.25 gives sqrt((8 + 1) / 4) = 1.5.
    gErrorSum += NetWeightDecayPenalty(net) * n;
    // The hook may move the weights. The training error and its penalty therefore belong to the
    // weights before that move, while the verification pass below measures those after it.
    if (gEpochEndHook && !gTrainingAborted) gEpochEndHook(net);
    // An aborted epoch leaves the errors, the schedules and the best network as they were and
    // reports nothing, though the caller still counts it.
    if (gTrainingAborted) return;

    // The caller raises gEpochCount only after this returns, so the number of the epoch just
    // trained is one higher.
    const int epoch = gEpochCount + 1;
    gTrainRmsError = std::sqrt(gErrorSum / n);
    gTrainingError = TrnErrorRatio(gTrainRmsError, gCurrentNetwork.get());
    FigureMeasured(gTrainingError);
    EpochReport report;
    report.epoch = epoch;
    report.hasTrain = true;
    report.trainError = gTrainRmsError;
    if (VerificationUsed(*set)) {
        const int m = set->verification;
        gErrorSum = VerifySubset(net, set, kSubsetVerification) + NetWeightDecayPenalty(net) * m;
        if (gStoppedByFault) {
            // After a fault in verification the report carries the training error alone, and
            // neither the schedules nor the best network move on.
            ReportEpoch(report);
            return;
        }
        gVerifyRmsError = std::sqrt(gErrorSum / m);
        gVerificationError = TrnErrorRatio(gVerifyRmsError, gCurrentNetwork.get());
        FigureMeasured(gVerificationError);
        report.hasVerify = true;
        report.verifyError = gVerifyRmsError;
    }
    ReportEpoch(report);
    if (gPatternErrorRealTime && gInteractive) NotifyChanged(EngineChange::CaseErrors);
    if (gWeightBarRealTime) NotifyChanged(EngineChange::Weights);
    gStartEta += gEtaStep;
    gStartMomentum += gMomentumStep;
    gStartNeighbourhood += gNeighbourhoodStep;
    // gEpochCount does not yet include this epoch, so a run of 4 reports 0, 25, 50 and 75 percent.
    // The product is formed in 64 bits to keep it from overflowing.
    ProgressUpdate(static_cast<int>(100LL * (gEpochCount - runStartEpoch) / gEpochs));
    TrnBestUpdateAt(epoch);
}

void TrnFinish(bool userStopped)
{
    ProgressEnd();
    PatCacheFree();
    if (Shuffled()) EndShuffledOrder();
    // Sets the end values exactly, whatever rounding the steps gathered and however early the run
    // stopped. A further run with unchanged settings then has steps of 0 and trains at these
    // values.
    gStartEta = gEndEta;
    gStartMomentum = gEndMomentum;
    gStartNeighbourhood = gEndNeighbourhood;
    ReportEvent(EpochEvent::End);
    NotifyChanged(EngineChange::Weights);
    if (gTrainEndHook) gTrainEndHook();
    if (gCurrentNetwork) NetZeroOutputs(*gCurrentNetwork);
    if (gInteractive) NotifyChanged(EngineChange::CaseErrors);
    if (!userStopped) ShowInfoMsg(14);
    else if (!gStoppedByEsc) ShowInfoMsg(4140);
}
