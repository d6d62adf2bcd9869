/*
 * Gives the matrix views pointers straight into the class priors, the loss coefficients and the
 * second layer's class labels, so an edited cell changes the stored value itself. The cell
 * callbacks check their bounds on every call and hand out the shared missing cell when nothing
 * fits. The three model builders tie the callbacks to the global matrices at the end. An edit of a
 * unit's class runs on into UnitClassesChanged, which drops what was computed with the old label.
 */
#include "analysis/class_tables.h"

#include <cstdlib>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/computed_cells.h"
#include "analysis/net_display.h"
#include "analysis/results_matrices.h"
#include "analysis/run_one_matrices.h"
#include "analysis/view_refresh.h"
#include "analysis/win_frequency.h"
#include "engine/core/string_helpers.h"
#include "engine/core/text_lines.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "gui/kag_parameter.h"
#include "views/canvas_view.h"

namespace {

// The layers (0-based) the loss coefficients join.
constexpr int kLossSource = 2;
constexpr int kLossLayer = 3;

// The size test comes before the indexing because a nonzero size proves that the network has four
// layers. A link that is not connected also gives null.
LayerConnection* LossConnection()
{
    Network* net = gCurrentNetwork.get();
    if (!net || ProbabilisticLossSize() == 0) return nullptr;
    LayerConnection& conn = net->layers[kLossLayer].connections[kLossSource];
    return conn.Connected() ? &conn : nullptr;
}

Layer* UnitClassLayer()
{
    Network* net = gCurrentNetwork.get();
    return net && net->LayerCount() > 1 ? &net->layers[1] : nullptr;
}

void UnitClassesEdited(KagParameter*) { UnitClassesChanged(); }

}  // namespace

void UnitClassesChanged()
{
    // The flag, the results and the win frequencies are dealt with before the redraws, so the
    // views are not drawn again from figures that rest on the old labels.
    gNetworkModified = 1;
    ResetRunResults();
    WinFreqClearMatrix();
    RefreshMatrixNamed("net_weights_matrix");
    RefreshMatrixNamed("class_matrix");
    CanvasRedraw(KagFindParameter("topo_map"));
    RedrawNetDisplay();
}

double* ProbabilisticPriorsMatrixCell(MatrixModel*, int index)
{
    if (index < 0 || index >= static_cast<int>(gClassPriors.size())) return MissingCell();
    return &gClassPriors[static_cast<std::size_t>(index)];
}

int ProbabilisticLossSize()
{
    const Network* net = gCurrentNetwork.get();
    if (!net || net->type != kNetProbabilistic || net->LayerCount() != 4) return 0;
    const int n = net->layers[kLossSource].units;
    // The table must be square, classes by classes: layers of 3 and 4 units give 0, which
    // LossConnection takes as no loss matrix.
    return n == net->layers[kLossLayer].units ? n : 0;
}

double* ProbabilisticLossMatrixCell(MatrixModel* model, int index)
{
    LayerConnection* conn = LossConnection();
    const int n = model ? model->columns : 0;
    // The model's column count can lag behind a newly current network, so it must agree with both
    // layers before it is used to split the index.
    if (!conn || n <= 0 || n != conn->sourceUnits || n != conn->destinationUnits || index < 0 || index >= n * n)
        return MissingCell();
    // Cells are numbered row by row, while Row(c) holds the weights into destination unit c. With
    // n = 3, index 5 gives r = 1 and c = 2, the weight at Row(2) + 1.
    const int r = index / n, c = index % n;
    return conn->Row(c) + r;
}

double* ClassMatrixCell(MatrixModel*, int index)
{
    Layer* layer = UnitClassLayer();
    // The label list may be shorter than the layer, so the index is tested against both.
    if (!layer || index < 0 || index >= layer->units || index >= static_cast<int>(layer->classLabels.size()))
        return MissingCell();
    return &layer->classLabels[static_cast<std::size_t>(index)];
}

const char* ClassMatrixColumnName(MatrixModel*, int column)
{
    const Layer* layer = UnitClassLayer();
    if (!layer || column < 0 || column >= layer->units) return nullptr;
    // The name sits in TitleText's shared buffer and is valid only until the next title is made.
    return TitleText(NetUnitName(gCurrentNetwork.get(), 1, column));
}

// Codes from 1 up to the number of labels show the label. Code 0, a missing value or a code past
// the list shows a question mark: with two labels, 2 gives the second and 3 gives "?".
void ClassMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const double* cell = ClassMatrixCell(model, index);
    const std::vector<std::string>* labels = NetOutputValueNames(0);
    const double code = cell ? *cell : kMissingValue;
    if (labels && code != kMissingValue && code >= 1.0 && code <= static_cast<double>(labels->size())) {
        text = (*labels)[static_cast<std::size_t>(code) - 1];
        return;
    }
    text.assign(1, '?');
}

double ClassMatrixParseCell(MatrixModel*, int, const char* text)
{
    const std::vector<std::string>* labels = NetOutputValueNames(0);
    if (!labels || !text) return 0.0;
    // Labels are tried before numbers, so a label spelled "2" wins over the second position. With
    // labels A, B and C, "b" gives 2, "3" gives 3 and "7" gives 0, no class.
    for (std::size_t k = 0; k < labels->size(); ++k)
        if (SameTextIgnoringCase((*labels)[k], text)) return static_cast<double>(k + 1);
    const long number = std::strtol(text, nullptr, 10);
    return number >= 1 && number <= static_cast<long>(labels->size()) ? static_cast<double>(number) : 0.0;
}

const std::vector<std::string>* ClassMatrixCellLabels(MatrixModel*, int) { return NetOutputValueNames(0); }

MatrixModel ProbabilisticPriorsModel()
{
    MatrixModel m;
    m.rows = 1;
    m.editable = 1;
    m.cell = ProbabilisticPriorsMatrixCell;
    m.columnName = ClassLabelName;
    m.rowName = MatrixRowLabel;
    return m;
}

MatrixModel ProbabilisticLossModel()
{
    MatrixModel m;
    m.editable = 1;
    m.cell = ProbabilisticLossMatrixCell;
    m.columnName = ClassLabelName;
    m.rowName = ClassLabelName;
    // A loss coefficient is a real network weight, so an edit here is followed up by the same
    // handler as one in the weights matrix.
    m.afterCellEdit = NetWeightsMatrixAfterEdit;
    return m;
}

MatrixModel ClassModel()
{
    MatrixModel m;
    m.rows = 1;
    m.editable = 1;
    m.cell = ClassMatrixCell;
    m.columnName = ClassMatrixColumnName;
    m.rowName = MatrixRowLabel;
    m.formatCell = ClassMatrixFormatCell;
    m.parseCell = ClassMatrixParseCell;
    m.cellChoices = ClassMatrixCellLabels;
    m.afterCellEdit = UnitClassesEdited;
    return m;
}

MatrixModel gProbabilisticPriorsMatrix = ProbabilisticPriorsModel();
MatrixModel gProbabilisticLossMatrix = ProbabilisticLossModel();
MatrixModel gClassMatrix = ClassModel();
