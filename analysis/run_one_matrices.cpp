// What the run-one and one-off matrices show: the run-one case read live
// from the pattern set, its outputs with targets and errors, their titles,
// texts, colours and value labels.
#include "analysis/run_one_matrices.h"

#include <algorithm>
#include <cstdio>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/computed_cells.h"
#include "analysis/run_one.h"
#include "analysis/run_results.h"
#include "documents/pattern_matrix_model.h"
#include "engine/core/string_helpers.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"

namespace {

// Agreement codes of a nominal output's error row.
constexpr double kRight = 1001.0;
// OutputLabelList gives out these codes and RunOutputsFormatValue turns them into words, so a
// change must suit both.
constexpr double kWrong = 1000.0;

// The format may use one or two %d. With one, `b` is passed but ignored, as printf allows.
std::string Numbered(const char* format, int a, int b = 0)
{
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

const std::vector<std::string>* InputValueNames(int column)
{
    const Network* net = gCurrentNetwork.get();
    if (!net || net->io.steps < 1) return nullptr;
    // Each input variable spans `steps` columns: with 3 steps, column 7 belongs to variable 2.
    const int k = column / net->io.steps;
    if (k < 0 || k >= net->io.inputs) return nullptr;
    // The list may be empty, unlike the result of NetOutputValueNames, which turns an empty list
    // into null.
    return &net->io.nominalValues[k];
}

std::string ResultWord(int i) { return i < static_cast<int>(gResultWords.size()) ? gResultWords[i] : std::string(); }

// Kind 0: rows of kind 0 and 1 are values, rows of kind 2 errors.
std::string RunOutputsFormatValue(int rowKind, int j, double v)
{
    const std::vector<std::string>* names = NetOutputValueNames(j);
    // Missing errors also go this way, so they read "?" and not as a disagreement.
    if (rowKind != 2 || v == kMissingValue) return ValueText(names, v);
    // Word 0 stands for agreement, word 1 for anything else.
    if (names) return ResultWord(v == kRight ? 0 : 1);
    return FormatShortNumber(v);
}

std::string OutputColumnTitle(int kind, int j)
{
    const Network* net = gCurrentNetwork.get();
    if (!net) return std::string();
    switch (kind) {
    // These columns are units of the last layer, not output variables; winner weights below take
    // their names from the layer before it.
    case kResultActivations: return NetUnitName(net, net->LayerCount() - 1, j);
    case kResultWinnerWeights: return NetUnitName(net, net->LayerCount() - 2, j);
    case kResultWinnerNumber: return gWinnerColumnText;
    default: {
        // Output variables follow the inputs: with 4 inputs, column 1 is variable 5 and, if
        // unnamed, is titled "a6".
        const int v = net->io.inputs + j;
        if (v >= net->io.Variables()) return std::string();
        return net->io.names[v].empty() ? Numbered("a%d", v + 1) : net->io.names[v];
    }
    }
}

const char* OutputsLabelList(int kind, int column, int k, double* value)
{
    // Columns of these kinds stand for units, so the value names of an output variable would not
    // fit them.
    if (kind == kResultActivations || kind == kResultWinnerWeights) return nullptr;
    return OutputLabelList(column, k, value);
}

// The one-off matrices show their model's own vector; a cell beyond it
// shows missing.
double* VectorCell(MatrixModel* model, int index)
{
    double* cell = MatrixVectorCell(model, index);
    return cell ? cell : MissingCell();
}

// The same clamp as in analysis/run_one.cpp, so titles and texts follow the kind the columns were
// sized for.
int RunoneKind() { return std::clamp(gRunoneOutputsShown.value, 0, 3); }
int OneoffKind() { return std::clamp(gOneoffOutputsShown.value, 0, 3); }

// Output variables show values and agreement words; other kinds plain numbers.
void OutputsFormatCell(int kind, MatrixModel* model, int index, std::string& text)
{
    if (kind != kResultOutputs || !model || model->columns <= 0) return MatrixFormatCell(model, index, text);
    const double* v = model->cell ? model->cell(model, index) : nullptr;
    // Cells are numbered row by row: with 2 columns, index 5 is row 2, column 1, the error of
    // output 1. A single-row matrix has only row kind 0.
    text = v ? RunOutputsFormatValue(index / model->columns % 3, index % model->columns, *v) : std::string();
}

}  // namespace

const std::vector<std::string>* NetOutputValueNames(int k)
{
    const Network* net = gCurrentNetwork.get();
    if (!net || k < 0 || k >= net->io.outputs) return nullptr;
    // Value lists are stored by variable, inputs first, hence the offset.
    const std::vector<std::string>& names = net->io.nominalValues[static_cast<std::size_t>(net->io.inputs + k)];
    return names.empty() ? nullptr : &names;
}

std::string ValueText(const std::vector<std::string>* names, double v)
{
    if (v == kMissingValue) return "?";
    const int n = names ? static_cast<int>(names->size()) : 0;
    const int k = static_cast<int>(v);
    // Names are numbered from 1 and fractions are cut off: 2.9 gives the second name, while 0.5 is
    // shown as a number.
    if (k >= 1 && k <= n) return (*names)[static_cast<std::size_t>(k - 1)];
    return FormatShortNumber(v);
}

double* RunoneInputsMatrixCell(MatrixModel*, int index)
{
    const Network* net = gCurrentNetwork.get();
    PatternSet* set = gCurrentPatternSet.get();
    if (!net || !set || index < 0 || index >= net->io.inputs * net->io.steps) return MissingCell();
    const int k = index / net->io.steps, s = index % net->io.steps;
    // Steps run from oldest to newest. Pattern 10 with 3 steps and a lookahead of 1 reads rows 6,
    // 7 and 8, while the case itself is row 9 counted from 0.
    const int row = gRunonePattern - net->io.steps - net->io.lookahead + s;
    const int column = PatFlaggedColumn(set->inputFlags, k);
    if (row < 0 || row >= set->cases || column < 0) return MissingCell();
    // The address lies in the pattern set itself, so the matrix shows the set's present values,
    // not those gathered for the last run.
    return &set->rows[row][column];
}

double* RunoneOutputsMatrixCell(MatrixModel* model, int index)
{
    const int columns = model ? model->columns : 0;
    if (columns <= 0 || index < 0 || index >= columns * model->rows) return MissingCell();
    const int row = index / columns, j = index % columns;
    // Row 0 comes from the stored result. With fewer than 3 rows there are no targets to show, so
    // the index is used as it is.
    if (row == 0 || model->rows < 3)
        return index < static_cast<int>(gRunoneOutputs.size()) ? &gRunoneOutputs[index] : MissingCell();
    const PatternSet* set = gCurrentPatternSet.get();
    const int c = gRunonePattern - 1;
    const int column = set ? PatFlaggedColumn(set->outputFlags, j) : -1;
    // The network, set or pattern number may have changed since the matrix was sized, so each
    // index is checked again.
    if (column < 0 || c < 0 || c >= set->cases || j >= static_cast<int>(gRunoneOutputs.size())) return MissingCell();
    const double target = set->Value(c, column);
    if (row == 1) return ComputedCell(target);
    const double output = gRunoneOutputs[j];
    if (output == kMissingValue || target == kMissingValue) return MissingCell();
    // Nominal values are class numbers whose difference means nothing, so the cell holds an
    // agreement code instead.
    if (set->IsNominal(column))
        return ComputedCell(static_cast<int>(output) == static_cast<int>(target) ? kRight : kWrong);
    // Output minus target, the sign RunAllStatistics uses too: 0.7 against 1.0 gives -0.3.
    return ComputedCell(output - target);
}

const char* RunInputsMatrixColumnName(MatrixModel*, int column)
{
    const Network* net = gCurrentNetwork.get();
    if (!net || net->io.steps < 1) return nullptr;
    const int steps = net->io.steps;
    // The lag counts down to 1 at the newest step. With 3 steps, column 4 is variable 1 at lag 2,
    // titled with its name and "-2".
    const int k = column / steps, lag = steps - column % steps;
    if (k < 0 || k >= net->io.inputs) return nullptr;
    const std::string& name = net->io.names[k];
    // With a single step there is no lag to tell apart, so the suffix is dropped.
    if (steps == 1) return TitleText(name.empty() ? Numbered("a%d", k + 1) : name);
    return TitleText(name.empty() ? Numbered("a%d-%d", k + 1, lag) : name + Numbered("-%d", lag));
}

const char* RunoneOutputsMatrixColumnName(MatrixModel*, int column)
{
    return gCurrentNetwork ? TitleText(OutputColumnTitle(RunoneKind(), column)) : nullptr;
}

const char* OneoffOutputsMatrixColumnName(MatrixModel*, int column)
{
    return gCurrentNetwork ? TitleText(OutputColumnTitle(OneoffKind(), column)) : nullptr;
}

const char* RunOutputsMatrixRowName(MatrixModel*, int row)
{
    const std::size_t r = static_cast<std::size_t>(row % 3);
    return r < gRunOutputRowNames.size() ? gRunOutputRowNames[r].c_str() : nullptr;
}

int RunoneInputsMatrixColour(int row, int column, int)
{
    if (row < 0 || column < 0) return 0;
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set) return 1;
    const int c = gRunonePattern - 1;
    // The whole row takes the colour of the case's subset; a pattern number outside the set is
    // coloured as ignored.
    return SubsetColour(c >= 0 && c < set->cases ? set->subsetCodes[c] : kSubsetIgnored);
}

void RunInputsMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const double* v = model && model->cell ? model->cell(model, index) : nullptr;
    if (!v) {
        text.clear();
        return;
    }
    // The max keeps the remainder from dividing by zero when the model has no columns.
    text = ValueText(InputValueNames(index % std::max(model->columns, 1)), *v);
}

void RunoneOutputsMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    OutputsFormatCell(RunoneKind(), model, index, text);
}

void OneoffOutputsMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    OutputsFormatCell(OneoffKind(), model, index, text);
}

const char* RunInputsMatrixLabelList(int column, int k, double* value)
{
    const std::vector<std::string>* names = InputValueNames(column);
    // An empty list fails the upper bound at once, so numeric variables get no labels.
    if (!names || k < 0 || k >= static_cast<int>(names->size())) return nullptr;
    *value = k + 1;
    return (*names)[k].c_str();
}

const char* OutputLabelList(int column, int k, double* value)
{
    const std::vector<std::string>* names = NetOutputValueNames(column);
    const int n = names ? static_cast<int>(names->size()) : 0;
    // With 3 names, k from 0 to 2 gives values 1 to 3, k = 3 the wrong code and k = 4 the right
    // one. A numeric output has no labels at all.
    if (n == 0 || k < 0 || k > n + 1) return nullptr;
    if (k < n) {
        *value = k + 1;
        return (*names)[k].c_str();
    }
    *value = k == n ? kWrong : kRight;
    // The words are stored with agreement first, the reverse of the order in which the codes are
    // listed.
    const std::size_t word = k == n ? 1 : 0;
    return word < gResultWords.size() ? gResultWords[word].c_str() : nullptr;
}

