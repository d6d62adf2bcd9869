/*
 * Plots cases of the current pattern set as points whose axes read a set variable, a network
 * output, a unit's output or an output error. OnClusterUpdate clears the old series, checks the
 * documents, clamps the axis numbers and makes one series per label or non-empty subset. It then
 * walks the cases, running the network only when an axis needs it. The Select functions work on
 * the same gCluster settings between plots, keeping the numbers within the current documents and
 * the shown names in step.
 */
#include "analysis/cluster_scatter.h"

#include <algorithm>
#include <new>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/analysis_views.h"
#include "analysis/view_titles.h"
#include "documents/netbank_manage.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/display_names.h"
#include "engine/core/messages.h"
#include "engine/core/progress.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "gui/kag_parameter.h"
#include "views/chart_models.h"
#include "views/scatter_model.h"
#include "views/scatter_view.h"

int gClusterX = 1;
int gClusterY = 2;
int gClusterGroupby = 0;
std::string gClusterXvar;
std::string gClusterYvar;
std::string gClusterGroupvar;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gClusterGroupby, gClusterGroupvar, gClusterX, gClusterXvar,
                                      gClusterY, gClusterYvar);

namespace {

constexpr int kMsgNoNetwork = 1;
constexpr int kMsgNoPatterns = 2;
constexpr int kMsgInputsDiffer = 17;
constexpr int kMsgOutOfMemory = 20;
constexpr int kMsgDone = 43;
constexpr int kSeriesRoom = 64;

// The clamp turns a choice value outside 0 to 3 into a valid axis kind.
int Kind(const ChoiceStorage& c) { return std::clamp(c.value, 0, 3); }

// The 0-based layer the network views show.
int ShownLayer(const Network& net) { return std::clamp(gNetLayer, 1, std::max(net.LayerCount(), 1)) - 1; }

// How many quantities an axis of the kind ranges over; 0 when its document is missing.
int AxisBound(int kind)
{
    const PatternSet* set = gCurrentPatternSet.get();
    const Network* net = gCurrentNetwork.get();
    if (kind == kClusterVariable) return set ? set->variables : 0;
    if (!net) return 0;
    // ShownLayer gives 0 even for a network without layers, so the layer count is tested before
    // the indexing.
    if (kind == kClusterUnit) return net->LayerCount() > 0 ? net->layers[ShownLayer(*net)].units : 0;
    // Output and error axes share this bound, since there is one error per output.
    return net->io.outputs;
}

std::string AxisName(int kind, int number)
{
    const PatternSet* set = gCurrentPatternSet.get();
    const Network* net = gCurrentNetwork.get();
    const int i = number - 1;
    if (kind == kClusterVariable) {
        if (!set || i < 0 || i >= set->variables || i >= static_cast<int>(set->names.size())) return std::string();
        return set->names[i];
    }
    if (!net) return std::string();
    if (kind == kClusterUnit) return NetUnitName(net, ShownLayer(*net), i);
    // Output names follow the input names in one list: with 4 inputs, output number 2 has i = 1
    // and v = 5.
    const int v = net->io.inputs + i;
    if (i < 0 || i >= net->io.outputs || v >= static_cast<int>(net->io.names.size())) return std::string();
    return net->io.names[v];
}

// Steps 1 and 2 of the axis selection: the number within 1 and its bound.
void ClampAxis(int& number, int kind)
{
    const int bound = AxisBound(kind);
    // std::clamp needs a lower limit no higher than the upper one, so a bound of 0 is handled
    // apart and leaves 1. With a bound of 5, number 9 becomes 5.
    number = bound < 1 ? 1 : std::clamp(number, 1, bound);
}

void SelectAxis(int& number, const ChoiceStorage& type, std::string& name)
{
    const int kind = Kind(type);
    ClampAxis(number, kind);
    // Without anything to range over, the number rests at 1 but the name is cleared, so no stale
    // name stays beside the setting.
    name = AxisBound(kind) < 1 ? std::string() : AxisName(kind, number);
}

const char* Word(const std::vector<std::string>& words, std::size_t i)
{
    // The pointer leads into the list and holds only while that word is unchanged; a list that is
    // too short gives an empty text.
    return i < words.size() ? words[i].c_str() : "";
}

// What a case's run left: the decoded outputs and the shown layer's units.
struct CaseRun {
    // Borrowed from gCurrentNetwork, and null when both axes show variables; AxisValue reads it
    // only for unit axes.
    Network* net = nullptr;
    std::vector<double> inputs;
    std::vector<double> outputs;
    int targetColumn[2] = {-1, -1};  // for error axes: the output-flagged column of each axis
};

// For the network kinds, the run must already hold the results of case c, because c itself only
// serves to read the set. The number must have been clamped, as the outputs are indexed unchecked.
double AxisValue(const PatternSet& set, int c, int kind, int number, const CaseRun& run, int axis)
{
    const int i = number - 1;
    switch (kind) {
    case kClusterOutput: return run.outputs[static_cast<std::size_t>(i)];
    case kClusterUnit: return run.net->layers[ShownLayer(*run.net)].outputs[static_cast<std::size_t>(i)];
    case kClusterError: {
        const double output = run.outputs[static_cast<std::size_t>(i)];
        const double target = set.Value(c, run.targetColumn[axis]);
        // A missing output or target has no difference, so the point's value is missing too.
        // Otherwise output 0.8 against target 1.0 gives -0.2.
        if (output == kMissingValue || target == kMissingValue) return kMissingValue;
        return output - target;
    }
    default: return set.Value(c, i);
    }
}

KagParameter* ScatterRecord() { return KagFindParameter("pattern_scatter"); }

}  // namespace

