// The weights matrix of the network window, the selected layer's outputs
// in their matrix and bar chart, and the unit inserts and deletes made by
// inserting or deleting weight-matrix columns.
#include <algorithm>
#include <string>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/net_display.h"
#include "analysis/change_marks.h"
#include "analysis/topo_map.h"
#include "analysis/view_refresh.h"
#include "engine/cases/pattern_cache.h"
#include "engine/core/report.h"
#include "engine/core/text_lines.h"
#include "engine/network/net_editing.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "gui/kag_parameter.h"

namespace {

// The refusals of NetWeightsMatrixInsertColumns, passed to ShowErrorMsg by number; zero there
// means that nothing was refused.
constexpr int kMsgAllWeightsView = 184;
constexpr int kMsgDeleteInputs = 169;
constexpr int kMsgDeleteOutputs = 170;
constexpr int kMsgDeleteEvery = 171;
constexpr int kMsgInsertInputs = 172;
constexpr int kMsgInsertOutputs = 173;
constexpr int kMsgKernelLayer = 186;

bool AllWeightsShown() { return gNetWeightsShown.value == 1; }

// gNetLayer counts from 1 and may be out of range, so it is clamped before it becomes an index: in
// a network of three layers, 0 gives layer 0 and 7 gives layer 2. The network must have at least
// one layer.
int SelectedLayer(const Network& net) { return std::clamp(gNetLayer, 1, net.LayerCount()) - 1; }

// What a row of the weights view stands for: the threshold of the column's
// unit, a weight from a source unit, or a pair of units that no weight joins.
struct RowSource {
    enum Kind { kNone, kThreshold, kWeight } kind = kNone;
    // For a weight this also serves as the index into the column layer's connections, so
    // connection record k is taken to come from layer k. For a threshold it holds the column's own
    // layer.
    int layer = 0;  // the source unit's layer
    int unit = 0;
};

// The column's unit: (layer, unit).
bool ColumnUnit(const Network& net, int column, int* layer, int* unit)
{
    if (column < 0) return false;
    if (AllWeightsShown()) {
        // The columns of the all-weights view skip the input layer, whose units have no incoming
        // weights: with 2 inputs, column 0 is global unit 2, the first unit of the next layer.
        const int global = net.layers.front().units + column;
        if (global >= NetUnitCount(&net)) return false;
        NetLocateUnit(&net, global, layer, unit);
        return true;
    }
    const int l = SelectedLayer(net);
    if (column >= net.layers[l].units) return false;
    *layer = l;
    *unit = column;
    return true;
}

// The row of a view whose column unit lies in `columnLayer`.
RowSource SourceOfRow(const Network& net, int columnLayer, int row)
{
    RowSource s;
    if (AllWeightsShown()) {
        if (row == 0) return {RowSource::kThreshold, columnLayer, 0};
        // Row 0 is the threshold row, so the units start one row down. They are counted from the
        // first input, unlike the columns.
        const int global = row - 1;
        if (global < 0 || global >= NetUnitCount(&net)) return s;
        NetLocateUnit(&net, global, &s.layer, &s.unit);
        s.kind = RowSource::kWeight;
        return s;
    }
    // The input layer has no threshold row; in the other layers the row number must be shifted
    // before it is matched against the source units.
    if (columnLayer > 0) {
        if (row == 0) return {RowSource::kThreshold, columnLayer, 0};
        --row;
    }
    // The layer's connection records in source order, each as many rows as
    // it has source units.
    const Layer& layer = net.layers[columnLayer];
    // With records of 2 and 3 source units under a threshold row, view row 4 arrives here as 3;
    // the first record takes off 2, which leaves unit 1 of record 1. A row past the last record
    // falls out as kNone.
    for (int src = 0; src < static_cast<int>(layer.connections.size()); ++src) {
        const int units = layer.connections[src].sourceUnits;
        if (row < units) return {RowSource::kWeight, src, row};
        row -= units;
    }
    return s;
}

bool HasThresholdRow(const Network& net) { return AllWeightsShown() || SelectedLayer(net) > 0; }

// Cells that have no weight behind them share this one address, so the grid gets a readable cell
// holding the missing value instead of a null pointer.
double gPlaceholder = kMissingValue;
// Holds the text of the last label asked for. The label functions return a pointer into it, so
// that pointer is good only until the next label call.
std::string gLabel;

}  // namespace

