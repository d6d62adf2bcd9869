// Chart titles, each one message filled from the current documents, and the
// response surface's axis names.
#include "analysis/view_titles.h"

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/time_series_projection.h"
#include "documents/netbank_manage.h"
#include "documents/pattern_commands.h"
#include "engine/core/display_names.h"
#include "engine/core/messages.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "files/document_texts.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/qva_send_views.h"
#include "views/surface_grid.h"

namespace {

std::string PatternName() { return TitlePatternName(); }
std::string NetType() { return TitleNetworkType(); }

// An error function index outside the name table gives an empty name, so the title is still
// formed.
std::string ErrorName()
{
    const int i = gNetErrorFn.value;
    return i >= 0 && i < int(gErrorFnDisplayNames.size()) ? gErrorFnDisplayNames[std::size_t(i)] : std::string();
}

// The name of a variable of the current network (1-based), or "VAR%d".
std::string VariableName(int number)
{
    const Network* net = gCurrentNetwork.get();
    const int v = number - 1;
    // A variable that is out of range or has no name falls back to its 1-based number, so number 3
    // becomes VAR3.
    if (net && v >= 0 && v < int(net->io.names.size()) && !net->io.names[std::size_t(v)].empty())
        return net->io.names[std::size_t(v)];
    return MsgFormatText("VAR%d", {number});
}

}  // namespace

std::string TitlePatternName() { return gPatternBaseName.empty() ? gUntitledText : gPatternBaseName; }

std::string TitleNetworkType()
{
    const char* name = NetTypeDisplayName(gCurrentNetworkType);
    // A std::string must not be built from a null pointer, so a type without a display name
    // becomes an empty text.
    return name ? name : "";
}

void FormatTrainingGraphTitle(GraphModel*, std::string& text)
{
    text = MsgFormat(445, {ErrorName(), PatternName(), gNetbankCurrent, NetType()});
}

void FormatRocGraphTitle(GraphModel*, std::string& text)
{
    text = MsgFormat(446, {PatternName(), gNetbankCurrent, NetType()});
}

void FormatTimeSeriesGraphTitle(GraphModel*, std::string& text)
{
    // Start 0 uses the message that also takes the case number in gRunonePattern; any other start
    // has a title without a case.
    if (gTimeSeriesStart.value == 0)
        text = MsgFormat(
            447, {VariableName(gTimeSeriesVariable), PatternName(), gNetbankCurrent, NetType(), gRunonePattern});
    else text = MsgFormat(448, {VariableName(gTimeSeriesVariable), PatternName(), gNetbankCurrent, NetType()});
}

void FormatResponseGraphTitle(GraphModel*, std::string& text)
{
    text = MsgFormat(449, {PatternName(), gNetbankCurrent, NetType()});
}

void FormatPatternBarTitle(BarChartModel*, std::string& text)
{
    text = MsgFormat(450, {ErrorName(), PatternName(), gNetbankCurrent, NetType()});
}

void FormatActivationsBarTitle(BarChartModel*, std::string& text)
{
    text = MsgFormat(451, {PatternName(), gNetbankCurrent, NetType(), gNetLayer});
}

void FormatWeightBarTitle(BarChartModel*, std::string& text) { text = MsgFormat(452, {gNetbankCurrent, NetType()}); }

void FormatResponseSurfaceTitle(std::string& text)
{
    // Type 0 titles the surface by an output variable, any other type by the numbers of a layer
    // and a unit in it. Without a network a fixed message stands in.
    const Network* net = gCurrentNetwork.get();
    if (!net) {
        text = MsgText(455);
        return;
    }
    if (gResponseType.value == 0) {
        // gResponseOutput is 1-based among the outputs, which follow the inputs in the names: with
        // 4 inputs, output 2 is at index 5. If that name is empty or out of range, the fallback
        // shows the output's own number, VAR2, not its position among all variables.
        const int v = net->io.inputs + gResponseOutput - 1;
        std::string name = v >= 0 && v < int(net->io.names.size()) ? net->io.names[std::size_t(v)] : std::string();
        if (name.empty()) name = MsgFormatText("VAR%d", {gResponseOutput});
        text = MsgFormat(456, {name, gNetbankCurrent, NetType()});
    } else {
        text = MsgFormat(457, {gResponseLayer, gResponseOutput, gNetbankCurrent, NetType()});
    }
}

namespace {

// Axis names are cut to the 40 characters the package's plots take.
std::string CutName(const std::string& text) { return text.substr(0, 40); }

}  // namespace

std::string ResponseSurfaceAxisName(int axis)
{
    // Axes 0 and 1 name units of the input layer; any other axis is taken as the response. The
    // fields are 1-based and NetUnitName is given 0-based numbers, hence each - 1.
    const Network* net = gCurrentNetwork.get();
    if (!net) return {};
    // The positions the held grid was sampled along, whatever the fields say now.
    if (axis == 0) return CutName(NetUnitName(net, 0, (ResponseSurfaceHeld() ? gResponseSurfaceX : gResponseX) - 1));
    if (axis == 1) return CutName(NetUnitName(net, 0, (ResponseSurfaceHeld() ? gResponseSurfaceY : gResponseY) - 1));
    // For a unit's response the layer and unit numbers name the axis; below this line the response
    // is an output variable.
    if (gResponseType.value != 0) return CutName(NetUnitName(net, gResponseLayer - 1, gResponseOutput - 1));
    const int v = net->io.inputs + gResponseOutput - 1;
    if (v < 0 || v >= static_cast<int>(net->io.names.size())) return {};
    const std::string& name = net->io.names[static_cast<std::size_t>(v)];
    // An unnamed variable gets "a" and its 0-based index among all variables, unlike the title's
    // fallback: with 4 inputs, the first output becomes a4.
    return name.empty() ? "a" + std::to_string(v) : CutName(name);
}

void InstallChartTitles()
{
    // Only function pointers are stored here, so no document has to be open yet: each title is put
    // together from the current state when its function is called.
    gTrainingGraph.title = FormatTrainingGraphTitle;
    gTimeSeriesGraph.title = FormatTimeSeriesGraphTitle;
    gRocGraph.title = FormatRocGraphTitle;
    gResponseGraph.title = FormatResponseGraphTitle;
    gNetActivationsBar.title = FormatActivationsBarTitle;
    gPatternBar.title = FormatPatternBarTitle;
    gWeightBar.title = FormatWeightBarTitle;
    gSurfaceAxisNameFunction = ResponseSurfaceAxisName;
}