const char* PatternScatterXVariable() { return gClusterXvar.c_str(); }
const char* PatternScatterYVariable() { return gClusterYvar.c_str(); }

// The row is not used, so the change notices can call this with null.
int SelectClusterAxes(KaParameter*)
{
    SelectAxis(gClusterX, gClusterXtype, gClusterXvar);
    SelectAxis(gClusterY, gClusterYtype, gClusterYvar);
    return 0;
}

int SelectClusterGroupVariable(KaParameter*)
{
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set) {
        gClusterGroupby = 1;
        gClusterGroupvar.clear();
        return 0;
    }
    gClusterGroupby = std::clamp(gClusterGroupby, 1, std::max(set->variables, 1));
    const int v = gClusterGroupby - 1;
    // A set without variables still leaves number 1, so v is tested against the names before it is
    // used.
    gClusterGroupvar = v < static_cast<int>(set->names.size()) ? set->names[v] : std::string();
    return 0;
}

// Takes the first nominal output variable, or failing that the first nominal variable of either
// role. For a numeric variable, a nominal input and a nominal output, in that order, the group
// number becomes 3. The chosen < 0 condition stops each loop at its first hit and skips the second
// loop after a hit in the first.
void SelectClusterDefaultGroup()
{
    gClusterGroupby = 1;
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set) return;
    int chosen = -1;
    for (int v = 0; v < set->variables && chosen < 0; ++v)
        if (set->outputFlags[v] && set->IsNominal(v)) chosen = v;
    for (int v = 0; v < set->variables && chosen < 0; ++v)
        if (set->IsNominal(v)) chosen = v;
    if (chosen < 0) return;
    gClusterGroupby = chosen + 1;
    SelectClusterGroupVariable(nullptr);
}

void FormatPatternScatterTitle(ScatterModel*, std::string& text)
{
    const PatternSet* set = gCurrentPatternSet.get();
    const int v = gClusterGroupby - 1;
    const bool known = set && v >= 0 && v < set->variables;
    std::string name = known ? set->names[static_cast<std::size_t>(v)] : std::string();
    // An unknown or unnamed variable is shown by its number, for example VAR3.
    if (name.empty()) name = MsgFormatText("VAR%d", {gClusterGroupby});
    const int message = known && set->IsNominal(v) ? 454 : 453;
    text = MsgFormat(message, {name, TitlePatternName(), gNetbankCurrent, TitleNetworkType(), gNetLayer});
}

