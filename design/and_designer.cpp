/*
 * Searches for the network kind and size that score best on the current pattern set. AndRun checks
 * the choices, quietens the program and tries each chosen kind in turn. A kind sets its starting
 * sizes in gAndSearch and hands objective functions to the integer minimiser through
 * gAndMinimiser; each objective builds, trains and measures one trial network. The trials share
 * gCurrentNetwork and discard one another's, so ConsiderBest copies the best into gAndSearch, and
 * AndRun makes that copy current at the end. A stop travels up through gAndMinimiser.stopped, with
 * gAndBudgetStop telling whether the user asked for it.
 */
#include "design/and_designer.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_services.h"
#include "analysis/newnet_dialog.h"
#include "design/and_int_minimise.h"
#include "design/design_model_setup.h"
#include "design/design_services.h"
#include "documents/network_commands.h"
#include "documents/pattern_commands.h"
#include "documents/window_captions.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/net_types.h"
#include "engine/network/network_copy.h"
#include "engine/network/unit_names.h"
#include "engine/network/weight_init.h"
#include "engine/training/backprop.h"
#include "engine/training/pseudo_inverse.h"
#include "engine/training/radial_centres.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "gui/kag_parameter.h"
#include "gui/pumps.h"
#include "views/chart_models.h"

// Each multilayer size is trained from this many fresh sets of weights and judged by its lowest
// error, so one poor start does not condemn it.
const int gAndMlpRestarts = 3;
AndSearchState gAndSearch;

