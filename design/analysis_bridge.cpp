// BRIDGE - see design/analysis_bridge.h.
#include "design/analysis_bridge.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "analysis/analysis_services.h"
#include "engine/case_pipeline.h"
#include "engine/net_editing.h"
#include "engine/network.h"
#include "engine/pattern_set.h"
#include "engine/report.h"
#include "engine/training_stop.h"
#include "files/pattern_count_fields.h"

// A baseline is 0.0 when its subset has no cases. PruneBySensitivity takes a zero verification
// baseline to mean that the training ratio alone decides.
double gSensitivityTbase = 0.0, gSensitivityVbase = 0.0;
std::vector<double> gSensTrainError, gSensTrainRatio, gSensVerifyError, gSensVerifyRatio;
std::vector<int> gSensTrainRank, gSensVerifyRank;

namespace {

// Index of the first variable from `from` on named exactly `name`, or -1.
int FindName(const PatternSet& set, const std::string& name, int from)
{
    if (name.empty()) return -1;
    for (int v = from; v < set.variables; ++v)
        if (set.names[v] == name) return v;
    return -1;
}

// Sums of the case errors over the training (0) and verification (1) cases.
int CasePass(Network& net, const PatternSet& set, std::vector<double>& row, std::vector<double>& out, double sums[2])
{
    // The subset code itself picks the sum to add to. Cases before Lead(), and cases whose lagged
    // row cannot be gathered, add nothing. A failed run returns 0 at once and leaves the sums half
    // filled.
    sums[0] = sums[1] = 0.0;
    for (int c = net.io.Lead(); c < set.cases; ++c) {
        const int subset = set.subsetCodes[c];
        if (subset != kSubsetTraining && subset != kSubsetVerification) continue;
        if (!CaseGatherLagged(set, c, row.data(), net.io)) continue;
        double e = 0.0;
        if (!NetRunCaseError(net, row.data(), out.data(), &e)) return 0;
        sums[subset] += e;
    }
    return 1;
}

// Sorts variable indices by falling error and writes each one's place into ranks, which must
// already be as long as errors. The sort is stable, so ties rank in variable order: errors 0.2,
// 0.5, 0.2 give ranks 2, 1, 3.
void Rank(const std::vector<double>& errors, std::vector<int>& ranks)
{
    std::vector<int> order(errors.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return errors[a] > errors[b]; });
    for (std::size_t i = 0; i < order.size(); ++i) ranks[order[i]] = static_cast<int>(i) + 1;
}

// The small term avoids a division by zero: error 0 over base 0 gives 1, meaning no change.
double Ratio(double error, double base) { return base >= 1e-10 ? error / base : (error + 1e-10) / (base + 1e-10); }

} // namespace

// The search only goes forward, so the names must stand in the set in the network's order, though
// other variables may lie between. For inputs a, b a set holding a, x, b binds columns 0 and 2;
// one holding b, a binds nothing.
void BindPatternsToNet()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) return;
    PatternSet& set = *gCurrentPatternSet;
    const IoRecord& io = gCurrentNetwork->io;
    std::vector<int> inputs, outputs;
    int from = 0;
    for (int v = 0; v < io.inputs; ++v) {
        const int at = FindName(set, io.names[v], from);
        if (at < 0) return;
        inputs.push_back(at);
        from = at + 1;
    }
    // Outputs are searched from the first variable again, so they may stand before the inputs. One
    // missing output drops them all, but the inputs are still bound.
    from = 0;
    for (int v = io.inputs; v < io.inputs + io.outputs; ++v) {
        const int at = FindName(set, io.names[v], from);
        if (at < 0) {
            outputs.clear();
            break;
        }
        outputs.push_back(at);
        from = at + 1;
    }
    // No flag changes before this point, so a missing input leaves the old binding whole.
    std::fill(set.inputFlags.begin(), set.inputFlags.end(), 0);
    std::fill(set.outputFlags.begin(), set.outputFlags.end(), 0);
    for (int v : inputs) set.inputFlags[v] = 1;
    for (int v : outputs) set.outputFlags[v] = 1;
    set.inputs = static_cast<int>(inputs.size());
    set.outputs = static_cast<int>(outputs.size());
    gPatternNoInputs = set.inputs;
    gPatternNoOutputs = set.outputs;
}

