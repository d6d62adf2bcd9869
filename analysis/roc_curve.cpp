#include "analysis/roc_curve.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/net_edit_commands.h"
#include "analysis/run_results.h"
#include "engine/cases/case_run_blocks.h"
#include "engine/cases/pattern_cache.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/figure_marks.h"
#include "engine/core/hooks.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/graph_view.h"

int gRocTrain = 1;
int gRocVerify = 1;
int gRocTest = 1;
double gRocLoss = 1.0;
double gRocArea = 0.0;
double gRocThreshold = -1.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gRocArea, gRocLoss, gRocTest, gRocThreshold, gRocTrain,
                                      gRocVerify);

int gRocThresholdFound = 0;
std::vector<double> gRocOutputs;
GraphSeries* gRocSeries = nullptr;

namespace {

constexpr int kMsgNotTwoState = 335;
constexpr int kMsgOneClass = 336;
constexpr int kMsgNoRocCases = 337;
constexpr int kMsgNoThreshold = 346;
constexpr int kMsgNoOutputVariable = 177;

// What a cut between outputs costs, in the units the loss ratio weighs:
// class-1 cases accepted against class-2 cases found.
double CutCost(double a, double b, double n1, double n2, double loss) { return a * n1 - b * n2 * loss; }

// The series of the graph, null when it was never made or the graph's
// series were freed since.
GraphSeries* LiveRocSeries()
{
    for (const auto& s : gRocGraph.series)
        if (s.get() == gRocSeries) return gRocSeries;
    return gRocSeries = nullptr;
}

// Empties the curve and forgets its figures, their values kept: the window
// shows neither, and no threshold is there to apply.
void EmptyCurve()
{
    if (LiveRocSeries()) gRocSeries->count = 0;
    gRocThresholdFound = 0;
    ForgetFigure(gRocArea);
    ForgetFigure(gRocThreshold);
}

// Empties the curve so that no figure of an earlier run stays drawn or shown.
void ClearCurve()
{
    EmptyCurve();
    gRocArea = 0.0;
    gRocThreshold = -1.0;
}

}  // namespace

void RocCompute(const std::vector<double>& outputs, const std::vector<int>& classes, double loss, RocFigures& f)
{
    f.x.assign(1, 0.0);
    f.y.assign(1, 0.0);
    f.area = 0.0;
    f.threshold = -1.0;
    f.thresholdFound = 0;
    const std::size_t n = outputs.size();
    double n1 = 0.0, n2 = 0.0;
    for (int c : classes) (c == 1 ? n1 : n2) += 1.0;
    if (n1 == 0.0 || n2 == 0.0) return;

    double a = 0.0, b = 0.0, pa = 0.0, pb = 0.0, twiceArea = 0.0;
    double previousOutput = 0.0;   // output of the step before the current one
    bool cutBelowPending = false;  // the threshold waits for the next step's output
    std::size_t i = 0;
    for (int step = 0; i < n; ++step) {
        const double v = outputs[i];
        if (cutBelowPending) {
            f.threshold = (v + previousOutput) / 2.0;
            cutBelowPending = false;
        }
        // One step of the curve: every case of this output at once.
        const std::size_t first = i;
        for (; i < n && outputs[i] == v; ++i) (classes[i] == 1 ? a : b) += 1.0;
        f.x.push_back(a / n1);
        f.y.push_back(b / n2);
        twiceArea += (b + pb) * (a - pa);
        if (!f.thresholdFound && (n1 - a) * n2 * loss < b * n1) {
            f.thresholdFound = 1;
            // A run of ties is cut above or below as a whole, whichever
            // costs less; a single case is cut above.
            if (i - first > 1 && CutCost(a, b, n1, n2, loss) <= CutCost(pa, pb, n1, n2, loss)) {
                f.threshold = v;
                cutBelowPending = i < n;
            } else {
                f.threshold = step > 0 ? (previousOutput + v) / 2.0 : v;
            }
        }
        pa = a;
        pb = b;
        previousOutput = v;
    }
    f.area = twiceArea / (2.0 * n1 * n2);
}

int RocCompareCases(const int* a, const int* b)
{
    const double x = gRocOutputs[*a], y = gRocOutputs[*b];
    return x > y ? -1 : x < y ? 1 : 0;
}