namespace {

int TrainingCases() { return gCurrentPatternSet ? gCurrentPatternSet->training : 0; }

// Messages and progress are silent during the run; these few show anyway.
template <class F>
void Interactively(F&& f)
{
    const int saved = gInteractive;
    gInteractive = 1;
    f();
    gInteractive = saved;
}

void Announce(int number)
{
    Interactively([&] { ShowInfoMsg(number); });
}

void TrialProgress()
{
    const int iterations = std::max(gAndIterations, 1);
    // With base 25, share 25 and trial 20 of 40 this gives 25 + 12.5, cut to 37.
    const int percent =
        static_cast<int>(gAndSearch.progressBase + gAndTrialCounter * gAndSearch.progressShare / iterations);
    Interactively([&] { ProgressUpdate(percent); });
}

// A trial whose network could not be built, or does not fit the data,
// scores worst of all: the errors then are those of an older run.
constexpr double kFailedTrialError = 1.0e300;

// The error of the trial network: verification with cross verification on
// and verification cases present, else training.
double TrialError()
{
    if (!gCurrentNetwork || !NetMatchesPatterns()) return kFailedTrialError;
    return gCrossVerification && gCurrentPatternSet && gCurrentPatternSet->verification > 0 ? gVerificationError
                                                                                            : gTrainingError;
}

// Keeps a copy of the current network when it scores best so far, so the
// run's result survives the trials that follow.
void ConsiderBest()
{
    if (!gCurrentNetwork) return;
    // The first network is taken whatever its score; later ones must score strictly lower, so a
    // tie keeps the earlier. Error 0.20 with 12 units at a penalty of 0.001 scores 0.212. If the
    // copy fails, the old best and its score stay together.
    const double score = TrialError() + AndUnitPenalty(gCurrentNetwork.get());
    if (gAndSearch.bestNetwork && !(score < gAndSearch.bestScore)) return;
    if (auto copy = NetDuplicate(gCurrentNetwork.get())) {
        gAndSearch.bestNetwork = std::move(copy);
        gAndSearch.bestScore = score;
    }
}

// A fresh network of a one-pass kind built from the design. 0 when it
// could not be built.
int BuildOnePass(int layers, int type, std::initializer_list<int> middle, int (*create)(),
                 void (*afterUnits)() = nullptr)
{
    TrnDiscardNetwork();
    DesignSetLayers(layers, type, middle);
    NetDesignSetupVars(gCurrentPatternSet.get());
    NetDesignUnitCounts();
    if (afterUnits) afterUnits();
    return create();
}

// The trial network's errors are measured afresh: not every one-pass
// trainer leaves them.
double FinishOnePass()
{
    // Also reached after a failed build: without a matching network TrialError gives the failure
    // score, and progress still moves. The returned error leaves out the unit penalty, which
    // ConsiderBest adds for its own comparison.
    RunAllStatistics();
    ConsiderBest();
    TrialProgress();
    return TrialError();
}

// Stops the candidate when the pump says so; 1 to go on.
int PumpAfterTrial()
{
    gAndMinimiser.stopped = PumpTrainingMessages();
    return gAndMinimiser.stopped ? 0 : 1;
}

struct SavedStops {
    double errorThreshold, verificationThreshold, errorDelta, verificationDelta;
    int window;
};

// The caller must hand the returned values to RestoreStops on every way out, or the user's stop
// conditions stay at the run's own values.
SavedStops SaveStops()
{
    SavedStops s{gStopErrorThreshold, gStopVerificationThreshold, gStopErrorDelta, gStopVerificationDelta,
                 gStopErrorWindow};
    gStopErrorThreshold = gStopVerificationThreshold = gStopErrorDelta = gStopVerificationDelta = 0.0;
    gStopErrorWindow = 5;
    return s;
}

void RestoreStops(const SavedStops& s)
{
    gStopErrorThreshold = s.errorThreshold;
    gStopVerificationThreshold = s.verificationThreshold;
    gStopErrorDelta = s.errorDelta;
    gStopVerificationDelta = s.verificationDelta;
    gStopErrorWindow = s.window;
}

// The time-series lead cases become ignored, their subsets' counts follow.
void IgnoreLeadCases()
{
    PatternSet& set = *gCurrentPatternSet;
    // Steps 3 and lookahead 1 give 3 lead cases; steps 1 and lookahead 0 give none.
    const int n = gNewnetSteps + gNewnetLookahead - 1;
    if (n == 0) return;
    const int lead = std::min(n, set.cases);
    int* counts[3] = {&set.training, &set.verification, &set.test};
    for (int c = 0; c < lead; ++c) {
        const int subset = set.subsetCodes[c];
        if (subset >= kSubsetTraining && subset <= kSubsetTest) --*counts[subset];
        // The pattern file stores the subsets: the set now differs from it.
        if (subset != kSubsetIgnored) gPatternsModified = 1;
        set.subsetCodes[c] = kSubsetIgnored;
    }
    gPatternNoTraining = set.training;
    gPatternNoVerification = set.verification;
    gPatternNoTest = set.test;
    // The case number counts from 1: with 3 lead cases, numbers 1 to 3 move on to 4.
    if (gRunonePattern <= lead) gRunonePattern = lead + 1;
}

// Kept on the window's first record, so that a window opened later, or
// opened again, carries the caption too.
void SetCaption(const char* name, int message, const char* type)
{
    SetCaptionOfWindowHolding(name, MsgFormat(message, {type}));
}

void ShowResultWindows()
{
    const char* type = gCurrentNetwork ? NetTypeDisplayName(gCurrentNetwork->type) : "";
    SetCaption("norm_factors_matrix", 345, type);
    SetCaption("net_weights_matrix", 415, type);
    SetCaption("net_display", 347, type);
    if (KagParameter* display = KagFindParameter("net_display")) {
        KagOpenWindowByName(display->location.c_str());
        CanvasRedraw(display);
    }
}

// Decides between the two kernel kinds in AndTryKernelNet. With exactly one output, the first
// flagged variable settles the answer.
int PatternOutputIsSingleNominal()
{
    const PatternSet& set = *gCurrentPatternSet;
    if (set.outputs != 1) return 0;
    for (int v = 0; v < set.variables; ++v)
        if (set.outputFlags[v]) return set.IsNominal(v) ? 1 : 0;
    return 0;
}

}  // namespace

double AndUnitPenalty(const Network* network) { return network ? NetUnitCount(network) * gBestUnitPenalty : 0.0; }

// ---- trials ----------------------------------------------------------------

double AndRbfTrialError(int units, int neighbours)
{
    if (!BuildOnePass(3, kDesignRbf, {units}, NetCreateRbf)) return FinishOnePass();
    // The steps build on each other: centres are placed first, the deviations come from the
    // nearest neighbours of those centres, and the pseudo-inverse then solves the output weights
    // for the finished radial layer. The neighbour count must be set before the deviation step.
    OnKmeansCenter(nullptr);
    gKnearestNeighbours = neighbours;
    OnKnearestDeviation(nullptr);
    TrnPseudoInverse(nullptr);
    return FinishOnePass();
}

// The index counts hundredths, so an integer minimiser can search a fractional smoothing value:
// 100 means 1.00. The unit count comes from gAndSearch.units, which TryKernel sets first.
double AndPnnTrialError(int smoothingIndex)
{
    if (BuildOnePass(3, kDesignProbabilistic, {gAndSearch.units}, NetCreateProbabilistic))
        TrainProbabilisticNetwork(0.01 * smoothingIndex);
    return FinishOnePass();
}

