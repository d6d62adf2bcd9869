/*
 * Trains probabilistic and regression networks without iterating, by writing their weights
 * straight from the training cases. Each handler first runs its check, which shows a message and
 * stops the build before any weight is touched. It then builds the case cache, sets the spread
 * factors of layer 1 and fills the weights from layer 1 into layer 2. FinishKernelBuild resets the
 * state that depended on the old weights, and the cache is freed last. The probabilistic handler
 * also writes the centres, while the regression handler uses those already in the pattern layer.
 */
#include "engine/network/kernel_networks.h"

#include <new>
#include <vector>

#include "engine/cases/case_batches.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/run_results.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/nearest_centre.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"

namespace {

// A smoothing of 0 would make every spread factor infinite.
constexpr int kSmoothingMessage = 30;

int Refuse(int message)
{
    ShowErrorMsg(message);
    return 0;
}

// The class number of a case's class value; 0 for a missing value.
int ClassNumber(double raw) { return raw == kMissingValue ? 0 : static_cast<int>(raw); }

void SetSpreadFactors(Layer& pattern)
{
    pattern.thresholds.assign(pattern.units, KernelSpreadFactor(gProbabilisticSmoothing));
}

// Priors count only when there is exactly one per class and at least one is not zero; a list of
// zeros would otherwise wipe out every summation weight.
bool PriorsInUse(int classes)
{
    if (static_cast<int>(gClassPriors.size()) != classes) return false;
    for (double p : gClassPriors)
        if (p != 0.0) return true;
    return false;
}

// The common end of both builders: the shown errors and views follow the new
// weights, and a best copy of the old ones means nothing any more.
void FinishKernelBuild(Network& net)
{
    NotifyChanged(EngineChange::ResultsDue);
    NetZeroOutputs(net);
    gNetworkModified = 1;
    gEpochCount = 0;
    TrnBestDiscard();
    NotifyChanged(EngineChange::Weights);
}

// The order matters: the null tests come before anything is read through the pointers, and the
// layer count is tested before layers[2] is used.
int CheckProbabilistic(const Network* net, const PatternSet* set)
{
    if (!net) return Refuse(1);
    if (!set) return Refuse(2);
    if (set->training <= 0) return Refuse(198);
    if (!NetMatchesPatterns()) return Refuse(6);
    if (net->type != kNetProbabilistic) return Refuse(18);
    if (net->LayerCount() < 3) return Refuse(19);
    const int column = PatFlaggedColumn(set->outputFlags, 0);
    const IoRecord& io = net->io;
    // There must be one nominal output with as many classes as the network's record, since class
    // numbers 1 to classes select the rows of the summation weights.
    if (set->outputs != 1 || column < 0 || !set->IsNominal(column) || io.outputs < 1 ||
        set->NominalCount(column) != io.NominalCount(io.inputs))
        return Refuse(176);
    const int classes = set->NominalCount(column);
    if (classes != net->layers[2].units) return Refuse(23);
    if (net->LayerCount() == 4 && net->layers[2].units != net->layers[3].units) return Refuse(24);
    // Each pattern unit takes a training case of its own, so there must be at least as many cases
    // as units.
    if (net->layers[1].units > set->training) return Refuse(22);
    if (gProbabilisticSmoothing == 0.0) return Refuse(kSmoothingMessage);
    return 1;
}

int CheckRegression(const Network* net, const PatternSet* set)
{
    if (!net) return Refuse(1);
    if (!set) return Refuse(2);
    if (set->training <= 0) return Refuse(198);
    if (!NetMatchesPatterns()) return Refuse(6);
    if (net->type != kNetRegression) return Refuse(18);
    if (net->LayerCount() != 4) return Refuse(27);
    // The extra summation unit holds the case counts beside one sum per output.
    if (net->layers[2].units != net->layers[3].units + 1) return Refuse(28);
    if (gProbabilisticSmoothing == 0.0) return Refuse(kSmoothingMessage);
    return 1;
}

}  // namespace

// A smoothing of 0.5 gives 1 / (2 * 0.25) = 2; halving the smoothing makes the factor four times
// larger.
double KernelSpreadFactor(double smoothing) { return 1.0 / (2.0 * smoothing * smoothing); }

