// The pass over all cases: every case through the network, its result kept
// in the chosen kind, its error, the subset errors, the regression sums of
// every output and the confusion counts of the class output.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_results.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/case_run_blocks.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/figure_marks.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "gui/kag_parameter.h"
#include "views/matrix_model.h"

namespace {

// The sums of one output over one subset, from the cases where both its
// target and its output are known.
struct OutputSums {
    double t = 0.0, tt = 0.0, to = 0.0, e = 0.0, ee = 0.0, a = 0.0;
    int n = 0;
};

// Sample S.D. from a sum, a sum of squares and the mean; 0 below two values
// or when rounding leaves no positive variance.
double SampleSd(double sum, double squares, double mean, int n)
{
    if (n < 2) return 0.0;
    const double v = (squares - sum * mean) / (n - 1);
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

void StoreStatistics(const OutputSums& s, int subset, int k)
{
    if (s.n == 0) return;  // every statistic stays 0
    const double n = s.n;
    const double dataMean = s.t / n;
    const double errorMean = s.e / n;
    // Outputs are targets plus errors: their sums follow from the target
    // and error sums, and r is Pearson's of targets and outputs.
    const double outputMean = dataMean + errorMean;
    const double cov = s.to - outputMean * s.t;
    const double prod = (s.tt - s.t * dataMean) * (2.0 * s.to + s.ee - s.tt - outputMean * (s.e + s.t));
    const double dataSd = SampleSd(s.t, s.tt, dataMean, s.n);
    const double errorSd = SampleSd(s.e, s.ee, errorMean, s.n);
    RegressionStatistic(0, subset)[k] = dataMean;
    RegressionStatistic(1, subset)[k] = dataSd;
    RegressionStatistic(2, subset)[k] = errorMean;
    RegressionStatistic(3, subset)[k] = errorSd;
    RegressionStatistic(4, subset)[k] = s.a / n;
    RegressionStatistic(5, subset)[k] = dataSd > 0.0 ? errorSd / dataSd : 0.0;
    RegressionStatistic(6, subset)[k] = (std::fabs(cov) <= 1e-20 || prod <= 1e-20) ? 0.0 : cov / std::sqrt(prod);
}

int SubsetCases(const PatternSet& set, int subset)
{
    return subset == kSubsetTraining ? set.training : subset == kSubsetVerification ? set.verification : set.test;
}

// The store for a pass with known targets: zeroed statistics and the
// confusion matrices of the subsets that have cases. Throws std::bad_alloc.
void AllocateTargetStore(const PatternSet& set, int outputs, int classes)
{
    for (int row = 0; row < kRegressionRows; ++row)
        for (int s = 0; s < 3; ++s) RegressionStatistic(row, s).assign(static_cast<std::size_t>(outputs), 0.0);
    if (classes <= 0) return;
    for (int s = 0; s < 3; ++s)
        if (s == kSubsetTraining || SubsetCases(set, s) > 0)
            SubsetConfusion(s).assign(classes, std::vector<double>(static_cast<std::size_t>(classes) + 1, 0.0));
}

void CountClass(ConfusionMatrix& m, int classes, double target, double output)
{
    if (m.empty() || target == kMissingValue) return;
    const int i = static_cast<int>(target);
    if (i < 1 || i > classes) return;
    const int o = output == kMissingValue ? 0 : static_cast<int>(output);
    if (o >= 1 && o <= classes) m[i - 1][o - 1] += 1.0;
    m[i - 1][classes] += 1.0;
}

int NonEmptySubsets(const PatternSet& set)
{
    int s = 0;
    for (int subset = 0; subset < 3; ++subset) s += SubsetCases(set, subset) > 0 ? 1 : 0;
    return s;
}

// The views' sizes always follow the store, so that no view can address
// cells of an earlier pass; only their repaint waits while redraws are off.
void SizeStatisticViews(const PatternSet& set, bool targets)
{
    const int s = NonEmptySubsets(set);
    gClassFactorsMatrix.columns = targets ? gClassCount * s : 0;
    gClassFactorsMatrix.rows = gClassCount + 4;
    ClampRegressionOutput();
    gRegFactorsMatrix.columns = targets && gRegOutput != 0 ? s : 0;
    if (gSuppressRedraw) return;
    MatrixRefresh(KagFindParameter("class_factors_matrix"));
    MatrixRefresh(KagFindParameter("reg_factors_matrix"));
}

int Refused(int message)
{
    ShowErrorMsg(message);
    return 0;
}

}  // namespace

int RunAllStatistics()
{
    if (!gCurrentNetwork) return Refused(1);
    if (!gCurrentPatternSet) return Refused(2);
    if (!NetInputsMatchPatterns()) return Refused(17);
    Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    const IoRecord& io = net.io;
    const int outputs = io.outputs;
    const int kind = std::clamp(gOutputsShown.value, 0, 3);
    const int width = ResultKindColumns(net, kind);

    const auto fail = [&]() {
        FreeRunAllResults();
        gRunallResultsMatrix.columns = 0;
        gRunallResultsMatrix.rows = 0;
        gClassFactorsMatrix.columns = 0;
        gRegFactorsMatrix.columns = 0;
        NetZeroOutputs(net);
        return 0;
    };

    FreeRunAllResults();
    std::vector<double> decoded;
    try {
        decoded.assign(static_cast<std::size_t>(std::max(outputs, 1)), kMissingValue);
        gRunResults.assign(static_cast<std::size_t>(set.cases) * width, kMissingValue);
    } catch (const std::bad_alloc&) {
        ShowFatalMsg(20);
        return fail();
    }
    gRunResultRows = set.cases;
    gRunResultColumns = width;
    gRunResultKind = kind;

    ClampClassOutput();
    const int classes = gClassCount;
    const bool targets = NetMatchesPatterns() != 0;
    std::vector<OutputSums> sums;
    std::vector<int> targetColumns;
    if (targets) {
        try {
            AllocateTargetStore(set, outputs, classes);
            sums.resize(static_cast<std::size_t>(3) * outputs);
            for (int k = 0; k < outputs; ++k) targetColumns.push_back(PatFlaggedColumn(set.outputFlags, k));
        } catch (const std::bad_alloc&) {
            ShowFatalMsg(20);
            return fail();
        }
    }
    const int classColumn = targets && classes > 0 ? targetColumns[gClassOutput - 1] : -1;

    if (!ResetCaseErrors()) return fail();
    const int lead = std::min(io.Lead(), set.cases);
    double rmsSums[3] = {0.0, 0.0, 0.0};
    gTrainRmsError = gVerifyRmsError = gTestRmsError = 0.0;
    gTrainingError = gVerificationError = gTestError = 0.0;
    NetZeroOutputs(net);
    for (int c = 0; c < lead; ++c) gRunAllCaseErrors[c] = kMissingValue;

    // A case run: its error, result row, subset sums and counts.
    const auto finishCase = [&](const CaseBlock& block, int b, int c, const double* caseVector) {
        const int subset = set.subsetCodes[c];
        double* row = gRunResults.data() + static_cast<std::size_t>(c) * width;
        double e = 0.0;
        if (!targets) {
            if (!NetFinishBlockCase(net, block, b, decoded.data())) return false;
        } else if (!NetFinishBlockCaseError(net, block, b, caseVector, decoded.data(), &e)) {
            return false;  // an error that cannot be had is no perfect case
        }
        gRunAllCaseErrors[c] = std::sqrt(e);
        FillResultRow(net, kind, decoded.data(), row);
        rmsSums[subset] += e;
        if (targets) {
            for (int k = 0; k < outputs; ++k) {
                const double t = set.Value(c, targetColumns[k]);
                const double o = decoded[k];
                if (t == kMissingValue || o == kMissingValue) continue;
                const double err = o - t;
                OutputSums& s = sums[static_cast<std::size_t>(subset) * outputs + k];
                s.t += t;
                s.tt += t * t;
                s.to += t * o;
                s.e += err;
                s.ee += err * err;
                s.a += std::fabs(err);
                ++s.n;
            }
            if (classColumn >= 0)
                CountClass(SubsetConfusion(subset), classes, set.Value(c, classColumn), decoded[gClassOutput - 1]);
        }
        if (!gSuppressRedraw) ProgressUpdate(static_cast<int>(static_cast<long long>(c) * 100 / set.cases));
        return true;
    };
    // Not run: nothing of another case may stand in its row.
    const auto notRun = [&](int c) { gRunAllCaseErrors[c] = kMissingValue; };
    const auto runs = [&](int c) { return set.subsetCodes[c] != kSubsetIgnored; };
    if (!RunCaseBlocks(net, set, lead, targets, runs, notRun, finishCase)) return fail();

    double* rms[3] = {&gTrainRmsError, &gVerifyRmsError, &gTestRmsError};
    double* shown[3] = {&gTrainingError, &gVerificationError, &gTestError};
    for (int s = 0; s < 3; ++s) {
        const int n = SubsetCases(set, s);
        if (n <= 0) continue;
        *rms[s] = std::sqrt(rmsSums[s] / n);
        *shown[s] = TrnErrorRatio(*rms[s], &net);
    }
    for (const double* figure : shown) FigureMeasured(*figure);
    gRunallResultsMatrix.columns = kind == kResultOutputs && targets ? 3 * outputs + 1 : width;
    gRunallResultsMatrix.rows = gRunResultRows;
    if (!gSuppressRedraw) MatrixRefresh(KagFindParameter("runall_results_matrix"));
    if (targets)
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < outputs; ++k) StoreStatistics(sums[static_cast<std::size_t>(s) * outputs + k], s, k);
    SizeStatisticViews(set, targets);
    NetZeroOutputs(net);
    return 1;
}
