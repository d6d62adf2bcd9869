// What the run-all results, regression and classification views show.
#include "analysis/results_matrices.h"

#include <algorithm>
#include <cstdio>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/computed_cells.h"
#include "analysis/run_one_matrices.h"
#include "analysis/run_results.h"
#include "documents/pattern_matrix_model.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/string_helpers.h"
#include "engine/network/net_pattern_match.h"
#include "engine/network/unit_names.h"
#include "engine/numerics/principal_components.h"

namespace {

const char* Word(const std::vector<std::string>& words, std::size_t i)
{
    return i < words.size() ? words[i].c_str() : "";
}

// The name of network variable v, or "a" (or another prefix) and its 1-based number.
std::string VariableName(const Network& net, int v, const char* unnamed)
{
    // The number counts inputs and outputs together: with 4 inputs, an unnamed first output is
    // variable 4 and, under the prefix "a", reads a5.
    if (v >= 0 && v < net.io.Variables() && !net.io.names[v].empty()) return net.io.names[v];
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", unnamed, v + 1);
    return text;
}

int Outputs() { return gCurrentNetwork ? gCurrentNetwork->io.outputs : 0; }

bool KindZero() { return GetRunallLabelMode() == kResultOutputs; }

// Kind-0 columns with targets known: outputs, targets, errors, case error.
bool WithTargets() { return KindZero() && gCurrentNetwork && gCurrentPatternSet && NetMatchesPatterns(); }

// The case error stands alone after the groups: with 2 outputs there are 7 columns and it is
// column 6. The test c >= 2 keeps a matrix of one or two columns from having its last column taken
// for one.
bool CaseErrorColumn(int c, int columns) { return WithTargets() && c >= 2 && c == columns - 1; }

// Any code other than training and verification gives the test count, so the ignored code must not
// be passed.
int SubsetCount(const PatternSet& set, int code)
{
    return code == kSubsetTraining ? set.training : code == kSubsetVerification ? set.verification : set.test;
}

// The subset at position p of the subset list, -1 when there is none.
int SubsetAt(int p)
{
    // The statistics matrices have columns only for subsets with cases, so a position is not a
    // code: with the list {0, 2}, position 1 is code 2.
    const std::vector<int> list = NonEmptySubsetList();
    return p >= 0 && p < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(p)] : -1;
}

// The title of a column that shows one subset's figures of something:
// the subset's word, then what the column is about ("Training. species").
const char* SubsetColumnTitle(int subset, const std::string& what)
{
    return TitleText(std::string(Word(gRegSubsetNames, static_cast<std::size_t>(subset))) + ". " + what);
}

}  // namespace

// Defines the order of the subsets in the regression and classification matrices, which look it up
// anew for each cell through SubsetAt; without a pattern set it is empty and their cells are
// missing.
std::vector<int> NonEmptySubsetList()
{
    std::vector<int> list;
    const PatternSet* set = gCurrentPatternSet.get();
    if (!set) return list;
    for (int code = 0; code < 3; ++code)
        if (SubsetCount(*set, code) > 0) list.push_back(code);
    return list;
}

// ---- run-all results ----