// A positive count inserts units before column `at` and a negative one deletes them from there.
// Returns 1 when the layer was changed, and 0 when the request was refused, did not fit or failed.
int NetWeightsMatrixInsertColumns(KagParameter*, int at, int count)
{
    if (!gCurrentNetwork || count == 0) return 0;
    Network& net = *gCurrentNetwork;
    const int l = SelectedLayer(net);
    const int last = net.LayerCount() - 1;
    const bool kohonen = net.type == kNetKohonen;
    const bool kernel = net.type == kNetProbabilistic || net.type == kNetRegression;
    int refusal = 0;
    // The first rule that applies gives the message. The all-weights view comes first because its
    // column numbers run across layers and would not fit the selected layer. A Kohonen network is
    // exempt from the output-layer rules, so its last layer can be resized here.
    if (AllWeightsShown()) refusal = kMsgAllWeightsView;
    else if (count < 0 && l == 0) refusal = kMsgDeleteInputs;
    else if (count < 0 && l == last && !kohonen) refusal = kMsgDeleteOutputs;
    else if (count > 0 && l == 0) refusal = kMsgInsertInputs;
    else if (count > 0 && l == last && !kohonen) refusal = kMsgInsertOutputs;
    else if (at == 0 && -count == net.layers[l].units) refusal = kMsgDeleteEvery;
    else if (l == 2 && kernel) refusal = kMsgKernelLayer;
    if (refusal) {
        ShowErrorMsg(refusal);
        return 0;
    }
    const int units = net.layers[l].units;
    // For a deletion, at - count is the end of the range: deleting 3 units at 3 from a layer of 5
    // would end at 6 and is dropped without a message.
    if (at < 0 || at > units || (count < 0 && at - count > units)) return 0;
    // Training ends only once the request has passed the checks above, so a refused one leaves it
    // running, and before the units it works on are changed.
    TrnEndAlgorithm(&net);
    // The range lies inside the layer, so a failure here is memory.
    if (!NetInsertUnits(l, at, count)) {
        ReportOutOfMemory();
        return 0;
    }
    // NetWeightsMatrixCell splits its index by this column count, so it has to match the layer
    // before anything is redrawn.
    gNetWeightsMatrix.columns = gCurrentNetwork->layers[l].units;
    MarkNetworkChanged();
    // The Units field, the activation views and the main title follow the
    // layer's new count, whichever way the units came or went.
    RefreshNetworkControls();
    KagRefreshAllControls();
    RedrawNetDisplay();
    return 1;
}

// Returns the address of the stored value, so an edit through it changes the network directly.
// Null means that the column stands for no unit; the placeholder means that the unit exists but
// the row has no value for it.
double* NetWeightsMatrixCell(MatrixModel* model, int index)
{
    if (!gCurrentNetwork || !model || model->columns < 1 || index < 0) return nullptr;
    Network& net = *gCurrentNetwork;
    // Cells are numbered row by row: with 4 columns, index 9 is row 2, column 1.
    const int column = index % model->columns, row = index / model->columns;
    int l = 0, u = 0;
    if (!ColumnUnit(net, column, &l, &u)) return nullptr;
    Layer& layer = net.layers[l];
    const RowSource s = SourceOfRow(net, l, row);
    // The shared cell is writable, so it is set back before each use in case something was stored
    // in it.
    gPlaceholder = kMissingValue;
    if (s.kind == RowSource::kThreshold)
        return u < static_cast<int>(layer.thresholds.size()) ? &layer.thresholds[u] : &gPlaceholder;
    if (s.kind != RowSource::kWeight) return &gPlaceholder;
    // In the all-weights view only the layer just before feeds a unit.
    if (AllWeightsShown() && s.layer != l - 1) return &gPlaceholder;
    if (s.layer >= static_cast<int>(layer.connections.size())) return &gPlaceholder;
    LayerConnection& conn = layer.connections[s.layer];
    if (s.unit >= conn.sourceUnits || u >= conn.destinationUnits) return &gPlaceholder;
    // The weights are kept as one row per destination unit, so the source unit is the offset
    // within the row of `u`.
    return conn.Row(u) + s.unit;
}

// Serves two matrices: it names the columns of the weights view and the rows of the activations
// matrix, where the second argument is a row. The model's address tells them apart. The text is
// empty when there is no such unit.
const char* NetLayerUnitLabel(MatrixModel* model, int column)
{
    gLabel.clear();
    if (!gCurrentNetwork) return gLabel.c_str();
    const Network& net = *gCurrentNetwork;
    int l = 0, u = 0;
    if (model == &gNetActivationsMatrix) {
        l = SelectedLayer(net);
        u = column;
        if (u < 0 || u >= net.layers[l].units) return gLabel.c_str();
    } else if (!ColumnUnit(net, column, &l, &u)) {
        return gLabel.c_str();
    }
    gLabel = NetUnitName(&net, l, u);
    return gLabel.c_str();
}

