/*
 * Measures how much each input matters by running the network over the training and verification
 * cases with that input missing, and removes inputs that matter little. ComputeSensitivity makes a
 * baseline pass and then a pass per input, and fills arrays indexed by the network's input
 * position. PruneBySensitivity reads the ratios and erases entries together with the inputs, so
 * positions stay aligned. Empty arrays mean that there is no result, and the prune command then
 * computes one first. Pruning by gWeigendFanout is separate: it goes straight to the network's
 * editing functions and uses none of these arrays.
 */
#include "analysis/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numeric>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/change_marks.h"
#include "analysis/analysis_views.h"
#include "analysis/matrix_sizing.h"
#include "documents/network_commands.h"
#include "engine/cases/case_run_blocks.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/figure_marks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_editing.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/training/training_stop.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"
#include "views/matrix_model.h"

// A baseline stays 0.0 when its subset has no cases; PruneBySensitivity reads a verification
// baseline of 0.0 in that sense.
double gSensitivityTbase = 0.0, gSensitivityVbase = 0.0;
std::vector<double> gSensTrainError, gSensTrainRatio, gSensVerifyError, gSensVerifyRatio;
std::vector<int> gSensTrainRank, gSensVerifyRank;
double gSensitivityThreshold = 1.05;
double gWeigendFanout = 0.05;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gSensitivityTbase, gSensitivityThreshold,
                                      gSensitivityVbase, gWeigendFanout);

namespace {

constexpr int kMsgOneInput = 328;

// One pass over the cases from the warm-up window on: the sums of the case
// errors of the training (0) and verification (1) cases. `done` counts the
// cases evaluated in every pass so far, for the progress display.
struct PassProgress {
    long long done = 0;
    // Starts at 1 because the percentage divides by it.
    long long total = 1;
};

// Runs the measured cases in blocks and adds each error to the sum picked by the case's own subset
// code, so it relies on those codes being 0 and 1 and on `measured` letting no other through.
// Returns 0 when a case fails, and the sums are then incomplete.
int CasePass(Network& net, const PatternSet& set, std::vector<double>& out, double sums[2], PassProgress& progress)
{
    sums[0] = sums[1] = 0.0;
    long long inThisPass = 0;
    const auto measured = [&](int c) {
        const int subset = set.subsetCodes[c];
        return subset == kSubsetTraining || subset == kSubsetVerification;
    };
    const auto add = [&](const CaseBlock& block, int b, int c, const double* caseVector) {
        double e = 0.0;
        if (!NetFinishBlockCaseError(net, block, b, caseVector, out.data(), &e)) return false;
        sums[set.subsetCodes[c]] += e;
        // The percentage covers all passes together. With 3 inputs and 100 cases the total is 400,
        // so case 50 of the second pass shows (100 + 50) * 100 / 400 = 37.
        if (inThisPass > 0 && inThisPass % 50 == 0)
            ProgressUpdate(static_cast<int>((progress.done + inThisPass) * 100 / progress.total));
        ++inThisPass;
        return true;
    };
    if (!RunCaseBlocks(
            net, set, net.io.Lead(), true, measured, [](int) {}, add))
        return 0;
    progress.done += inThisPass;
    return 1;
}

// Sorts input positions, then inverts that order into ranks: errors 0.2, 0.5, 0.3 sort to
// positions 1, 2, 0 and give ranks 3, 1, 2. The comparison functions read the global error arrays,
// not `errors`, so the two arguments must belong together. `ranks` must already have its full
// size; equal errors get different ranks in no fixed order.
void Rank(const std::vector<double>& errors, std::vector<int>& ranks, int (*compare)(const int*, const int*))
{
    std::vector<int> order(errors.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(&a, &b) < 0; });
    for (std::size_t i = 0; i < order.size(); ++i) ranks[order[i]] = static_cast<int>(i) + 1;
}

// For a baseline near zero the same small amount is added to both sides, which avoids dividing by
// zero: 0.0 over 0.0 gives 1.0, no change, and 3e-10 over 0.0 gives 4.
double Ratio(double error, double base) { return base >= 1e-10 ? error / base : (error + 1e-10) / (base + 1e-10); }

int Descending(const std::vector<double>& errors, int a, int b)
{
    return errors[a] > errors[b] ? -1 : errors[a] < errors[b] ? 1 : 0;
}

int UnitCount(const Network& net)
{
    int units = 0;
    for (const Layer& layer : net.layers) units += layer.units;
    return units;
}