int OnProbabilisticTrain(KaParameter*)
{
    PatternSet* set = gCurrentPatternSet.get();
    if (!CheckProbabilistic(gCurrentNetwork.get(), set)) return 0;
    Network& net = *gCurrentNetwork;
    Layer& pattern = net.layers[1];
    Layer& summation = net.layers[2];
    const int h = pattern.units;
    const int classes = summation.units;
    const int column = PatFlaggedColumn(set->outputFlags, 0);
    std::vector<int> caseOfUnit;
    std::vector<int> perClass;
    // Reserving all h entries here means the push_back calls below never have to allocate outside
    // this try block.
    try {
        caseOfUnit.reserve(h);
        perClass.assign(classes, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    ShowScalingFactorsInputs(&net.io, set);
    if (!PatInputCacheBuild(&net.io, set)) return 0;
    if (h < set->training) ShowErrorMsg(25);

    // Takes the first h training cases in set order: with 10 training cases and 6 units, the last
    // 4 are left out.
    for (int c = 0; c < set->cases && static_cast<int>(caseOfUnit.size()) < h; ++c)
        if (set->subsetCodes[c] == kSubsetTraining) caseOfUnit.push_back(c);
    LayerConnection& centres = pattern.connections[0];
    const int d = centres.sourceUnits;
    for (int u = 0; u < h; ++u) {
        const double* row = gCaseRowAccessor(&net.io, set, caseOfUnit[u]);
        double* centre = centres.Row(u);
        for (int i = 0; i < d; ++i) centre[i] = row ? row[i] : 0.0;
        const int k = ClassNumber(set->Value(caseOfUnit[u], column));
        // A missing class value gives 0, which no class matches: the unit keeps its centre, but is
        // not counted and gets only zero weights.
        if (k >= 1 && k <= classes) ++perClass[k - 1];
    }
    SetSpreadFactors(pattern);

    const bool priors = PriorsInUse(classes);
    LayerConnection& weights = summation.connections[1];
    for (int k = 0; k < classes; ++k) {
        // The prior is shared among the units of its class: 0.6 over 3 units gives 0.2 each.
        // Without priors every tie is 1, so a class weighs as much as it has units. A class with
        // no units gets 0 rather than a division by zero.
        const double tie = priors ? (perClass[k] > 0 ? gClassPriors[k] / perClass[k] : 0.0) : 1.0;
        double* w = weights.Row(k);
        for (int u = 0; u < h; ++u) w[u] = ClassNumber(set->Value(caseOfUnit[u], column)) == k + 1 ? tie : 0.0;
    }

    ShowInfoMsg(26);
    ProgressStart(0);
    FinishKernelBuild(net);
    ProgressEnd();
    ProgressSweep();
    PatCacheFree();
    return 1;
}

int OnRegressionTrain(KaParameter*)
{
    ProgressStart(0);
    PatternSet* set = gCurrentPatternSet.get();
    if (!CheckRegression(gCurrentNetwork.get(), set)) return 0;
    Network& net = *gCurrentNetwork;
    ShowScalingFactors(&net.io, set);
    if (!PatCacheBuild(&net.io, set)) return 0;

    Layer& pattern = net.layers[1];
    const int m = net.layers[3].units;
    SetSpreadFactors(pattern);
    LayerConnection& sums = net.layers[2].connections[1];
    // The loop below only adds, so sums left from an earlier training must be cleared first.
    std::fill(sums.weights.begin(), sums.weights.end(), 0.0);
    const LayerConnection& centres = pattern.connections[0];
    const int d = centres.sourceUnits;
    // A cached row holds the inputs of all steps before the targets: with 3 input units and 2
    // steps, the targets start at index 6.
    const int targetsAt = net.io.inputUnits * net.io.steps;
    std::vector<NearestCentre> nearest(static_cast<std::size_t>(CaseBatchSize()));
    ForEachCaseBlock(&net.io, set, kSubsetTraining, [&](const int*, double* const* rows, int count, double*) {
        FindNearestCentres(centres, rows, count, d, nearest.data());
        for (int b = 0; b < count; ++b) {
            const int v = nearest[b].unit;
            if (v < 0) return false;
            // Row j collects target j and row m the count: cases with targets 2 and 4 at the same
            // unit leave 6 and 2, a mean of 3.
            for (int j = 0; j < m; ++j) sums.Row(j)[v] += rows[b][targetsAt + j];
            sums.Row(m)[v] += 1.0;
        }
        return true;
    });

    ShowInfoMsg(26);
    FinishKernelBuild(net);
    ProgressEnd();
    PatCacheFree();
    return 1;
}