namespace {

// Kind 0: the outputs, then (with targets known) the targets, the errors and
// the case error.
double* RunallCellOutputs(const Network& net, const PatternSet& set, int r, int c, int columns)
{
    if (r < net.io.Lead()) return MissingCell();  // the warm-up of a time series is not run
    const int outputs = net.io.outputs;
    // Without targets the columns are outputs alone, so c is the output index; the second bound
    // keeps it within the columns the pass stored.
    if (!WithTargets()) return c < outputs && c < gRunResultColumns ? ComputedCell(RunResult(r, c)) : MissingCell();
    // Tested before the division into groups, since with 2 outputs column 6 would give group 3,
    // which has no figures.
    if (CaseErrorColumn(c, columns)) {
        // One missing target hides the case error, even when the stored errors have an entry for
        // the row.
        for (int k = 0; k < outputs; ++k) {
            const int v = PatFlaggedColumn(set.outputFlags, k);
            if (v < 0 || set.Value(r, v) == kMissingValue) return MissingCell();
        }
        return r < static_cast<int>(gRunAllCaseErrors.size()) ? ComputedCell(gRunAllCaseErrors[r]) : MissingCell();
    }
    // Columns come in groups of one per output: with 2 outputs, column 5 is group 2, output 1, the
    // error of the second output.
    const int g = c / outputs, k = c % outputs;
    const int v = PatFlaggedColumn(set.outputFlags, k);
    switch (g) {
    case 0: return k < gRunResultColumns ? ComputedCell(RunResult(r, k)) : MissingCell();
    case 1: return v >= 0 ? ComputedCell(set.Value(r, v)) : MissingCell();
    case 2: return ComputedCell(CaseOutputError(r, k, v));
    default: return MissingCell();
    }
}

// The other kinds show what the pass stored, column for column.
double* StoredRunResult(int r, int c) { return c < gRunResultColumns ? ComputedCell(RunResult(r, c)) : MissingCell(); }

// These three read the stored results the same way, each filling one entry of kRunallCells; the
// unused parameters keep the signature that RunallCellFn asks for.
double* RunallCellActivations(const Network&, const PatternSet&, int r, int c, int) { return StoredRunResult(r, c); }
double* RunallCellConfidences(const Network&, const PatternSet&, int r, int c, int) { return StoredRunResult(r, c); }
double* RunallCellWinner(const Network&, const PatternSet&, int r, int c, int) { return StoredRunResult(r, c); }

using RunallCellFn = double* (*)(const Network&, const PatternSet&, int r, int c, int columns);
// By result kind: outputs, activations, winner's weights, winner's number.
constexpr RunallCellFn kRunallCells[] = {RunallCellOutputs, RunallCellActivations, RunallCellConfidences,
                                         RunallCellWinner};

std::string RunallOutputVariableName(const Network& net, int k) { return VariableName(net, net.io.inputs + k, "a"); }

std::string RunallTargetVariableName(const Network& net, int k)
{
    return Word(gRunallColumnPrefixes, 0) + RunallOutputVariableName(net, k);
}

// Kind-0 titles: outputs by their variable's name, targets and errors with
// their prefix before it, the case error by its own text.
const char* RunallColumnNameFormat(const Network& net, int column, int columns)
{
    const int outputs = net.io.outputs;
    if (outputs <= 0) return nullptr;
    // Comes before the grouping, which would title this column as an error: every group from 2 on
    // takes the default branch.
    if (CaseErrorColumn(column, columns)) return gCaseErrorColumnText.c_str();
    const int g = column / outputs, k = column % outputs;
    switch (g) {
    case 0: return TitleText(RunallOutputVariableName(net, k));
    case 1: return TitleText(RunallTargetVariableName(net, k));
    default: return TitleText(Word(gRunallColumnPrefixes, 1) + RunallOutputVariableName(net, k));
    }
}

}  // namespace

// The clamp keeps the result a valid index of the four entries of kRunallCells, whatever
// gRunResultKind holds.
int GetRunallLabelMode() { return std::clamp(gRunResultKind, 0, 3); }

double* RunallResultsMatrixCell(MatrixModel* model, int index)
{
    const Network* net = gCurrentNetwork.get();
    const PatternSet* set = gCurrentPatternSet.get();
    const int columns = model ? model->columns : 0;
    if (!net || !set || columns <= 0 || index < 0 || index >= columns * model->rows) return MissingCell();
    const int r = index / columns, c = index % columns;
    // The model, the stored results and the pattern set each have their own row count and can
    // disagree, so the row is tested against the other two as well before subsetCodes is read.
    // Ignored cases show as missing.
    if (r >= gRunResultRows || r >= set->cases || set->subsetCodes[r] == kSubsetIgnored) return MissingCell();
    return kRunallCells[GetRunallLabelMode()](*net, *set, r, c, columns);
}