void ShowSensitivityMatrix()
{
    const PatternSet* set = gCurrentPatternSet.get();
    // SensitivityMatrixCell tells from the count of 6 that both subsets are present, so the two
    // must change together.
    const int rows = set && set->training > 0 && set->verification > 0 ? 6 : 3;
    SetMatrixSize(gSensitivityMatrix, "sensitivity_matrix", static_cast<int>(gSensTrainError.size()), rows, true);
}

}  // namespace

int AllocSensitivity()
{
    FreeSensitivity();
    if (!gCurrentNetwork) return 0;
    const std::size_t m = static_cast<std::size_t>(gCurrentNetwork->io.inputs);
    try {
        for (auto* a : {&gSensTrainError, &gSensTrainRatio, &gSensVerifyError, &gSensVerifyRatio}) a->assign(m, 0.0);
        gSensTrainRank.assign(m, 0);
        gSensVerifyRank.assign(m, 0);
    } catch (const std::bad_alloc&) {
        // Some arrays may already be filled; emptying them all keeps "empty" a reliable sign of no
        // result.
        FreeSensitivity();
        return 0;
    }
    return 1;
}

void FreeSensitivity()
{
    for (auto* a : {&gSensTrainError, &gSensTrainRatio, &gSensVerifyError, &gSensVerifyRatio}) a->clear();
    gSensTrainRank.clear();
    gSensVerifyRank.clear();
}

int SensitivityCompareTrain(const int* a, const int* b) { return Descending(gSensTrainError, *a, *b); }
int SensitivityCompareVerify(const int* a, const int* b) { return Descending(gSensVerifyError, *a, *b); }

void RefreshSensitivityMatrix()
{
    // The matrix shrinks before the arrays are emptied because its cells are pointers into them.
    SetMatrixSize(gSensitivityMatrix, "sensitivity_matrix", 0, 0, true);
    FreeSensitivity();
    ForgetFigure(gSensitivityTbase);
    ForgetFigure(gSensitivityVbase);
}

int ComputeSensitivity()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) return 0;
    Network& net = *gCurrentNetwork;
    PatternSet& set = *gCurrentPatternSet;
    const int nt = set.training, nv = set.verification;
    if (nt == 0 && nv == 0) return 0;
    if (!AllocSensitivity()) return 0;
    const int m = net.io.inputs;
    std::vector<double> out, saved;
    try {
        out.resize(static_cast<std::size_t>(std::max(net.io.outputs, 1)));
        saved.resize(static_cast<std::size_t>(set.cases));
    } catch (const std::bad_alloc&) {
        FreeSensitivity();
        ShowErrorMsg(20);
        return 0;
    }
    // Turns a sum of case errors into the root of their mean and then into the form errors are
    // displayed in; an empty subset gives 0.0 instead of a division by zero.
    auto shown = [&](double sum, int n) { return n > 0 ? TrnErrorRatio(std::sqrt(sum / n), &net) : 0.0; };
    PassProgress progress;
    // The baseline pass counts as one more input: 4 inputs and 200 cases make 1000 case runs.
    progress.total = std::max<long long>(1, static_cast<long long>(m + 1) * (nt + nv));
    double sums[2];
    if (!CasePass(net, set, out, sums, progress)) {
        FreeSensitivity();
        return 0;
    }
    gSensitivityTbase = shown(sums[0], nt);
    gSensitivityVbase = shown(sums[1], nv);
    FigureMeasured(gSensitivityTbase);
    FigureMeasured(gSensitivityVbase);
    int k = 0;
    // v walks the variables of the set and k the inputs of the network, so k moves only on flagged
    // variables. Flags 1, 0, 1 put variable 0 at position 0 and variable 2 at position 1.
    for (int v = 0; v < set.variables && k < m; ++v) {
        if (!set.inputFlags[v]) continue;
        // The input is missing in every case for one pass, then restored
        // whatever the pass gave.
        for (int c = 0; c < set.cases; ++c) saved[c] = set.rows[c][v], set.rows[c][v] = kMissingValue;
        const int ok = CasePass(net, set, out, sums, progress);
        for (int c = 0; c < set.cases; ++c) set.rows[c][v] = saved[c];
        if (!ok) {
            FreeSensitivity();
            return 0;
        }
        gSensTrainError[k] = shown(sums[0], nt);
        gSensVerifyError[k] = shown(sums[1], nv);
        ++k;
    }
    // A subset without cases is not ranked and its ranks stay 0.
    if (nt > 0) Rank(gSensTrainError, gSensTrainRank, SensitivityCompareTrain);
    if (nv > 0) Rank(gSensVerifyError, gSensVerifyRank, SensitivityCompareVerify);
    for (int i = 0; i < m; ++i) {
        // Without training cases, error and baseline are both 0.0 and each ratio becomes 1.0.
        // Under a threshold above 1 the training side then never holds an input back, and the
        // verification ratio decides.
        gSensTrainRatio[i] = Ratio(gSensTrainError[i], gSensitivityTbase);
        if (nv > 0) gSensVerifyRatio[i] = Ratio(gSensVerifyError[i], gSensitivityVbase);
    }
    return 1;
}