double AndGrnnTrialError(int smoothingIndex, int patternUnits)
{
    if (BuildOnePass(4, kDesignRegression, {patternUnits}, NetCreateRegression, DesignSetSummationUnits))
        TrainRegressionNetwork(0.01 * smoothingIndex);
    return FinishOnePass();
}

// The caller has to set the layers with DesignSetLayers first. Trains the design gAndMlpRestarts
// times from new weights and returns the lowest error plus the unit penalty. The trial network is
// gone on return; a good one survives only as ConsiderBest's copy.
double AndMlpTrialError()
{
    gNewnetType = kDesignMlp;
    NetDesignSetupVars(gCurrentPatternSet.get());
    NetDesignUnitCounts();
    if (!NetCreateMlp()) return kFailedTrialError;
    if (!NetMatchesPatterns()) {
        TrnDiscardNetwork();
        return kFailedTrialError;
    }
    const double penalty = AndUnitPenalty(gCurrentNetwork.get());
    NetRandomiseDefaults(gCurrentNetwork.get());
    double kept = 0.0;
    for (int r = 0; r < gAndMlpRestarts; ++r) {
        TrialProgress();
        if (r > 0) TrnEndAlgorithm(gCurrentNetwork.get());
        gEpochCount = 0;
        gTrainRmsError = gVerifyRmsError = 0.0;
        gTrainingError = gVerificationError = 0.0;
        NetRandomiseDot(*gCurrentNetwork, 0);
        // Each run lasts up to "epochs" epochs; the driver clears the flag
        // when the user stops.
        gAndBudgetStop = 1;
        gStopErrorWindow = 0;
        OnBackpropTrain(nullptr);
        gStopErrorWindow = 25;
        OnConjugateTrain(nullptr);
        // A cleared flag means the user stopped. Raising stopped as well ends the whole candidate,
        // and the break leaves this unfinished restart out of the comparison.
        if (gAndBudgetStop == 0) {
            gAndMinimiser.stopped = 1;
            break;
        }
        const int verify = gCrossVerification && gCurrentPatternSet->verification > 0;
        const double e = verify ? gStopBestVerifyError : gStopBestTrainError;
        // kept starts at 0, which an error could hardly beat, so the first restart sets it
        // unconditionally. Errors 0.31, 0.27, 0.29 leave 0.27.
        if (r == 0 || e < kept) kept = e;
        // The restart's best network, with its own errors, may be the run's best.
        TrnBestRestore();
        RunAllStatistics();
        ConsiderBest();
    }
    TrnDiscardNetwork();
    return kept + penalty;
}

// ---- objectives -------------------------------------------------------------

double AndRbfErrorByNeighbours(int k) { return AndRbfTrialError(gAndSearch.units, k); }

// A search within a search: for each unit count it looks for the best neighbour count, starting
// from n / u + 1, for example 90 / 30 + 1 = 4. The outer search sees the lowest error found
// inside. u must not be 0.
double AndRbfErrorByUnits(int u)
{
    const int n = TrainingCases();
    gAndSearch.units = u;
    gAndSearch.neighbours = n / u + 1;
    double g = AndRbfTrialError(u, gAndSearch.neighbours);
    // Both searches call through the one objective field, so it is switched for the inner search
    // and set back before returning to the outer one.
    gAndMinimiser.objective = AndRbfErrorByNeighbours;
    AndIntMinimise(gAndSearch.neighbours, n, g, &gAndSearch.neighbours, &g);
    gAndMinimiser.objective = AndRbfErrorByUnits;
    return g;
}

double AndPnnObjective(int i) { return AndPnnTrialError(i); }
double AndGrnnErrorBySmoothing(int i) { return AndGrnnTrialError(i, gAndSearch.units); }

double AndMlp3Objective(int h)
{
    DesignSetLayers(3, kDesignMlp, {h});
    return AndMlpTrialError();
}

double AndMlp4Objective(int h)
{
    DesignSetLayers(4, kDesignMlp, {h, h});
    return AndMlpTrialError();
}

double AndMlp4ObjectiveFirst(int h)
{
    DesignSetLayers(4, kDesignMlp, {gAndSearch.units, h});
    return AndMlpTrialError();
}

double AndMlp4ObjectiveBoth(int h1, int h2)
{
    DesignSetLayers(4, kDesignMlp, {h1, h2});
    return AndMlpTrialError();
}

// ---- candidates -------------------------------------------------------------

void AndTryLinear()
{
    // There is no size to search here, so this kind takes one trial and no share of the progress.
    Announce(39);
    if (BuildOnePass(2, kDesignLinear, {}, NetCreateLinear)) TrnPseudoInverse(nullptr);
    RunAllStatistics();
    ConsiderBest();
}