const char* RunallResultsMatrixColumnName(MatrixModel* model, int column)
{
    const Network* net = gCurrentNetwork.get();
    if (!net || column < 0) return nullptr;
    switch (GetRunallLabelMode()) {
    case kResultActivations: return TitleText(NetUnitName(net, net->LayerCount() - 1, column));
    case kResultWinnerWeights: return TitleText(NetUnitName(net, net->LayerCount() - 2, column));
    case kResultWinnerNumber: return gWinnerColumnText.c_str();
    default: return RunallColumnNameFormat(*net, column, model ? model->columns : 0);
    }
}

int RunallResultsMatrixSeparatorTest(MatrixModel*, int column)
{
    const int outputs = Outputs();
    // Marks the first column of each group: with 2 outputs, columns 0, 2, 4 and 6, the last being
    // the case error.
    return KindZero() && outputs > 0 && column % outputs == 0 ? 1 : 0;
}

int RunallResultsMatrixColour(int row, int, int)
{
    const PatternSet* set = gCurrentPatternSet.get();
    if (row < 0 || !set || row >= set->cases) return 0;
    return SubsetColour(set->subsetCodes[row]);
}

void RunallResultsMatrixFormatCell(MatrixModel* model, int index, std::string& text)
{
    const int columns = model ? model->columns : 0;
    const int outputs = Outputs();
    if (!KindZero() || columns <= 0 || outputs <= 0 || CaseErrorColumn(index % columns, columns))
        return MatrixFormatCell(model, index, text);
    const double* cell = model->cell ? model->cell(model, index) : nullptr;
    const double v = cell ? *cell : kMissingValue;
    const int g = index % columns / outputs, k = index % columns % outputs;
    // For an output with value names, an error of 1.0 takes word 0 of gResultWords and any other
    // value word 1; RunallResultsMatrixLabelList uses the same pairing and must stay in step. A
    // missing error goes through ValueText like the outputs and targets.
    const std::vector<std::string>* names = NetOutputValueNames(k);
    // A number outside the value names cannot come from decoding; it shows as a number.
    if (g != 2 || v == kMissingValue) text = ValueText(names, v);
    else text = names ? Word(gResultWords, v == 1.0 ? 0 : 1) : FormatShortNumber(v);
}

// Gives the k-th label a cell of this column can take and the value it stands for. k counts from
// 0; null marks the end and leaves *value untouched. The case error column lies past the three
// groups and has no labels.
const char* RunallResultsMatrixLabelList(int column, int k, double* value)
{
    const int outputs = Outputs();
    if (!KindZero() || outputs <= 0 || column < 0 || column >= 3 * outputs || k < 0) return nullptr;
    const int j = column % outputs;
    const std::vector<std::string>* names = NetOutputValueNames(j);
    if (!names) return nullptr;
    if (column / outputs < 2) {
        if (k >= static_cast<int>(names->size())) return nullptr;
        *value = k + 1;
        return (*names)[static_cast<std::size_t>(k)].c_str();
    }
    if (k > 1) return nullptr;
    *value = k == 0 ? 0.0 : 1.0;
    return Word(gResultWords, k == 0 ? 1 : 0);
}

// ---- regression statistics ----

double* RegFactorsMatrixCell(MatrixModel* model, int index)
{
    const int columns = model ? model->columns : 0;
    if (columns <= 0 || index < 0 || index >= columns * model->rows) return MissingCell();
    const int r = index / columns, subset = SubsetAt(index % columns);
    // gRegOutput counts from 1, so a value below 1 means that no output is chosen and would index
    // before the start of the statistic.
    if (r >= kRegressionRows || subset < 0 || gRegOutput < 1) return MissingCell();
    const std::vector<double>& s = RegressionStatistic(r, subset);
    return gRegOutput <= static_cast<int>(s.size()) ? ComputedCell(s[static_cast<std::size_t>(gRegOutput - 1)])
                                                    : MissingCell();
}

