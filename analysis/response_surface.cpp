/*
 * Samples the current network by rewriting one or two entries of the shared one-off input vector,
 * running the network and reading one response per run. The handlers first clamp the chosen
 * positions, layer, output and step counts, because the sampling code indexes with them unchecked.
 * OnResponsePlot fills the grid gResponseSurface and the ranges stored with it, while
 * OnResponseGplot fills a graph series that the response matrix shows cell by cell. Both put the
 * one-off entries back after their runs, so sampling leaves that vector as it found it.
 */
#include "analysis/response_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/analysis_views.h"
#include "analysis/run_one.h"
#include "analysis/surface_export.h"
#include "analysis/view_refresh.h"
#include "analysis/view_titles.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/graph_view.h"
#include "views/qva_send_views.h"
#include "views/view_export.h"

// These strings must be defined ahead of kStartValues: objects of one file are constructed in
// order of definition, and kStartValues takes them as constructor arguments.
std::string gResponseXvar;
std::string gResponseYvar;
std::string gResponseZvar;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gResponseXvar, gResponseYvar, gResponseZvar);

GraphSeries* gResponseSeries = nullptr;
CanvasView gResponseSurfaceCanvas = [] {
    CanvasView v;
    v.xExtent = 360;
    v.yExtent = 90;
    v.xScroll = 210;  // azimuth -30
    v.yScroll = 30;   // elevation 30
    v.statAction = SendSurfaceToPackage;
    v.fileAction = [] { SurfaceSaveAs(); };
    return v;
}();

namespace {

constexpr int kMsgNominalX = 188;
constexpr int kMsgNominalY = 189;
constexpr double kFlatResponse = 0.0001;

double gNoPoint = 0.0;  // the cell shown for rows beyond the series

const std::string& ResponseWord(int k)
{
    // Static because a reference is returned: a temporary would be gone by the time the caller
    // reads it.
    static const std::string none;
    return static_cast<int>(gResponseWords.size()) > k ? gResponseWords[static_cast<std::size_t>(k)] : none;
}

int Positions(const Network& net) { return std::max(net.io.inputs * std::max(net.io.steps, 1), 1); }

// The input variable (0-based) of a 1-based position of the one-off vector.
int VariableOfPosition(const Network& net, int position) { return (position - 1) / std::max(net.io.steps, 1); }

bool NominalPosition(const Network& net, int position)
{
    const int v = VariableOfPosition(net, position);
    return v < static_cast<int>(net.io.nominalValues.size()) &&
           !net.io.nominalValues[static_cast<std::size_t>(v)].empty();
}

std::string VariableName(const Network& net, int v)
{
    return v >= 0 && v < static_cast<int>(net.io.names.size()) ? net.io.names[static_cast<std::size_t>(v)]
                                                               : std::string();
}

// The one-off vector sized for the network, made afresh when it is not.
bool OneoffFits(const Network& net)
{
    const std::size_t width = static_cast<std::size_t>(net.io.inputs) * std::max(net.io.steps, 1);
    // Rebuilding is tried once and the size is tested again, because the callers index the vector
    // without a check.
    if (gOneoffInputs.size() != width) RefreshRunMatrices();
    return gOneoffInputs.size() == width;
}

// The response of one run: the unit's output or the decoded variable (0.0
// for a missing decoded value).
double Response(const Network& net, const std::vector<double>& values)
{
    if (gResponseType.value != 0) {
        // Reads the unit outputs left in the layer by the run just made, so it must follow
        // NetRunCase directly. gResponseLayer is not checked here; RespUpdateOutputChoice must
        // have clamped it before.
        const Layer& layer = net.layers[static_cast<std::size_t>(gResponseLayer - 1)];
        const int u = gResponseOutput - 1;
        return u >= 0 && u < static_cast<int>(layer.outputs.size()) ? layer.outputs[static_cast<std::size_t>(u)] : 0.0;
    }
    const double y = values[static_cast<std::size_t>(gResponseOutput - 1)];
    return y == kMissingValue ? 0.0 : y;
}

// The response series while the graph still holds it: whoever clears the
// graph's series takes the points away from the matrix too.
const GraphSeries* HeldSeries()
{
    // Compares addresses only and hands out the pointer after a match, since gResponseSeries would
    // dangle once the graph drops its series.
    for (const auto& series : gResponseGraph.series)
        if (series.get() == gResponseSeries) return gResponseSeries;
    return nullptr;
}

double* ResponseMatrixCell(MatrixModel*, int index)
{
    // Cells run row by row, x then y: index 5 is row 2, column 1, the y of the third point.
    const int row = index / 2, column = index % 2;
    // Reset on each call, because the address handed out can be written through and would
    // otherwise carry a value over to the next missing cell.
    gNoPoint = 0.0;
    const GraphSeries* series = HeldSeries();
    if (!series || index < 0 || row >= series->count) return &gNoPoint;
    // The model hands out addresses; the cells are not editable.
    const std::vector<double>& values = column == 0 ? series->x : series->y;
    return const_cast<double*>(&values[static_cast<std::size_t>(row)]);
}

const char* ResponseMatrixColumnName(MatrixModel*, int column) { return ResponseWord(column + 1).c_str(); }

const char* ResponseMatrixRowName(MatrixModel*, int row)
{
    // Static because the caller gets a pointer to it; the next call overwrites the text.
    static char text[16];
    std::snprintf(text, sizeof text, "%02d", row + 1);
    return text;
}

MatrixModel ResponseMatrixModel()
{
    MatrixModel m;
    m.columns = 2;
    m.cell = ResponseMatrixCell;
    m.columnName = ResponseMatrixColumnName;
    m.rowName = ResponseMatrixRowName;
    m.formatCell = MatrixFormatCell;
    return m;
}

}  // namespace