void AndTryKernelNet()
{
    if (PatternOutputIsSingleNominal()) AndTryPnn();
    else AndTryGrnn();
}

namespace {

// The smoothing index of a kernel candidate: a search from 1.00, then the
// random phase.
void TryKernel(int announcement, AndObjectiveFn objective)
{
    Announce(announcement);
    gAndTrialCounter = 0;
    gAndSearch.smoothingIndex = 100;
    // One pattern unit for each training case. Only the smoothing varies: from index 100, that is
    // 1.00, up to 3000, that is 30.00.
    gAndSearch.units = TrainingCases();
    double f = objective(100);
    if (!PumpAfterTrial()) return;
    gAndMinimiser.objective = objective;
    AndIntMinimise(100, 3000, f, &gAndSearch.smoothingIndex, &f);
    if (gAndMinimiser.stopped) return;
    gAndMinimiser.objectiveOne = objective;
    AndIntMinimiseRandomNarrow(gAndSearch.smoothingIndex, 3000);
}

}  // namespace

void AndTryPnn() { TryKernel(208, AndPnnObjective); }
void AndTryGrnn() { TryKernel(209, AndGrnnErrorBySmoothing); }

void AndTryRbf()
{
    Announce(40);
    gAndTrialCounter = 0;
    const int n = TrainingCases();
    // 100 cases start with 30 units and 100 / 30 + 1 = 4 neighbours. Up to 10 cases their number
    // is used, since the formula can exceed it: 4 cases would give 6 units.
    gAndSearch.units = n <= 10 ? n : static_cast<int>(3.0 * std::sqrt(static_cast<double>(n)));
    gAndSearch.neighbours = n / gAndSearch.units + 1;
    double f = AndRbfTrialError(gAndSearch.units, gAndSearch.neighbours);
    if (!PumpAfterTrial()) return;
    gAndMinimiser.objective = AndRbfErrorByNeighbours;
    // Three phases: neighbours at the starting units, then units with a neighbour search inside
    // each trial, then random pairs of both. f passes from the first phase to the second as the
    // error at its starting point.
    AndIntMinimise(gAndSearch.neighbours, n, f, &gAndSearch.neighbours, &f);
    if (gAndMinimiser.stopped) return;
    gAndMinimiser.objective = AndRbfErrorByUnits;
    AndIntMinimise(gAndSearch.units, n, f, &gAndSearch.units, &f);
    if (gAndMinimiser.stopped) return;
    gAndMinimiser.objectivePair = AndRbfTrialError;
    AndIntMinimiseRandomWide(gAndSearch.units, gAndSearch.neighbours, n, n);
}

namespace {

int StartingHidden()
{
    const PatternSet& set = *gCurrentPatternSet;
    return (set.inputs + set.outputs) / 2;
}

}  // namespace

void AndTryMlp3()
{
    Announce(41);
    gAndTrialCounter = 0;
    gEpochs = 100;
    const PatternSet& set = *gCurrentPatternSet;
    gAndSearch.units = StartingHidden();
    // 150 training cases, 4 inputs and 1 output give 150 / 5 + 2 = 32. With few cases the start
    // can lie above the limit: 10 cases, 20 inputs and 1 output give 2 against a start of 10, and
    // the limit becomes 12.
    int upper = set.training / (set.inputs + set.outputs) + 2;
    if (gAndSearch.units > upper) upper = gAndSearch.units + 2;
    gAndMinimiser.objective = AndMlp3Objective;
    double f = 0.0;
    if (AndIntMinimiseFrom(upper, &gAndSearch.units, &f) != 1) return;
    gAndMinimiser.objectiveOne = AndMlp3Objective;
    AndIntMinimiseRandomNarrow(gAndSearch.units, upper);
}

void AndTryMlp4()
{
    Announce(42);
    gAndTrialCounter = 0;
    gEpochs = 100;
    gAndSearch.units = StartingHidden();
    int upper = static_cast<int>(std::sqrt(static_cast<double>(TrainingCases())) + 2.0);
    if (gAndSearch.units > upper) upper += 2;
    double f = 0.0;
    // First both hidden layers share one size. Then the first layer is held there while the second
    // is searched from that same size, and last random pairs let both vary. A search that does not
    // return 1 ends the candidate.
    gAndMinimiser.objective = AndMlp4Objective;
    if (AndIntMinimiseFrom(upper, &gAndSearch.units, &f) != 1) return;
    gAndSearch.units2 = gAndSearch.units;
    gAndMinimiser.objective = AndMlp4ObjectiveFirst;
    if (AndIntMinimiseFrom(upper, &gAndSearch.units2, &f) != 1) return;
    gAndMinimiser.objectivePair = AndMlp4ObjectiveBoth;
    AndIntMinimiseRandomWide(gAndSearch.units, gAndSearch.units2, upper, upper);
}

