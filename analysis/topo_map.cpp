/*
 * Shows how one case falls onto the units of the second layer, and lets the user pick a unit and
 * give it a class. A run encodes the case into the first layer's outputs, computes the distances
 * and selects the unit with the smallest one. Clicks, typed numbers and runs all meet in the same
 * globals for the selected unit, which are clamped and reloaded from the layer before the canvas
 * is redrawn. The layer holds no class names, only 1-based codes into the value names of the first
 * output variable, so a name is looked up each time it is shown.
 */
#include "analysis/topo_map.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_settings.h"
#include "analysis/class_tables.h"
#include "analysis/prepost_editor.h"
#include "analysis/view_refresh.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/core/report.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/network.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_driver.h"
#include "files/document_texts.h"
#include "gui/kag_parameter.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "views/chart_models.h"
#include "views/draw_helpers.h"

// Unit and case numbers are 1-based here, as the user sees them; code that indexes a vector with
// one subtracts 1 first.
int gTopoUnitNo = 1;
std::string gTopoUnitName;
int gTopoPatternNo = 1;
std::string gTopoPatternName;
double gTopoActivation = 0.0;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(AnalysisStartValues(), gTopoActivation, gTopoPatternName, gTopoPatternNo,
                                      gTopoUnitName, gTopoUnitNo);

CanvasView gTopoMapCanvas = [] {
    CanvasView v;
    v.click = TopoMapClick;
    v.command = TopoMapNameUnits;
    v.menuItems = TopoMapBuildNameList;
    return v;
}();

namespace {

constexpr int kMsgNoDocuments = 146;
constexpr int kMsgNotRadial = 147;
constexpr int kMsgNotAValueName = 322;
constexpr int kMsgTooFewCases = 178;

KagParameter* Map() { return KagFindParameter("topo_map"); }

// Doubles as the null test for the network: MapLayer indexes layers[1] unchecked, so a caller must
// have made sure of two layers first.
bool HasMap(const Network* net) { return net && net->LayerCount() >= 2; }

const Layer& MapLayer(const Network& net) { return net.layers[1]; }

// The value names of the network's first output variable; none without one.
const std::vector<std::string>& ValueNames(const Network& net)
{
    // Static because a reference is returned: the empty list has to outlive the call.
    static const std::vector<std::string> none;
    // Output variables follow the inputs in the variable lists, so with 3 inputs the first output
    // is at index 3.
    const int v = net.io.inputs;
    return net.io.outputs > 0 && v < static_cast<int>(net.io.nominalValues.size())
               ? net.io.nominalValues[static_cast<std::size_t>(v)]
               : none;
}

// The class code of a 0-based unit, or 0 for no class: when the unit has no label, the label is
// missing or it is below 1. Writing the test as !(code >= 1.0) sends a NaN to 0 too, before the
// cast to int.
int ClassCode(const Layer& layer, int unit)
{
    if (unit < 0 || unit >= static_cast<int>(layer.classLabels.size())) return 0;
    const double code = layer.classLabels[static_cast<std::size_t>(unit)];
    return code == kMissingValue || !(code >= 1.0) ? 0 : static_cast<int>(code);
}

std::string ClassName(const Network& net, int unit)
{
    // Code 2 gives names[1]. A code beyond the list gives an empty name instead of a read past its
    // end.
    const int code = ClassCode(MapLayer(net), unit);
    const std::vector<std::string>& names = ValueNames(net);
    return code >= 1 && code <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(code - 1)]
                                                               : std::string();
}

int GridRows(const Layer& layer)
{
    // Rounds up so that a partly filled last row counts: 10 units at width 4 give (10 + 3) / 4 = 3
    // rows. A width of 0 is taken as 1, which avoids a division by zero.
    const int w = std::max(layer.width, 1);
    return (layer.units + w - 1) / w;
}

// The selected unit inside the map; 1 when there is none.
void ClampUnitNo(const Network& net) { gTopoUnitNo = std::clamp(gTopoUnitNo, 1, std::max(MapLayer(net).units, 1)); }

void ShowSelectedUnit(const Network& net)
{
    // The clamp has to come before k is derived. After it k is not negative, so only the upper end
    // is tested against the outputs, which may be shorter than the layer.
    ClampUnitNo(net);
    const Layer& layer = MapLayer(net);
    const int k = gTopoUnitNo - 1;
    gTopoUnitName = ClassName(net, k);
    gTopoActivation = k < static_cast<int>(layer.outputs.size()) ? layer.outputs[static_cast<std::size_t>(k)] : 0.0;
}