int PruneBySensitivity(double threshold)
{
    if (!gCurrentNetwork || gSensTrainRatio.empty()) return 0;
    const int start = gCurrentNetwork->io.inputs;
    // Going down keeps the positions still to be visited valid after an erase. The live input
    // count is tested each time, so the last input stays even if its ratio is small. Ratios 1.2,
    // 1.01, 1.03 with threshold 1.05 lose position 2, then 1, and keep 0.
    for (int k = start - 1; k >= 0 && gCurrentNetwork->io.inputs > 1; --k) {
        if (k >= static_cast<int>(gSensTrainRatio.size())) continue;
        // An input must be unimportant in both subsets to go; the verification ratio is left out
        // when that baseline is 0.0.
        const bool small =
            gSensTrainRatio[k] < threshold && (gSensitivityVbase == 0.0 || gSensVerifyRatio[k] < threshold);
        if (!small) continue;
        // The arrays are cut only after the network has given up the input, so a refusal leaves
        // both in step.
        if (!NetInsertInputs(k, -1)) break;
        for (auto* a : {&gSensTrainError, &gSensTrainRatio, &gSensVerifyError, &gSensVerifyRatio})
            a->erase(a->begin() + k);
        // The remaining ranks are not renumbered; they still tell the order among all the inputs
        // that were measured.
        gSensTrainRank.erase(gSensTrainRank.begin() + k);
        gSensVerifyRank.erase(gSensVerifyRank.begin() + k);
    }
    return gCurrentNetwork->io.inputs < start ? 1 : 0;
}

int UpdateSensitivity(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!NetMatchesPatterns()) return ShowErrorMsg(6), 0;
    if (gCurrentNetwork->io.inputs == 1) return ShowErrorMsg(kMsgOneInput), 0;
    ProgressStart(0);
    const int ok = ComputeSensitivity();
    ProgressEnd();
    if (ok) ShowSensitivityMatrix();
    else RefreshSensitivityMatrix();
    return 0;
}

int OnSensitivityPrune(KaParameter* row)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (gSensTrainError.empty()) UpdateSensitivity(row);
    // UpdateSensitivity returns 0 in every case, so the arrays themselves show whether it had a
    // result.
    if (gSensTrainError.empty()) return 0;
    if (!PruneBySensitivity(gSensitivityThreshold)) return 0;
    ShowSensitivityMatrix();
    BindPatternsToNet();
    RefreshNetworkControls();
    ResetAfterNetworkLoad();
    MarkNetworkChanged();
    return 0;
}

int OnSensitivityThreshold(KaParameter*)
{
    // A ratio of 1.0 means that losing the input changed nothing, so with this fallback only
    // inputs whose loss lowers the error are pruned.
    if (gSensitivityThreshold <= 0.0) gSensitivityThreshold = 1.0;
    return 0;
}

int OnWeigendFanout(KaParameter*)
{
    if (gWeigendFanout < 0.0) gWeigendFanout = 0.0;
    return 0;
}

int OnWeigendPruneHidden(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    const int before = UnitCount(*gCurrentNetwork);
    NetPruneHiddenUnits(gWeigendFanout);
    // Fewer units: the results of the network as it was no longer hold, and
    // the pruned network must not be given up without a question.
    if (gCurrentNetwork && UnitCount(*gCurrentNetwork) != before) MarkNetworkChanged();
    RefreshNetworkControls();
    CanvasRedraw(KagFindParameter("net_display"));
    return 0;
}

int OnWeigendPruneInput(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    // The input count is the test for a change: the patterns are bound again in any case, but the
    // network is marked changed only when an input went.
    const int before = gCurrentNetwork->io.inputs;
    NetPruneInputs(gWeigendFanout);
    BindPatternsToNet();
    RefreshNetworkControls();
    ResetAfterNetworkLoad();
    if (gCurrentNetwork && gCurrentNetwork->io.inputs != before) MarkNetworkChanged();
    return 0;
}
