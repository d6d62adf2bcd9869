#include "design/kry_candidates.h"

#include <algorithm>
#include <memory>

#include "analysis/analysis_services.h"
#include "analysis/sensitivity.h"
#include "design/design_model_setup.h"
#include "design/kry_settings.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/kernel_networks.h"
#include "engine/network/lag_bounds.h"
#include "engine/network/net_construction.h"
#include "engine/network/net_design.h"
#include "engine/network/net_editing.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/network_copy.h"
#include "engine/network/weight_init.h"
#include "engine/training/backprop.h"
#include "engine/training/pseudo_inverse.h"
#include "engine/training/radial_centres.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

void KryRestoreFlags(const KrySelection& inputs, PatternSet& set)
{
    set.inputs = set.outputs = 0;
    for (int v = 0; v < set.variables; ++v) {
        set.inputFlags[v] = v < static_cast<int>(inputs.size()) && inputs[v] ? 1 : 0;
        set.outputFlags[v] = v < static_cast<int>(gKryOutputFlags.size()) && gKryOutputFlags[v] ? 1 : 0;
        set.inputs += set.inputFlags[v];
        set.outputs += set.outputFlags[v];
    }
    gPatternNoInputs = set.inputs;
    gPatternNoOutputs = set.outputs;
}

double KrySelectionError()
{
    if (!gCurrentNetwork || !NetMatchesPatterns()) return kKryFailedError;
    return gCurrentPatternSet && gCurrentPatternSet->verification > 0 ? gVerificationError : gTrainingError;
}

namespace {

int TrainingCases() { return gCurrentPatternSet ? gCurrentPatternSet->training : 0; }

// The lead of a time series may take every training case: nothing can be
// trained or measured, so the trial has no network and the search ends.
bool NoCaseAfterLead()
{
    if (TrainingCases() > 0) return false;
    NetFree(gCurrentNetwork);
    ShowErrorMsg(198);
    gStopFlag = 1;
    return true;
}

// Steps 0 means no time window.
void SetSteps(int steps)
{
    gNewnetSteps = steps >= 1 ? std::min(steps, MostSteps(1)) : 1;
    gNewnetLookahead = steps >= 1 ? 1 : 0;
}

void SetUpVariables(const KrySelection& inputs)
{
    KryRestoreFlags(inputs, *gCurrentPatternSet);
    NetDesignSetupVars(gCurrentPatternSet.get());
    NetDesignUnitCounts();
}

// Everything up to the new network of a one-pass kind: the old network gone,
// the design set, the network built and the time-series lead ignored. 0 when
// the network could not be built.
int Prepare(const KrySelection& inputs, int steps, int layers, int type, std::initializer_list<int> middle,
            int (*create)(), void (*afterUnits)() = nullptr)
{
    TrnDiscardNetwork();
    DesignSetLayers(layers, type, middle);
    SetSteps(steps);
    SetUpVariables(inputs);
    // A design is taken only from a set with inputs: without one the last
    // candidate's design would still stand and be built and scored again.
    if (gCurrentPatternSet->inputs <= 0) return 0;
    if (afterUnits) afterUnits();
    TrnHistoryClear();
    if (!create()) return 0;
    PatIgnoreTimeSeriesLead();
    return NoCaseAfterLead() ? 0 : 1;
}

void RaiseSubStage() { ++gProgressSubStage; }

int Stopped() { return gStopFlag != 0; }

void ClearRunErrors()
{
    gEpochCount = 0;
    gTrainRmsError = gVerifyRmsError = 0.0;
    gTrainingError = gVerificationError = 0.0;
}

// The current network's algorithm and best copy are dropped; it keeps its weights.
void RestartOnSameNetwork()
{
    gEpochCount = 0;
    TrnEndAlgorithm(gCurrentNetwork.get());
    TrnBestDiscard();
    ClearRunErrors();
}

void Train(int (*trainer)(KaParameter*), int window, int epochs)
{
    gStopErrorWindow = window;
    gEpochs = epochs;
    trainer(nullptr);
}

// After inputs were pruned the pattern set follows the network, and the
// network's own errors are measured again.
void MeasureAfterPruning()
{
    BindPatternsToNet();
    RunAllStatistics();
}

}  // namespace

double KryTrainLinearCandidate(const KrySelection& inputs, int steps)
{
    if (Prepare(inputs, steps, 2, kDesignLinear, {}, NetCreateLinear)) {
        TrnPseudoInverse(nullptr);
        RunAllStatistics();  // the pseudo-inverse leaves the errors to the caller
        KryKeepNetwork();
    }
    return KrySelectionError();
}