MatrixModel gResponseMatrix = ResponseMatrixModel();

void ResponseWidenRange(double& lo, double& hi)
{
    // NaN bounds compare unequal and return here; equal infinities are stopped by the second test,
    // as no width can be added to them.
    if (hi != lo || !std::isfinite(lo)) return;
    // Five percent of the value, but at least 0.5: 200 becomes 190 to 210 and 4 becomes 3.5 to
    // 4.5. The proportional part keeps the widening from being lost to rounding at large values.
    const double half = std::max(std::fabs(lo) * 0.05, 0.5);
    lo -= half;
    hi += half;
}

void RespFreeSurface()
{
    std::vector<std::vector<double>>().swap(gResponseSurface);
    gResponseSurfaceRows = gResponseSurfaceColumns = 0;
}

void RespUpdateAxisInputs()
{
    const Network* net = gCurrentNetwork.get();
    if (!net) {
        gResponseX = 1;
        gResponseY = 2;
        gResponseOutput = 1;
        gResponseXvar.clear();
        gResponseYvar.clear();
        return;
    }
    const int positions = Positions(*net);
    // Clamping comes before the names are looked up, so that positions chosen for a larger network
    // still name a variable of a smaller one.
    gResponseX = std::clamp(gResponseX, 1, positions);
    gResponseY = std::clamp(gResponseY, 1, positions);
    gResponseXvar = VariableName(*net, VariableOfPosition(*net, gResponseX));
    gResponseYvar = VariableName(*net, VariableOfPosition(*net, gResponseY));
}

int RespUpdateOutputChoice(KaParameter*)
{
    const Network* net = gCurrentNetwork.get();
    if (!net) {
        gResponseOutput = 1;
        gResponseZvar.clear();
        return 0;
    }
    // The layer is settled first because it decides how many units the output may choose from.
    gResponseLayer = std::clamp(gResponseLayer, 1, std::max(net->LayerCount(), 1));
    if (gResponseType.value != 0) {
        const int units = net->LayerCount() > 0 ? net->layers[static_cast<std::size_t>(gResponseLayer - 1)].units : 1;
        gResponseOutput = std::clamp(gResponseOutput, 1, std::max(units, 1));
        gResponseZvar = NetUnitName(net, gResponseLayer - 1, gResponseOutput - 1);
    } else {
        gResponseOutput = std::clamp(gResponseOutput, 1, std::max(net->io.outputs, 1));
        // The names list the inputs first, then the outputs: with 3 inputs, output 1 is names[3].
        gResponseZvar = VariableName(*net, net->io.inputs + gResponseOutput - 1);
    }
    return 0;
}

int OnResponseXY(KaParameter* row)
{
    // Done here as well as in OnResponseRange, which returns before its own update when the
    // pattern set is absent or does not match.
    RespUpdateAxisInputs();
    return OnResponseRange(row);
}