const char* RegFactorsMatrixColumnName(MatrixModel*, int column)
{
    const Network* net = gCurrentNetwork.get();
    const int subset = SubsetAt(column);
    if (!net || subset < 0 || gRegOutput < 1 || gRegOutput > net->io.outputs) return nullptr;
    return SubsetColumnTitle(subset, VariableName(*net, net->io.inputs + gRegOutput - 1, "O"));
}

int RegFactorsMatrixColour(int row, int column, int)
{
    if (row < 0 || column < 0) return 0;
    const int subset = SubsetAt(column);
    return subset < 0 ? 0 : SubsetColour(subset);
}

// ---- confusion matrices ----

double* ConfusionCellValue(int row, int j, const std::vector<std::vector<double>>& m)
{
    const int classes = static_cast<int>(m.size());
    if (j < 0 || j >= classes || row < 0 || row >= classes + 4) return MissingCell();
    // Entries 0 to classes - 1 count the cases decoded as each class and the entry after them
    // counts the cases in total, so each vector needs classes + 1 entries. With 3 classes and {8,
    // 1, 0, 10} for class 0, decoded is 9 and the rows read 10 in total, 8 right, 1 wrong, 1 left
    // undecoded, then 8, 1 and 0.
    const std::vector<double>& counts = m[static_cast<std::size_t>(j)];
    double decoded = 0.0;
    for (int k = 0; k < classes; ++k) decoded += counts[static_cast<std::size_t>(k)];
    switch (row) {
    case 0: return ComputedCell(counts[static_cast<std::size_t>(classes)]);
    case 1: return ComputedCell(counts[static_cast<std::size_t>(j)]);
    case 2: return ComputedCell(decoded - counts[static_cast<std::size_t>(j)]);
    case 3: return ComputedCell(counts[static_cast<std::size_t>(classes)] - decoded);
    default: return ComputedCell(counts[static_cast<std::size_t>(row - 4)]);
    }
}

double* ClassFactorsMatrixCell(MatrixModel* model, int index)
{
    const int columns = model ? model->columns : 0;
    if (columns <= 0 || gClassCount <= 0 || index < 0 || index >= columns * model->rows) return MissingCell();
    const int c = index % columns;
    // Columns form one block of gClassCount classes per subset: with 3 classes, column 4 is
    // position 1 of the subset list, class 1.
    const int subset = SubsetAt(c / gClassCount);
    if (subset < 0) return MissingCell();
    return ConfusionCellValue(index / columns, c % gClassCount, SubsetConfusion(subset));
}

const char* ClassLabelName(MatrixModel*, int number)
{
    const std::vector<std::string>* names = NetOutputValueNames(gClassOutput - 1);
    if (!names || number < 0) return nullptr;
    // The remainder keeps the index within the names when there are more classes than names.
    return (*names)[static_cast<std::size_t>(number) % names->size()].c_str();
}

// The blocks of classes tell their subsets apart by more than their colour:
// every column names its subset besides its target class.
const char* ClassFactorsMatrixColumnName(MatrixModel* model, int column)
{
    if (gClassCount <= 0 || column < 0) return nullptr;
    const int subset = SubsetAt(column / gClassCount);
    const char* label = ClassLabelName(model, column % gClassCount);
    return subset < 0 || !label ? nullptr : SubsetColumnTitle(subset, label);
}

const char* ClassFactorsMatrixRowName(MatrixModel* model, int row)
{
    if (row < 0) return nullptr;
    // The first four rows are the totals, in the order of the cases in ConfusionCellValue; from
    // row 4 on each row is a decoded class.
    if (row < 4) return Word(gClassFactorsRowNames, static_cast<std::size_t>(row));
    return ClassLabelName(model, row - 4);
}