std::string* NetWeightsMatrixColumnNameSlot(MatrixModel*, int column)
{
    if (!gCurrentNetwork) return nullptr;
    Network& net = *gCurrentNetwork;
    int l = 0, u = 0;
    if (!ColumnUnit(net, column, &l, &u)) return nullptr;
    std::vector<std::string>& names = net.layers[l].unitNames;
    // Null when the unit has no entry in the name list; NetLayerUnitLabel can still give such a
    // unit a label through NetUnitName.
    return u < static_cast<int>(names.size()) ? &names[u] : nullptr;
}

const char* NetWeightsMatrixRowName(MatrixModel*, int row)
{
    gLabel.clear();
    if (!gCurrentNetwork) return gLabel.c_str();
    const Network& net = *gCurrentNetwork;
    // The column layer decides here whether row 0 is a threshold and whose records are walked. The
    // all-weights view has columns from several layers, but its rows don't depend on which one is
    // passed.
    const int columnLayer = AllWeightsShown() ? std::min(1, net.LayerCount() - 1) : SelectedLayer(net);
    const RowSource s = SourceOfRow(net, columnLayer, row);
    if (s.kind == RowSource::kThreshold) gLabel = gThresholdRowText;
    else if (s.kind == RowSource::kWeight) gLabel = NetUnitName(&net, s.layer, s.unit);
    return gLabel.c_str();
}

int NetWeightsMatrixMarkTest(MatrixModel*, int row)
{
    // Draws the line above row 1, between the threshold row and the first weight. The input layer
    // on its own has no threshold row and so gets no line.
    return row == 1 && gCurrentNetwork && HasThresholdRow(*gCurrentNetwork) ? 1 : 0;
}

// A weight typed by hand makes the run results and the error figures out of date, and the epoch
// count no longer describes these weights, so it starts again from zero.
void NetWeightsMatrixAfterEdit(KagParameter*)
{
    gNetworkModified = 1;
    ResetRunResults();
    WinFreqClearMatrix();
    gEpochCount = 0;
}

// Sets the mark alone, since NetWeightsMatrixInsertColumns has already reset the results and
// redrawn the views.
void NetWeightsMatrixModified(KagParameter*) { gNetworkModified = 1; }

MatrixModel NetWeightsModel()
{
    MatrixModel m;
    m.editable = 1;
    m.insertColumns = NetWeightsMatrixInsertColumns;
    m.cell = NetWeightsMatrixCell;
    m.columnName = NetLayerUnitLabel;
    m.editableColumnName = NetWeightsMatrixColumnNameSlot;
    m.rowName = NetWeightsMatrixRowName;
    m.rowSeparator = NetWeightsMatrixMarkTest;
    m.afterCellEdit = NetWeightsMatrixAfterEdit;
    m.afterColumnsChanged = NetWeightsMatrixModified;
    m.formatCell = MatrixFormatCellBlankMissing;
    m.parseCell = MatrixParseCell;
    return m;
}

// The matrix has a single column, so the index is the unit's number in the selected layer. Null
// past the last output.
double* NetActivationsMatrixCell(MatrixModel*, int index)
{
    if (!gCurrentNetwork || index < 0) return nullptr;
    Layer& layer = gCurrentNetwork->layers[SelectedLayer(*gCurrentNetwork)];
    return index < static_cast<int>(layer.outputs.size()) ? &layer.outputs[index] : nullptr;
}

MatrixModel NetActivationsModel()
{
    MatrixModel m;
    m.columns = 1;
    m.cell = NetActivationsMatrixCell;
    m.columnName = MatrixColumnLabel;
    m.rowName = NetLayerUnitLabel;
    return m;
}

double NetActivationsBarValue(BarChartModel*, int bar)
{
    if (!gCurrentNetwork || bar < 0) return 0.0;
    const Layer& layer = gCurrentNetwork->layers[SelectedLayer(*gCurrentNetwork)];
    return bar < static_cast<int>(layer.outputs.size()) ? layer.outputs[bar] : 0.0;
}

// NetLayerUnitLabel compares against the address of this object, so a copy of the model would be
// labelled as if it were the weights matrix.
MatrixModel gNetActivationsMatrix = NetActivationsModel();
MatrixModel gNetWeightsMatrix = NetWeightsModel();