const char* RunoneOutputsMatrixLabelList(int column, int k, double* value)
{
    return OutputsLabelList(RunoneKind(), column, k, value);
}

const char* OneoffOutputsMatrixLabelList(int column, int k, double* value)
{
    return OutputsLabelList(OneoffKind(), column, k, value);
}

MatrixModel RunoneInputsModel()
{
    MatrixModel m;
    m.cell = RunoneInputsMatrixCell;
    m.columnName = RunInputsMatrixColumnName;
    m.rowName = MatrixRowLabel;
    m.colour = RunoneInputsMatrixColour;
    m.formatCell = RunInputsMatrixFormatCell;
    m.valueLabel = RunInputsMatrixLabelList;
    return m;
}

MatrixModel RunoneOutputsModel()
{
    MatrixModel m;
    m.cell = RunoneOutputsMatrixCell;
    m.columnName = RunoneOutputsMatrixColumnName;
    m.rowName = RunOutputsMatrixRowName;
    m.formatCell = RunoneOutputsMatrixFormatCell;
    m.valueLabel = RunoneOutputsMatrixLabelList;
    return m;
}

double OneoffMatrixParse(MatrixModel*, int index, const char* text)
{
    // The matrix has one row, so the cell index is also the column.
    return gCurrentNetwork ? ParseNominalValue(InputValueNames(index), text) : kMissingValue;
}

const std::vector<std::string>* OneoffMatrixNominalList(MatrixModel*, int index)
{
    const std::vector<std::string>* names = InputValueNames(index);
    // Null tells the matrix that the cell has no choices, so an empty list must not be returned.
    return names && !names->empty() ? names : nullptr;
}

MatrixModel OneoffInputsModel()
{
    MatrixModel m;
    // Of the four models here, only this one is editable, so only it needs a parser and cell
    // choices.
    m.editable = 1;
    m.cell = VectorCell;
    m.columnName = RunInputsMatrixColumnName;
    m.rowName = MatrixRowLabel;
    m.formatCell = RunInputsMatrixFormatCell;
    m.parseCell = OneoffMatrixParse;
    m.cellChoices = OneoffMatrixNominalList;
    m.valueLabel = RunInputsMatrixLabelList;
    return m;
}

MatrixModel OneoffOutputsModel()
{
    MatrixModel m;
    m.cell = VectorCell;
    m.columnName = OneoffOutputsMatrixColumnName;
    // This matrix has one row, so only the first of the shared row names appears.
    m.rowName = RunOutputsMatrixRowName;
    m.formatCell = OneoffOutputsMatrixFormatCell;
    m.valueLabel = OneoffOutputsMatrixLabelList;
    return m;
}

// The builders set callbacks; analysis/run_one.cpp sets the sizes once a network is there.
MatrixModel gRunoneInputsMatrix = RunoneInputsModel();
MatrixModel gRunoneOutputsMatrix = RunoneOutputsModel();
MatrixModel gOneoffInputsMatrix = OneoffInputsModel();
MatrixModel gOneoffOutputsMatrix = OneoffOutputsModel();