// gNameList points into the strings of gNameListTexts, so both must outlive the call that builds
// them, and the pointers hold only until the texts are next rebuilt.
std::vector<std::string> gNameListTexts;
std::vector<const char*> gNameList;

}  // namespace

namespace {

// The grid of the map's units: cells that fill the drawing area below the
// clip button, with a 5-pixel margin; clicks and the painter share it. Its
// lengths are the design's pixels at the desktop's scale.
struct TopoGrid {
    int columns = 1, rows = 1;
    int cellWidth = 24, cellHeight = 16;
    int CellLeft(int column) const { return plat::scaled(5) + column * cellWidth; }
    int CellTop(int row) const { return plat::scaled(25) + row * cellHeight; }
};

TopoGrid GridOf(const KagParameter* record, const Layer& layer)
{
    // The cells divide the view among them but keep a minimum size, so a large map runs past the
    // edge of the view instead of shrinking further. With unscaled lengths, 10 columns in a width
    // of 410 get 40 pixels each; in a width of 100 they would get 9 and are raised to 24.
    TopoGrid g;
    g.columns = std::max(layer.width, 1);
    g.rows = std::max(GridRows(layer), 1);
    g.cellWidth = std::max((CanvasViewWidth(record) - plat::scaled(10)) / g.columns, plat::scaled(24));
    g.cellHeight = std::max((CanvasViewHeight(record) - plat::scaled(30)) / g.rows, plat::scaled(16));
    return g;
}

// The square of a unit.
int Marker() { return plat::scaled(10); }

}  // namespace

int PaintTopoMap(KaParameter*)
{
    KagParameter* record = Map();
    const plat::Window w = CanvasWindow(record);
    const Network* net = gCurrentNetwork.get();
    if (!w || !HasMap(net)) return 0;
    if (CanvasViewHeight(record) < plat::scaled(20)) return 0;
    const Layer& layer = MapLayer(*net);
    const TopoGrid g = GridOf(record, layer);
    // k runs through the units row by row, so unit k stands at row k / columns and column k %
    // columns. Both loops also stop at n, which leaves the rest of a partial last row blank.
    const int n = layer.units, marker = Marker(), gap = plat::scaled(2), px = plat::scaled(1);
    for (int r = 0, k = 0; r < g.rows && k < n; ++r)
        for (int c = 0; c < g.columns && k < n; ++c, ++k) {
            const int left = g.CellLeft(c), top = g.CellTop(r);
            // The label is the unit's class name, shortened until it fits its cell.
            std::string label = ClassName(*net, k);
            int tw = 0, th = 0;
            // Drops one character from the end per turn. If not even the first fits, the label
            // ends up empty and the unit is drawn without one; otherwise th holds the height of
            // the text that fitted.
            while (!label.empty()) {
                MeasureText(w, label.c_str(), &tw, &th);
                if (tw <= g.cellWidth - plat::scaled(6)) break;
                label.pop_back();
            }
            // Width was settled above; a label that would make the block too high for the cell is
            // left out as a whole.
            const bool labelled = !label.empty() && marker + gap + th <= g.cellHeight - plat::scaled(4);
            // The square and its label, centred in the cell as one block.
            const int block = labelled ? marker + gap + th : marker;
            const int x = left + (g.cellWidth - marker) / 2, y = top + (g.cellHeight - block) / 2;
            DrawWhiteBox(w, {x, y, x + marker, y + marker});
            const double d =
                k < static_cast<int>(layer.outputs.size()) ? layer.outputs[static_cast<std::size_t>(k)] : 0.0;
            // The black area, not its side, follows exp(-3d), hence the square root below. With a
            // marker of 10, distance 0 fills the whole square, while distance 0.5 gives e = 0.223,
            // root 0.472 and a side of 4.
            const double e = std::exp(-3.0 * d);
            // A NaN or infinite value leaves the square white, and the cap at 1 keeps the fill
            // inside the marker.
            const int s = e > 0.0 && std::isfinite(e) ? static_cast<int>(marker * std::sqrt(std::min(e, 1.0))) : 0;
            // Halving rounds down and the margin is used on both sides, so the box stays centred:
            // marker 10 and s = 5 give a margin of 2 and a drawn side of 6.
            const int m = (marker - s) / 2;
            if (s > 0) DrawBlackBox(w, {x + m, y + m, x + marker - m, y + marker - m});
            if (labelled)
                DrawTextAligned(w, left + g.cellWidth / 2, y + marker + gap, label.c_str(), plat::align_centre,
                                plat::align_top, 0);
            if (k == gTopoUnitNo - 1)
                DrawHollowBox(w, {left + px, top + px, left + g.cellWidth - px, top + g.cellHeight - px});
        }
    return 0;
}