int RocUpdate(KaParameter*)
{
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    const IoRecord& io = net.io;
    if (io.outputs < 1 || io.ConversionOf(io.inputs) != kConvTwoState) return ShowErrorMsg(kMsgNotTwoState), 0;
    const int targetColumn = PatFlaggedColumn(set.outputFlags, 0);
    if (targetColumn < 0) return ShowErrorMsg(kMsgNoOutputVariable), 0;

    const int cases = set.cases;
    if (!LiveRocSeries()) {
        gRocSeries = GraphAddSeries(&gRocGraph, 0, "ROC", cases + 1);
        if (!gRocSeries) return 0;
    }
    std::vector<int> order;
    std::vector<double> outputs;
    std::vector<int> classes;
    RocFigures figures;
    try {
        order.resize(static_cast<std::size_t>(cases));
        gRocOutputs.assign(static_cast<std::size_t>(cases), kMissingValue);
        outputs.reserve(static_cast<std::size_t>(cases));
        classes.reserve(static_cast<std::size_t>(cases));
        figures.x.reserve(static_cast<std::size_t>(cases) + 1);
        figures.y.reserve(static_cast<std::size_t>(cases) + 1);
        if (gRocSeries->capacity < cases + 1) {
            gRocSeries->x.resize(static_cast<std::size_t>(cases) + 1);
            gRocSeries->y.resize(static_cast<std::size_t>(cases) + 1);
            gRocSeries->capacity = cases + 1;
        }
    } catch (const std::bad_alloc&) {
        ReleaseStorage(gRocOutputs);
        ClearCurve();
        return ShowErrorMsg(20), 0;
    }

    NetZeroOutputs(net);
    ProgressStart(0);
    const int lead = std::min(io.Lead(), cases);
    const int last = net.LayerCount() - 1;
    const auto runs = [&](int c) { return set.subsetCodes[c] != kSubsetIgnored; };
    const auto keep = [&](const CaseBlock& block, int b, int c, const double*) {
        gRocOutputs[c] = block.Row(last, b)[0];
        ProgressUpdate(static_cast<int>(static_cast<long long>(c) * 95 / cases));
        return true;
    };
    if (!RunCaseBlocks(
            net, set, lead, false, runs, [](int) {}, keep)) {
        ReleaseStorage(gRocOutputs);
        ClearCurve();
        ProgressEnd();
        return 0;
    }
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that the order of ties does not change from run to run.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return RocCompareCases(&a, &b) < 0; });

    const int selected[3] = {gRocTrain, gRocVerify, gRocTest};
    for (int c : order) {
        const int subset = set.subsetCodes[c];
        if (subset < 0 || subset > 2 || !selected[subset] || gRocOutputs[c] == kMissingValue) continue;
        const double t = set.Value(c, targetColumn);
        if (t != 1.0 && t != 2.0) continue;
        outputs.push_back(gRocOutputs[c]);
        classes.push_back(static_cast<int>(t));
    }
    ReleaseStorage(gRocOutputs);
    NetZeroOutputs(net);

    const auto n1 = std::count(classes.begin(), classes.end(), 1);
    const auto n2 = static_cast<long>(classes.size()) - n1;
    ClearCurve();
    if (classes.empty() || n1 == 0 || n2 == 0) {
        // A curve needs cases of both classes: nothing is drawn.
        GraphRefresh(KagFindParameter("roc_graph"));
        ProgressEnd();
        ShowErrorMsg(classes.empty() ? kMsgNoRocCases : kMsgOneClass);
        return 0;
    }
    RocCompute(outputs, classes, gRocLoss, figures);
    std::copy(figures.x.begin(), figures.x.end(), gRocSeries->x.begin());
    std::copy(figures.y.begin(), figures.y.end(), gRocSeries->y.begin());
    gRocSeries->count = static_cast<int>(figures.x.size());
    gRocArea = figures.area;
    gRocThreshold = figures.threshold;
    gRocThresholdFound = figures.thresholdFound;
    FigureMeasured(gRocArea);
    FigureMeasured(gRocThreshold);
    GraphRefresh(KagFindParameter("roc_graph"));
    ProgressEnd();
    return 0;
}

void RocForgetCurve()
{
    // The figures keep their values for those who read them.
    EmptyCurve();
    if (!gSuppressRedraw) GraphRefresh(KagFindParameter("roc_graph"));
}

int OnRocApply(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gRocThresholdFound) return ShowErrorMsg(kMsgNoThreshold), 0;
    Network& net = *gCurrentNetwork;
    // The classification fields show the thresholds too, so that editing
    // one of them later writes no stale value of the other back.
    net.io.accept = gClassAccept = gRocThreshold;
    net.io.reject = gClassReject = gRocThreshold;
    gNetworkModified = 1;
    if (NetMatchesPatterns()) {
        ProgressStart(0);
        RunAllStatistics();
        NetZeroOutputs(net);
        CanvasRedraw(KagFindParameter("net_display"));
        ProgressEnd();
    }
    return 0;
}

int OnRocLoss(KaParameter*)
{
    if (!(gRocLoss > 1e-10)) gRocLoss = 1e-10;
    return 0;
}