int OnClusterUpdate(KaParameter*)
{
    KagParameter* record = ScatterRecord();
    gPatternScatter.xLabelFn = PatternScatterXVariable;
    gPatternScatter.yLabelFn = PatternScatterYVariable;
    gPatternScatter.title = FormatPatternScatterTitle;
    // The old series go and the empty plot is shown before the checks, so an early return does not
    // leave points from earlier settings on screen.
    ScatterFreeModelSeries(&gPatternScatter);
    ScatterRefresh(record);
    const int xKind = Kind(gClusterXtype), yKind = Kind(gClusterYtype);
    // Only when both axes show set variables can the plot do without a network.
    const bool runs = xKind != kClusterVariable || yKind != kClusterVariable;
    // The comma shows the message and then returns 0, so the handler's result does not tell a
    // failure from a finished plot.
    if (!gCurrentNetwork && runs) return ShowErrorMsg(kMsgNoNetwork), 0;
    if (!gCurrentPatternSet) return ShowErrorMsg(kMsgNoPatterns), 0;
    // Every kind that runs the network gathers the case's inputs: a set whose
    // inputs differ from the network's would be read in the wrong columns.
    if (runs && !NetInputsMatchPatterns()) return ShowErrorMsg(kMsgInputsDiffer), 0;
    // Error axes also read targets from the set, so matching inputs are not enough here.
    if ((xKind == kClusterError || yKind == kClusterError) && !NetMatchesPatterns())
        return ShowErrorMsg(kMsgInputsDiffer), 0;
    const PatternSet& set = *gCurrentPatternSet;

    // The names of the subsets and of a single group are the words of
    // messages 4021 and 4069, split at start-up.
    CaseRun run;
    if (runs) {
        run.net = gCurrentNetwork.get();
        const IoRecord& io = run.net->io;
        try {
            // Holds the inputs of all time steps of one case: 3 inputs over 4 steps need 12
            // values.
            run.inputs.assign(static_cast<std::size_t>(std::max(io.inputs, 0)) * std::max(io.steps, 1), kMissingValue);
            // At least one slot is kept, because ClampAxis gives number 1 even for a network
            // without outputs and AxisValue then reads index 0.
            run.outputs.assign(static_cast<std::size_t>(std::max(io.outputs, 1)), kMissingValue);
        } catch (const std::bad_alloc&) {
            return ShowErrorMsg(kMsgOutOfMemory), 0;
        }
    }

    // Brings the group number into range for this set before it becomes a column index below.
    SelectClusterGroupVariable(nullptr);
    const bool bySubset = gClusterGrouptype.value == 1;
    const int groupColumn = gClusterGroupby - 1;
    const int labels = groupColumn < set.variables ? set.NominalCount(groupColumn) : 0;
    // The numbers are clamped again here because AxisValue uses them as indexes without a test.
    ClampAxis(gClusterX, xKind);
    ClampAxis(gClusterY, yKind);
    // AxisValue takes the target from this column. A negative result means that the set has no
    // such column, and the plot ends below before a case is read.
    if (xKind == kClusterError) run.targetColumn[0] = PatFlaggedColumn(set.outputFlags, gClusterX - 1);
    if (yKind == kClusterError) run.targetColumn[1] = PatFlaggedColumn(set.outputFlags, gClusterY - 1);
    if ((xKind == kClusterError && run.targetColumn[0] < 0) || (yKind == kClusterError && run.targetColumn[1] < 0))
        return ShowErrorMsg(kMsgInputsDiffer), 0;

    const int sizes[3] = {set.training, set.verification, set.test};
    std::vector<int> subsets;
    // Here k serves both as the subset code and as the index of its label. Sizes of 50, 0 and 20
    // leave subsets 0 and 2, so grouping by subset makes two series.
    for (int k = 0; k < 3; ++k)
        if (sizes[k] > 0) subsets.push_back(k);
    if (subsets.empty()) return 0;
    // A grouping variable without labels still gets one group, so every plotted case has a series.
    const int groups = bySubset ? static_cast<int>(subsets.size()) : std::max(labels, 1);

    try {
        gPatternScatter.groupTable.assign(static_cast<std::size_t>(groups), nullptr);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return 0;
    }
    for (int k = 0; k < groups; ++k) {
        const char* name =
            bySubset     ? Word(gTrainingGraphLabels, static_cast<std::size_t>(subsets[static_cast<std::size_t>(k)]))
            : groups > 1 ? set.nominalLists[groupColumn][static_cast<std::size_t>(k)].c_str()
                         : Word(gRunOutputRowNames, 0);
        ScatterSeries* s = ScatterNewSeries(&gPatternScatter, nullptr, nullptr, 0, name, kSeriesRoom, k, k);
        if (!s) {
            // If one series cannot be made, those already made are released too, so no partly
            // grouped plot remains.
            ScatterFreeModelSeries(&gPatternScatter);
            return 0;
        }
        gPatternScatter.groupTable[static_cast<std::size_t>(k)] = s;
    }
    // The series of each subset code (-1: the subset is empty, so no case has it).
    int ofSubset[3] = {-1, -1, -1};
    // For sizes of 50, 0 and 20 the table becomes 0, -1, 1, which turns a subset code into its
    // place among the series.
    for (std::size_t k = 0; k < subsets.size(); ++k) ofSubset[subsets[k]] = static_cast<int>(k);

    ProgressStart(0);
    const int lead = runs ? run.net->io.Lead() : 0;
    for (int c = 0; c < set.cases; ++c) {
        const int code = set.subsetCodes[c];
        // Cases whose code lies outside the three subsets are not plotted.
        if (code < kSubsetTraining || code > kSubsetTest) continue;
        int group = 0;
        if (bySubset) {
            group = ofSubset[code];
        } else if (groups > 1) {
            const double g = set.Value(c, groupColumn);
            // A missing or impossible label number falls in the first group.
            group = g >= 1 && g <= groups ? static_cast<int>(g) - 1 : 0;
        }
        if (group < 0) continue;
        if (runs) {
            // The first cases lack the earlier ones that lagged inputs need: with a lead of 2,
            // cases 0 and 1 are passed over. A case whose inputs cannot be gathered is skipped as
            // well.
            if (c < lead || !CaseGatherLaggedInputs(set, c, run.inputs.data(), run.net->io)) continue;
            // Message 128 shown: the plot ends there, as a report a case would repeat.
            if (!NetRunCase(*run.net, run.inputs.data(), run.outputs.data())) break;
        }
        const double x = AxisValue(set, c, xKind, gClusterX, run, 0);
        const double y = AxisValue(set, c, yKind, gClusterY, run, 1);
        ScatterAddPoint(record, gPatternScatter.groupTable[static_cast<std::size_t>(group)], x, y);
        // The product is formed in long long because c * 100 would overflow a 32-bit int beyond
        // about 21 million cases.
        ProgressUpdate(static_cast<int>(static_cast<long long>(c) * 100 / set.cases));
    }
    ProgressEnd();
    ShowInfoMsg(kMsgDone);
    // The points were added after the first refresh, so the plot is refreshed once more.
    ScatterRefresh(record);
    return 0;
}
