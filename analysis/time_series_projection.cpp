/*
 * Projects a time series by feeding the network its own outputs. TimeSeriesRun checks that the
 * network can be fed back, fills a window of past steps from the cases before the run-one case or
 * from the one-off inputs, then alternates between running the network and shifting the window.
 * The chosen variable is plotted at each step, and a start from a case also plots the actual
 * values for comparison. Gathering, running and shifting share one window layout: the steps of a
 * variable lie together, oldest first.
 */
#include "analysis/time_series_projection.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/analysis_views.h"
#include "analysis/run_one.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_stop.h"
#include "gui/kag_parameter.h"
#include "views/graph_model.h"
#include "views/graph_view.h"

int gTimeSeriesVariable = 1;
int gTimeSeriesLength = 10;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gTimeSeriesLength, gTimeSeriesVariable);

namespace {

constexpr int kMsgLookaheadNotOne = 179;
constexpr int kMsgVariablesNotBoth = 180;
constexpr int kMsgNoLength = 181;
constexpr int kMsgCountsDiffer = 182;
constexpr int kMsgProjectionDiverged = 316;
constexpr int kSeriesRoom = 64;

// Every variable of the set must be fed back: inputs and outputs are the
// same variables.
bool EveryVariableBothWays(const PatternSet& set)
{
    for (int v = 0; v < set.variables; ++v)
        if ((set.inputFlags[v] != 0) != (set.outputFlags[v] != 0)) return false;
    return true;
}

const char* SeriesName(int which)
{
    return static_cast<int>(gTimeSeriesNames.size()) > which ? gTimeSeriesNames[which].c_str() : "";
}

// Drops each variable's oldest step and makes its newest this run's output.
void ShiftWindow(std::vector<double>& window, const std::vector<double>& outputs, int variables, int steps)
{
    // With 2 variables of 3 steps, the window 1, 2, 3, 10, 20, 30 and outputs 4, 40 become 2, 3,
    // 4, 20, 30, 40. The ranges overlap, which std::copy allows because it moves towards the
    // front. With one step nothing is moved and the output replaces the value.
    for (int k = 0; k < variables; ++k) {
        double* w = window.data() + static_cast<std::size_t>(k) * steps;
        std::copy(w + 1, w + steps, w);
        w[steps - 1] = outputs[k];
    }
}

// The negated comparison also catches NaN, for which both tests are false. A missing value ends
// the projection too, since it would be fed back as an input.
bool OutOfRange(double y) { return !(y <= 1e30 && y >= -1e30) || y == kMissingValue; }

}  // namespace

int TimeSeriesRun(KaParameter*)
{
    KagParameter* graph = KagFindParameter("time_series_graph");
    // The old curves go before any check, so a refused run leaves an empty graph and not an
    // outdated one.
    GraphClearModelSeries(&gTimeSeriesGraph);
    GraphRefresh(graph);
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    Network& net = *gCurrentNetwork;
    const IoRecord& io = net.io;
    gTimeSeriesVariable = std::clamp(gTimeSeriesVariable, 1, std::max(io.inputs, 1));
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    const PatternSet& set = *gCurrentPatternSet;
    // Each output becomes the newest step of the next window, so it must lie exactly one step
    // ahead.
    if (io.lookahead != 1) return ShowErrorMsg(kMsgLookaheadNotOne), 0;
    const bool fromCase = gTimeSeriesStart.value == 0;
    if (fromCase) {
        if (!NetMatchesPatterns()) return ShowErrorMsg(6), 0;
        if (!EveryVariableBothWays(set)) return ShowErrorMsg(kMsgVariablesNotBoth), 0;
    }
    // ShiftWindow reads one output for every input variable, so fewer outputs would be read past
    // their end.
    if (io.inputs != io.outputs) return ShowErrorMsg(kMsgCountsDiffer), 0;
    gTimeSeriesLength = std::max(gTimeSeriesLength, 0);
    if (gTimeSeriesLength == 0) return ShowErrorMsg(kMsgNoLength), 0;
    // The window must end before the run-one case, inside the set.
    if (fromCase && !ClampRunOnePattern()) return ShowErrorMsg(178), 0;

    const int steps = io.steps;
    const std::size_t width = static_cast<std::size_t>(io.inputs) * steps;
    std::vector<double> window, outputs;
    try {
        window.assign(width, kMissingValue);
        outputs.assign(static_cast<std::size_t>(io.outputs), kMissingValue);
    } catch (const std::bad_alloc&) {
        return ShowErrorMsg(20), 0;
    }
    const int start = gRunonePattern - 1;  // 0-based run-one case
    if (fromCase) CaseGatherLaggedInputs(set, start, window.data(), io);
    else if (gOneoffInputs.size() == width)
        window = gOneoffInputs;  // one sized for another network is not used: the window stays missing

    GraphSeries* projected = GraphAddSeries(&gTimeSeriesGraph, 0, SeriesName(0), kSeriesRoom);
    if (!projected) return 0;
    // Zeroed before the first step and again after the last, so that neither this projection nor a
    // later run starts from outputs left behind.
    NetZeroOutputs(net);
    const int k = gTimeSeriesVariable - 1;
    // The bound is inclusive: length 10 gives points 0 to 10, where point 0 is the prediction for
    // the starting case itself.
    for (int t = 0; t <= gTimeSeriesLength; ++t) {
        if (!NetRunCase(net, window.data(), outputs.data())) break;  // message 128 shown
        const double y = outputs[k];
        if (OutOfRange(y)) {
            ShowInfoMsg(kMsgProjectionDiverged);
            break;
        }
        GraphAddPoint(graph, projected, t, y);
        ShiftWindow(window, outputs, io.inputs, steps);
    }
    NetZeroOutputs(net);

    if (fromCase) {
        GraphSeries* actual = GraphAddSeries(&gTimeSeriesGraph, 0, SeriesName(1), kSeriesRoom);
        // Input flags are enough to find the output's column, because a start from a case has
        // checked that every variable is used both ways or not at all.
        const int column = PatFlaggedColumn(set.inputFlags, k);
        // Matches the inclusive projection: run-one case 5 and length 10 give indices 4 to 14,
        // plotted at 0 to 10. Near the end of the set the actual curve is shorter.
        const int end = std::min(gRunonePattern + gTimeSeriesLength, set.cases);
        for (int i = start; actual && column >= 0 && i < end; ++i)
            if (set.Value(i, column) != kMissingValue) GraphAddPoint(graph, actual, i - start, set.Value(i, column));
    }
    GraphRefresh(graph);
    return 0;
}

int OnTimeSeriesVariable(KaParameter* row)
{
    if (!gCurrentNetwork) {
        gTimeSeriesVariable = 1;
        return ShowErrorMsg(1), 0;
    }
    return TimeSeriesRun(row);
}

int OnTimeSeriesLength(KaParameter*)
{
    gTimeSeriesLength = std::max(gTimeSeriesLength, 1);
    return 0;
}