void TopoMapClick(KagParameter* control, int x, int y)
{
    const Network* net = gCurrentNetwork.get();
    if (!HasMap(net)) return;
    const Layer& layer = MapLayer(*net);
    const TopoGrid g = GridOf(control, layer);
    // A click beside the grid selects the nearest cell's unit.
    const int column = std::clamp((x - g.CellLeft(0)) / std::max(g.cellWidth, 1), 0, g.columns - 1);
    // Heights above the grid are raised to its top before the division, and the clamp takes care
    // of those below it.
    const int row = std::clamp((std::max(y, g.CellTop(0)) - g.CellTop(0)) / std::max(g.cellHeight, 1), 0, g.rows - 1);
    // A click in the blank cells of a partial last row selects the last unit: with 10 units at
    // width 4, row 2 and column 3 give 12, cut to 10. A layer without units gives 0, which
    // OnTopoUnitNo lifts to 1.
    gTopoUnitNo = std::clamp(row * g.columns + column + 1, 0, layer.units);
    OnTopoUnitNo(nullptr);
}

int OnTopoUnitNo(KaParameter*)
{
    const Network* net = gCurrentNetwork.get();
    if (!HasMap(net)) {
        // Without a map the fields go back to their empty state, so nothing of an earlier network
        // stays on show.
        gTopoUnitNo = 1;
        gTopoActivation = 0.0;
        gTopoUnitName.clear();
        return 0;
    }
    ShowSelectedUnit(*net);
    CanvasRedraw(Map());
    return 0;
}

int OnTopoUnitName(KaParameter*)
{
    Network* net = gCurrentNetwork.get();
    if (!HasMap(net)) return 0;
    ClampUnitNo(*net);
    Layer& layer = net->layers[1];
    const std::vector<std::string>& names = ValueNames(*net);
    // Code 0 means no class. An empty name asks for it directly; an unknown name gets a message
    // and ends there too, so it also clears the class the unit had.
    int code = 0;
    if (!gTopoUnitName.empty()) {
        // The match is exact, including case, and the position found becomes a 1-based code: the
        // second name gives 2.
        const auto found = std::find(names.begin(), names.end(), gTopoUnitName);
        if (found != names.end()) code = static_cast<int>(found - names.begin()) + 1;
        else ShowErrorMsg(kMsgNotAValueName);
    }
    const std::size_t k = static_cast<std::size_t>(gTopoUnitNo - 1);
    // The labels may be shorter than the layer. The added ones are 0, no class, and if memory runs
    // out the function returns before any label is changed.
    if (layer.classLabels.size() < static_cast<std::size_t>(layer.units)) {
        try {
            layer.classLabels.resize(static_cast<std::size_t>(layer.units), 0.0);
        } catch (const std::bad_alloc&) {
            return ShowFatalMsg(20), 0;
        }
    }
    layer.classLabels[k] = code;
    if (code == 0) gTopoUnitName.clear();
    UnitClassesChanged();
    return 0;
}

const char* const* TopoMapBuildNameList(KagParameter*)
{
    const Network* net = gCurrentNetwork.get();
    if (!net) return nullptr;
    // The menu holds the value names, then "?" for no class, then the entry that opens the editor.
    // TopoMapNameUnits decodes the chosen index by this order, so the two must change together.
    gNameListTexts = ValueNames(*net);
    gNameListTexts.push_back("?");
    gNameListTexts.push_back(gUntitledText + "...");
    gNameList.clear();
    // Pointers are taken only once all texts are in place, because a push_back can move the
    // strings they point to.
    for (const std::string& t : gNameListTexts) gNameList.push_back(t.c_str());
    gNameList.push_back(nullptr);
    return gNameList.data();
}

namespace {

// The value-name editor on the network's first output variable, at its last
// value name, for naming units with a name the variable lacks so far.
void EditMapValueNames(const Network& net)
{
    // The editor counts variables from 1, inputs first, so the first output is inputs + 1.
    NormLoadVariableEditor(net.io.inputs + 1);
    const std::vector<std::string>& names = ValueNames(net);
    if (!names.empty()) {
        gAttributeValue = static_cast<int>(names.size());
        gAttributeLabel = names.back();
    }
    KagOpenWindowByName(":Attribute Type");
    CanvasRedraw(Map());
}

}  // namespace