void FreeSensitivity()
{
    for (auto* a : {&gSensTrainError, &gSensTrainRatio, &gSensVerifyError, &gSensVerifyRatio}) a->clear();
    gSensTrainRank.clear();
    gSensVerifyRank.clear();
}

// Runs the cases once for the baseline, then once per input with that input's column overwritten
// by missing values. The k-th flagged variable of the set is taken as the network's k-th input, so
// the two must be bound first.
int ComputeSensitivity()
{
    if (!gCurrentNetwork || !gCurrentPatternSet) return 0;
    Network& net = *gCurrentNetwork;
    PatternSet& set = *gCurrentPatternSet;
    const int nt = set.training, nv = set.verification;
    if (nt == 0 && nv == 0) return 0;
    FreeSensitivity();
    const int m = net.io.inputs;
    std::vector<double> row, out, saved;
    try {
        for (auto* a : {&gSensTrainError, &gSensTrainRatio, &gSensVerifyError, &gSensVerifyRatio}) a->assign(m, 0.0);
        gSensTrainRank.assign(m, 0);
        gSensVerifyRank.assign(m, 0);
        row.resize(static_cast<std::size_t>(net.io.steps) * net.io.inputs + net.io.outputs + 1);
        out.resize(static_cast<std::size_t>(std::max(net.io.outputs, 1)));
        saved.resize(static_cast<std::size_t>(set.cases));
    } catch (const std::bad_alloc&) {
        FreeSensitivity();
        ShowErrorMsg(20);
        return 0;
    }
    auto shown = [&](double sum, int n) { return n > 0 ? TrnErrorRatio(std::sqrt(sum / n), &net) : 0.0; };
    double sums[2];
    if (!CasePass(net, set, row, out, sums)) return 0;
    gSensitivityTbase = shown(sums[0], nt);
    gSensitivityVbase = shown(sums[1], nv);
    int k = 0;
    for (int v = 0; v < set.variables && k < m; ++v) {
        if (!set.inputFlags[v]) continue;
        for (int c = 0; c < set.cases; ++c) saved[c] = set.rows[c][v], set.rows[c][v] = kMissingValue;
        const int ok = CasePass(net, set, row, out, sums);
        // The column goes back before the result is checked, so a failed pass does not leave
        // missing values in the pattern set.
        for (int c = 0; c < set.cases; ++c) set.rows[c][v] = saved[c];
        if (!ok) return 0;
        gSensTrainError[k] = shown(sums[0], nt);
        gSensVerifyError[k] = shown(sums[1], nv);
        ++k;
    }
    if (nt > 0) Rank(gSensTrainError, gSensTrainRank);
    if (nv > 0) Rank(gSensVerifyError, gSensVerifyRank);
    for (int i = 0; i < m; ++i) {
        gSensTrainRatio[i] = Ratio(gSensTrainError[i], gSensitivityTbase);
        if (nv > 0) gSensVerifyRatio[i] = Ratio(gSensVerifyError[i], gSensitivityVbase);
    }
    return 1;
}

// Going from the last input down keeps the lower indices valid after an erase. Ratios 1.4, 0.9,
// 0.98 with threshold 1 lose input 2, then input 1, and the loop ends with one input left.
int PruneBySensitivity(double threshold)
{
    if (!gCurrentNetwork || gSensTrainRatio.empty()) return 0;
    const int start = gCurrentNetwork->io.inputs;
    for (int k = start - 1; k >= 0 && gCurrentNetwork->io.inputs > 1; --k) {
        if (k >= static_cast<int>(gSensTrainRatio.size())) continue;
        const bool small = gSensTrainRatio[k] < threshold && (gSensitivityVbase == 0.0 || gSensVerifyRatio[k] < threshold);
        if (!small) continue;
        // The network changes first; the arrays lose entry k only when that worked, so they keep
        // matching its inputs.
        if (!NetInsertInputs(k, -1)) break;
        for (auto* a : {&gSensTrainError, &gSensTrainRatio, &gSensVerifyError, &gSensVerifyRatio}) a->erase(a->begin() + k);
        gSensTrainRank.erase(gSensTrainRank.begin() + k);
        gSensVerifyRank.erase(gSensVerifyRank.begin() + k);
    }
    return gCurrentNetwork->io.inputs < start ? 1 : 0;
}