int ClassFactorsMatrixSeparatorTest(MatrixModel*, int column)
{
    return gClassCount > 0 && column % gClassCount == 0 ? 1 : 0;
}

int ClassFactorsMatrixColour(int row, int column, int)
{
    if (row < 0 || column < 0 || gClassCount <= 0) return 0;
    const int subset = SubsetAt(column / gClassCount);
    return subset < 0 ? 0 : SubsetColour(subset);
}

// ---- principal components ----

double* PcaMatrixCell(MatrixModel* model, int index)
{
    const int columns = model ? model->columns : 0;
    const int count = static_cast<int>(gPcaValues.size());
    if (columns <= 0 || index < 0 || index >= columns * 2) return MissingCell();
    const int r = index / columns, c = index % columns;
    if (c >= count) return MissingCell();
    if (r == 0) return ComputedCell(gPcaValues[static_cast<std::size_t>(c)]);
    // Row 1 is a running share: values 3 and 1 make a total of 4, so the columns show 0.75 and
    // 1.0.
    double upTo = 0.0, total = 0.0;
    for (int k = 0; k < count; ++k) {
        total += gPcaValues[static_cast<std::size_t>(k)];
        if (k <= c) upTo += gPcaValues[static_cast<std::size_t>(k)];
    }
    // Without variance there is no share to speak of, and no division by 0.
    return ComputedCell(total != 0.0 ? upTo / total : 0.0);
}

const char* PcaMatrixColumnName(MatrixModel*, int column)
{
    char text[16];
    std::snprintf(text, sizeof text, ".%d", column + 1);
    return TitleText(gPcaColumnText + text);
}

// ---- models ----

MatrixModel RunallResultsModel()
{
    // Rows are cases, hence the row names of the pattern matrix. Rows and columns are not set
    // here, so the cell function tests the index against both on each call.
    MatrixModel m;
    m.cell = RunallResultsMatrixCell;
    m.columnName = RunallResultsMatrixColumnName;
    m.rowName = PatMatrixRowName;
    m.columnSeparator = RunallResultsMatrixSeparatorTest;
    m.colour = RunallResultsMatrixColour;
    m.formatCell = RunallResultsMatrixFormatCell;
    m.valueLabel = RunallResultsMatrixLabelList;
    return m;
}

MatrixModel RegFactorsModel()
{
    MatrixModel m;
    m.rows = kRegressionRows;
    m.cell = RegFactorsMatrixCell;
    m.columnName = RegFactorsMatrixColumnName;
    m.rowName = MatrixRowLabel;
    m.colour = RegFactorsMatrixColour;
    return m;
}

MatrixModel ClassFactorsModel()
{
    MatrixModel m;
    m.cell = ClassFactorsMatrixCell;
    m.columnName = ClassFactorsMatrixColumnName;
    m.rowName = ClassFactorsMatrixRowName;
    // Sets the four totals apart from the class rows; it must match the row - 4 in
    // ConfusionCellValue and ClassFactorsMatrixRowName.
    m.separatorRow = 4;
    m.rowSeparator = MatrixIsSeparatorRow;
    m.columnSeparator = ClassFactorsMatrixSeparatorTest;
    m.colour = ClassFactorsMatrixColour;
    return m;
}

MatrixModel PcaModel()
{
    MatrixModel m;
    m.rows = 2;
    m.cell = PcaMatrixCell;
    m.columnName = PcaMatrixColumnName;
    m.rowName = MatrixRowLabel;
    return m;
}

// The builders store function addresses and constants only, so these models do not depend on the
// network or the results existing at program start; those are read when a cell or a name is asked
// for.
MatrixModel gPcaMatrix = PcaModel();
MatrixModel gRunallResultsMatrix = RunallResultsModel();
MatrixModel gClassFactorsMatrix = ClassFactorsModel();
MatrixModel gRegFactorsMatrix = RegFactorsModel();