void TopoMapNameUnits(KagParameter*, int index)
{
    const Network* net = gCurrentNetwork.get();
    if (!net) return;
    const int count = static_cast<int>(ValueNames(*net).size());
    // With 3 value names, indexes 0 to 2 are names, 3 is "?" and 4 opens the editor; anything else
    // is ignored.
    if (index < 0 || index > count + 1) return;
    if (index == count + 1) {
        if (net->io.outputs > 0) EditMapValueNames(*net);
    } else {
        if (index < count) gTopoUnitName = ValueNames(*net)[static_cast<std::size_t>(index)];
        else gTopoUnitName.clear();
        // Goes through the field's own handler, so a menu choice is stored exactly as a typed name
        // is.
        OnTopoUnitName(nullptr);
    }
    KagRefreshAllControls();
}

int OnTopoPatternName(KaParameter*)
{
    PatternSet* set = gCurrentPatternSet.get();
    // An empty set is turned away here because the clamp below needs an upper bound of at least 1.
    if (!set || set->cases < 1) return 0;
    gTopoPatternNo = std::clamp(gTopoPatternNo, 1, set->cases);
    set->caseNames[static_cast<std::size_t>(gTopoPatternNo - 1)] = gTopoPatternName;
    gPatternsModified = 1;
    NotifyChanged(EngineChange::Cases);
    return 0;
}

// Choosing a case number runs that case at once.
int OnTopoPatternNo(KaParameter* row) { return OnTopoRun(row); }

int OnTopoRun(KaParameter*)
{
    // The checks come before any change, so a refused run leaves the selection and the distances
    // as they were.
    if (!gCurrentNetwork || !gCurrentPatternSet) return ShowErrorMsg(kMsgNoDocuments), 0;
    if (!NetInputsMatchPatterns()) return ShowErrorMsg(17), 0;
    Network& net = *gCurrentNetwork;
    const PatternSet& set = *gCurrentPatternSet;
    if (net.LayerCount() < 2) return ShowErrorMsg(4), 0;
    if (net.layers[1].psp != &gPspTable[kPspRadial]) return ShowErrorMsg(kMsgNotRadial), 0;
    // Only a case with a whole time window before it can be run.
    const int first = net.io.Lead() + 1;
    // With a lead of 3, the first case that can be run is 4, and a set of 3 cases is refused. This
    // also keeps the bounds of the clamp below in order.
    if (set.cases < first) return ShowErrorMsg(kMsgTooFewCases), 0;
    gTopoPatternNo = std::clamp(gTopoPatternNo, first, set.cases);
    gTopoPatternName = set.caseNames[static_cast<std::size_t>(gTopoPatternNo - 1)];
    gTrainRmsError = gVerifyRmsError = 0.0;
    Layer& input = net.layers[0];
    std::vector<double> caseVector;
    try {
        caseVector.assign(static_cast<std::size_t>(net.io.inputs) * std::max(net.io.steps, 1) + 1, kMissingValue);
        // Sized for the larger of the layer and the encoded time window, since the encoder writes
        // straight into these outputs.
        input.outputs.resize(static_cast<std::size_t>(std::max(input.units, net.io.inputUnits * net.io.steps)), 0.0);
    } catch (const std::bad_alloc&) {
        return ShowFatalMsg(20), 0;
    }
    if (!CaseGatherLaggedInputs(set, gTopoPatternNo - 1, caseVector.data(), net.io)) return ShowErrorMsg(17), 0;
    CaseEncodeInputs(caseVector.data(), input.outputs.data(), net.io);
    // The distances are computed from the input layer's outputs, so the case must have been
    // encoded by now.
    NetKohonenDistances(&net);
    const Layer& layer = net.layers[1];
    // The smallest distance wins, and the strict comparison gives a tie to the lower unit:
    // distances 0.4, 0.1, 0.1 select unit 2.
    int winner = 0;
    for (int k = 1; k < layer.units; ++k)
        if (layer.outputs[static_cast<std::size_t>(k)] < layer.outputs[static_cast<std::size_t>(winner)]) winner = k;
    gTopoUnitNo = winner + 1;
    ShowSelectedUnit(net);
    CanvasRedraw(Map());
    RedrawNetDisplay();
    return 0;
}