// ---- the command ---------------------------------------------------------------

int AndRun(KaParameter*)
{
    int refusal = 0;
    if (!gCurrentPatternSet) refusal = 2;
    else if (gCurrentPatternSet->inputs == 0 || gCurrentPatternSet->outputs == 0) refusal = 193;
    else if (gCurrentPatternSet->training == 0) refusal = 198;
    else if (!(gAndSearch.useLinear || gAndSearch.useKernel || gAndSearch.useRbf || gAndSearch.useMlp3 ||
               gAndSearch.useMlp4))
        refusal = 38;
    if (refusal) {
        ShowErrorMsg(refusal);
        return 0;
    }
    gAndTrialCounter = 0;
    TrnDiscardNetwork();
    gBestRemember = 1;
    const SavedStops stops = SaveStops();
    TrnDiscardNetwork();
    TrnBestDiscard();
    gAndSearch.bestNetwork.reset();
    gAndSearch.bestScore = 0.0;

    IgnoreLeadCases();
    if (gCurrentPatternSet->training == 0) {
        // The lead took every training case: nothing is left to train on.
        RestoreStops(stops);
        ShowErrorMsg(198);
        return 0;
    }

    gBestTrainError = gBestVerifyError = 0.0;
    // The flags are added as numbers, so each must be 0 or 1. Four kinds get 25 percent each; with
    // the linear kind alone the share is 0 and nothing is divided.
    const int kinds = gAndSearch.useKernel + gAndSearch.useRbf + gAndSearch.useMlp3 + gAndSearch.useMlp4;
    gAndSearch.progressShare = kinds > 0 ? 100.0 / kinds : 0.0;
    gAndSearch.progressBase = 0.0;
    NetDesignAllocLayerTables();
    ProgressStart(0);
    gInteractive = 0;
    CanvasRedraw(KagFindParameter("net_display"));
    RefreshNetworkControls();
    ResetRunResults();
    gSuppressRedraw = 1;

    if (gAndSearch.useLinear) {
        gAndMinimiser.stopped = 0;
        AndTryLinear();
    }
    // A stop during the linear trial passes over the other kinds; the closing steps below still
    // run.
    if (!PumpTrainingMessages()) {
        void (*const candidates[])() = {AndTryKernelNet, AndTryRbf, AndTryMlp3};
        const int flags[] = {gAndSearch.useKernel, gAndSearch.useRbf, gAndSearch.useMlp3};
        bool userStop = false;
        for (int i = 0; i < 3 && !userStop; ++i) {
            if (!flags[i]) continue;
            // Both flags are cleared before each kind, or a stop left by the last one would end
            // the next.
            gAndMinimiser.stopped = 0;
            gAndBudgetStop = 0;
            candidates[i]();
            // stopped at 1 with the budget flag at 0 is the user's stop and ends the run.
            // Otherwise the kind is done and its share goes into the base for the next.
            if (gAndMinimiser.stopped == 1 && gAndBudgetStop == 0) userStop = true;
            else gAndSearch.progressBase += gAndSearch.progressShare;
        }
        if (!userStop && gAndSearch.useMlp4) {
            gAndMinimiser.stopped = 0;
            gAndBudgetStop = 0;
            AndTryMlp4();
        }
    }

    gSuppressRedraw = 0;
    // The design keeps what the last trial set; the dialog's type list shows
    // that type, or Create would build another than the one it shows.
    gNewnetTypeChoice.value = gNewnetType;
    TrnDiscardNetwork();
    if (gAndSearch.bestNetwork) {
        // The best trial network is the run's result.
        gCurrentNetwork = std::move(gAndSearch.bestNetwork);
        // The error globals still belong to the last trial, so they are measured again for the
        // network now current.
        RunAllStatistics();
    } else {
        OnBestRestore(nullptr);
    }
    // The trials' runs are not the result's own history.
    TrnHistoryClear();
    RestoreStops(stops);
    // Messages go back on before the closing message, which would otherwise stay silent.
    gInteractive = 1;
    ProgressEnd();
    ShowInfoMsg(14);

    gNetbankFileName.clear();
    RefreshNetworkControls();
    RefreshRunMatrices();
    ShowResultWindows();
    return 1;
}