double KryTrainPnnCandidate(const KrySelection& inputs, int steps, double smoothing)
{
    const int patterns = TrainingCases();
    if (Prepare(inputs, steps, 3, kDesignProbabilistic, {patterns}, NetCreateProbabilistic)) {
        TrainProbabilisticNetwork(smoothing);
        KryKeepNetwork();
    }
    return KrySelectionError();
}

double KryTrainGrnnCandidate(const KrySelection& inputs, int steps, double smoothing)
{
    const int patterns = TrainingCases();
    if (Prepare(inputs, steps, 4, kDesignRegression, {patterns}, NetCreateRegression, DesignSetSummationUnits)) {
        TrainRegressionNetwork(smoothing);
        KryKeepNetwork();
    }
    return KrySelectionError();
}

double KryTrainRbfCandidate(const KrySelection& inputs, int steps, int neighbours, int units, double threshold)
{
    if (!Prepare(inputs, steps, 3, kDesignRbf, {units}, NetCreateRbf)) return KrySelectionError();
    OnKmeansCenter(nullptr);
    if (Stopped()) return kKryStoppedError;
    gKnearestNeighbours = neighbours;
    OnKnearestDeviation(nullptr);
    if (Stopped()) return kKryStoppedError;
    RaiseSubStage();
    TrnPseudoInverse(nullptr);
    if (Stopped()) return kKryStoppedError;
    RunAllStatistics();
    if (gKryFeatureSelect && threshold > 0.0) {
        RaiseSubStage();
        if (gCurrentNetwork && gCurrentNetwork->io.inputs > 1 && ComputeSensitivity() && PruneBySensitivity(threshold))
            MeasureAfterPruning();
    }
    KryKeepNetwork();
    return KrySelectionError();
}

double KryTrainMlpCandidate(const KrySelection& inputs, int hidden1, int hidden2, int steps, double decay)
{
    double best1 = 1e20;
    std::unique_ptr<Network> firstRun;
    if (hidden2 == 0) DesignSetLayers(3, kDesignMlp, {hidden1});
    else DesignSetLayers(4, kDesignMlp, {hidden1, hidden2});
    SetSteps(steps);
    gWeigendLambda = decay;
    SetUpVariables(inputs);

    gEpochCount = 0;
    TrnDiscardNetwork();
    TrnBestDiscard();
    RefreshNetworkControls();
    TrnHistoryClear();
    if (!NetCreateMlp()) return KrySelectionError();
    PatIgnoreTimeSeriesLead();
    if (NoCaseAfterLead()) return KrySelectionError();
    NetRandomiseDefaults(gCurrentNetwork.get());
    ClearRunErrors();
    NetRandomiseDot(*gCurrentNetwork, 0);

    // A short run with weight decay, then the structure is trimmed and
    // trained long without it.
    Train(OnBackpropTrain, 0, 50);
    if (!Stopped()) {
        RaiseSubStage();
        Train(OnConjugateTrain, 0, 50);
    }
    if (!Stopped()) {
        if (gKryNetsize) NetPruneHiddenUnits(0.3);
        if (gKryFeatureSelect) {
            NetPruneInputs(0.3);
            BindPatternsToNet();
            RaiseSubStage();
            if (gCurrentNetwork->io.inputs > 1 && ComputeSensitivity() && PruneBySensitivity(decay + 1.0))
                BindPatternsToNet();
            RestartOnSameNetwork();
        }
        gWeigendLambda = 0.0;
        RaiseSubStage();
        Train(OnConjugateTrain, 40, 3000);
        TrnBestRestore();
        RunAllStatistics();
        best1 = KrySelectionError();
        firstRun = NetDuplicate(gCurrentNetwork.get());
        if (!Stopped()) {
            KryKeepNetwork();
            // The same trimmed structure from new weights: the network the
            // first run ended with stays in the temporary set.
            RestartOnSameNetwork();
            RefreshNetworkControls();
            TrnHistoryClear();
            NetRandomiseDot(*gCurrentNetwork, 0);
            RaiseSubStage();
            Train(OnBackpropTrain, 0, 50);
            if (!Stopped()) {
                RaiseSubStage();
                Train(OnConjugateTrain, 40, 3050);
            }
        }
    }
    TrnBestRestore();
    RunAllStatistics();
    KryKeepNetwork();
    if (firstRun && KrySelectionError() > best1) {
        // The first run scored better: its network is the one the score
        // belongs to, so it becomes current again.
        TrnEndAlgorithm(gCurrentNetwork.get());
        TrnBestDiscard();
        gCurrentNetwork = std::move(firstRun);
        RunAllStatistics();
    }
    return KrySelectionError();
}