int OnResponseLayer(KaParameter* row)
{
    if (!gCurrentNetwork) {
        gResponseLayer = 1;
        return ShowErrorMsg(1), 0;
    }
    if (!gCurrentPatternSet) {
        gResponseLayer = 1;
        return ShowErrorMsg(2), 0;
    }
    gResponseLayer = std::clamp(gResponseLayer, 1, std::max(gCurrentNetwork->LayerCount(), 1));
    return RespUpdateOutputChoice(row);
}

int OnResponseSteps(KaParameter*)
{
    // Two steps are the fewest that leave an interval: the graph divides by steps - 1.
    gResponseXsteps = std::max(gResponseXsteps, 2);
    gResponseYsteps = std::max(gResponseYsteps, 2);
    return 0;
}

int OnResponseRange(KaParameter*)
{
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    if (!gCurrentNetwork || !NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    const Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    RespUpdateAxisInputs();
    double* ends[2][2] = {{&gResponseXmin, &gResponseXmax}, {&gResponseYmin, &gResponseYmax}};
    const int positions[2] = {gResponseX, gResponseY};
    for (int a = 0; a < 2; ++a) {
        // A negative column means the pattern set has none for this input; the loop then does not
        // run and the range stays 0 to 0 until it is widened.
        const int column = PatFlaggedColumn(set.inputFlags, VariableOfPosition(net, positions[a]));
        double lo = 0.0, hi = 0.0;
        bool any = false;
        for (int c = std::max(net.io.Lead(), 0); column >= 0 && c < set.cases; ++c) {
            const double x = set.Value(c, column);
            if (x == kMissingValue) continue;
            // The first value seeds both ends, so the 0.0 start does not enter the range: 3,
            // missing, 7 gives 3 to 7.
            lo = any ? std::min(lo, x) : x;
            hi = any ? std::max(hi, x) : x;
            any = true;
        }
        // A variable with one value, or none, still gives the grid a width.
        ResponseWidenRange(lo, hi);
        *ends[a][0] = lo;
        *ends[a][1] = hi;
    }
    return 0;
}

// Each cell is one network run, x along the rows and y along the columns. The order of the
// preparations matters: positions, steps and output are clamped before they size or index
// anything, and OneoffFits may rebuild the vector, so references into it are taken after.
int OnResponsePlot(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    Network& net = *gCurrentNetwork;
    RespUpdateAxisInputs();  // clamps both positions and names their variables
    if (NominalPosition(net, gResponseX)) return ShowErrorMsg(kMsgNominalX), 0;
    if (NominalPosition(net, gResponseY)) return ShowErrorMsg(kMsgNominalY), 0;
    OnResponseSteps(nullptr);
    std::vector<double> values;
    try {
        values.assign(static_cast<std::size_t>(std::max(net.io.outputs, 1)), kMissingValue);
    } catch (const std::bad_alloc&) {
        return ShowErrorMsg(20), 0;
    }
    if (!OneoffFits(net)) return 0;  // message 20 shown
    RespUpdateOutputChoice(nullptr);
    const bool single = net.io.inputs == 1;

    gSurfaceTitleFunction = FormatResponseSurfaceTitle;
    RespFreeSurface();
    const int rows = gResponseXsteps, columns = gResponseYsteps;
    try {
        gResponseSurface.assign(static_cast<std::size_t>(rows),
                                std::vector<double>(static_cast<std::size_t>(columns), 0.0));
    } catch (const std::bad_alloc&) {
        RespFreeSurface();
        return 0;
    }
    double xmin = gResponseXmin, xmax = gResponseXmax, ymin = gResponseYmin, ymax = gResponseYmax;
    // Widens copies only, so the ranges in the settings stay as entered. The copies are stored
    // beside the grid as the ranges it was sampled over.
    ResponseWidenRange(xmin, xmax);
    ResponseWidenRange(ymin, ymax);
    gResponseSurfaceX = gResponseX;
    gResponseSurfaceY = gResponseY;
    gResponseSurfaceRows = rows;
    gResponseSurfaceColumns = columns;
    gResponseSurfaceXmin = xmin, gResponseSurfaceXmax = xmax;
    gResponseSurfaceYmin = ymin, gResponseSurfaceYmax = ymax;

    double& atX = gOneoffInputs[static_cast<std::size_t>(gResponseX - 1)];
    double& atY = gOneoffInputs[static_cast<std::size_t>(gResponseY - 1)];
    const double keptX = atX, keptY = atY;
    bool ran = true;
    for (int j = 0; ran && j < columns; ++j) {
        // With one input variable y stays at its one-off value, so every column holds the same
        // curve.
        if (!single) atY = ResponseSurfaceY(j);
        for (int i = 0; i < rows; ++i) {
            // Written after y: if both axes name the same position, both references are one
            // element and x's value is the one used.
            atX = ResponseSurfaceX(i);
            // A run that overflows has said so once: the grid is not kept.
            if (!NetRunCase(net, gOneoffInputs.data(), values.data())) {
                ran = false;
                break;
            }
            const double z = Response(net, values);
            gResponseSurface[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = z;
            // The first cell seeds both extremes, dropping those of the earlier grid.
            if (i == 0 && j == 0) gResponseZmin = gResponseZmax = z;
            gResponseZmin = std::min(gResponseZmin, z);
            gResponseZmax = std::max(gResponseZmax, z);
        }
    }
    // Reached after a failed run too, so the one-off inputs are restored either way.
    atY = keptY;
    atX = keptX;
    if (!ran) RespFreeSurface();
    if (gResponseZmax - gResponseZmin < kFlatResponse) gResponseZmax = gResponseZmin + kFlatResponse;
    CanvasRedraw(KagFindParameter("response_surface"));
    ProgressSweep();
    return 0;
}

void ClearResponseGraph()
{
    // Nulled before the series are released, so that no dangling pointer is left in between.
    gResponseSeries = nullptr;
    GraphClearModelSeries(&gResponseGraph);
}

// Runs the network along the x position and adds each result to the graph's one series. Unlike the
// surface, which is dropped, a failed run keeps the points already added.
int OnResponseGplot(KaParameter*)
{
    if (!gCurrentNetwork) return ShowErrorMsg(1), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(2), 0;
    Network& net = *gCurrentNetwork;
    RespUpdateAxisInputs();
    if (NominalPosition(net, gResponseX)) return ShowErrorMsg(kMsgNominalX), 0;
    std::vector<double> values;
    try {
        values.assign(static_cast<std::size_t>(std::max(net.io.outputs, 1)), kMissingValue);
    } catch (const std::bad_alloc&) {
        return ShowErrorMsg(20), 0;
    }
    if (!OneoffFits(net)) return 0;
    OnResponseSteps(nullptr);
    RespUpdateOutputChoice(nullptr);
    KagParameter* graph = KagFindParameter("response_graph");
    gResponseGraph.title = FormatResponseGraphTitle;
    ClearResponseGraph();
    const int steps = gResponseXsteps;
    const std::string name = gResponseZvar.empty() ? ResponseWord(0) : gResponseZvar;
    gResponseSeries = GraphAddSeries(&gResponseGraph, 0, name.c_str(), steps + 1);
    if (!gResponseSeries) return 0;  // message 20 shown

    double& atX = gOneoffInputs[static_cast<std::size_t>(gResponseX - 1)];
    const double kept = atX;
    // OnResponseSteps has made steps at least 2, so the divisor is not 0.
    const double step = (gResponseXmax - gResponseXmin) / (steps - 1);
    for (int k = 0; k <= steps; ++k) {
        atX = k < steps ? gResponseXmin + k * step : gResponseXmax;
        if (!NetRunCase(net, gOneoffInputs.data(), values.data())) break;  // message 128 shown
        GraphAddPoint(graph, gResponseSeries, atX, Response(net, values));
    }
    atX = kept;
    GraphRefresh(graph);
    // A constant response is shown in a small range around its value.
    GraphSpanFlatY(graph);
    GraphRefresh(graph);
    // Rows follow the points really added, which are fewer when a run failed.
    gResponseMatrix.rows = gResponseSeries->count;
    RefreshMatrixNamed("response_matrix");
    // The input runs along x, the response along y.
    gResponseGraph.xLabel = gResponseXvar.empty() ? ResponseWord(1) : gResponseXvar;
    gResponseGraph.yLabel = gResponseZvar.empty() ? ResponseWord(2) : gResponseZvar;
    ProgressSweep();
    return 0;
}

int OnResponseGdata(KaParameter*)
{
    KagOpenWindowByName(":ResponseGraphData");
    return 0;
}

int OnResponseMean(KaParameter* row)
{
    if (!OneoffInputMeans()) return 0;
    return OnResponseXY(row);
}
