/*
 * Feeds the sensitivity matrix from the arrays of the sensitivity analysis. The cell callback
 * picks a subset and a figure from the row and returns a pointer straight into the array for
 * errors and ratios, so those arrays must not be resized while a cell is in use. Ranks are
 * integers and pass through ComputedCell instead.
 */
#include "analysis/sensitivity_matrix.h"

#include <vector>

#include "analysis/analysis_views.h"
#include "analysis/computed_cells.h"
#include "analysis/prepost_editor.h"
#include "analysis/sensitivity.h"
#include "engine/cases/pattern_set.h"

namespace {

constexpr int kTrainingColour = 0;
constexpr int kVerificationColour = 4;

bool HasTrainingCases() { return gCurrentPatternSet && gCurrentPatternSet->training > 0; }

}  // namespace

double* SensitivityMatrixCell(MatrixModel* model, int index)
{
    if (!model || model->columns <= 0) return MissingCell();
    // Cells are numbered row after row: with 3 columns, index 7 is row 2, column 1.
    const int row = index / model->columns;
    const std::size_t column = static_cast<std::size_t>(index % model->columns);
    // With both subsets the verification figures are rows 3 to 5; with one,
    // rows 0 to 2 are that subset's.
    const bool verification = model->rows == 6 ? row >= 3 : !HasTrainingCases();
    const std::vector<int>& ranks = verification ? gSensVerifyRank : gSensTrainRank;
    std::vector<double>& errors = verification ? gSensVerifyError : gSensTrainError;
    std::vector<double>& ratios = verification ? gSensVerifyRatio : gSensTrainRatio;
    // Each group of three rows holds rank, error and ratio, so row 4 of six is the verification
    // error. The size checks cover a model whose columns outnumber the entries.
    switch (row % 3) {
    case 0: return column < ranks.size() ? ComputedCell(ranks[column]) : MissingCell();
    case 1: return column < errors.size() ? &errors[column] : MissingCell();
    default: return column < ratios.size() ? &ratios[column] : MissingCell();
    }
}

int SensitivityMatrixColour(int row, int, int)
{
    // With verification cases alone, rows 0 to 2 fail the second test and take the verification
    // colour.
    return row < 3 && HasTrainingCases() ? kTrainingColour : kVerificationColour;
}

MatrixModel SensitivityModel()
{
    MatrixModel m;
    m.rows = 3;
    m.cell = SensitivityMatrixCell;
    m.columnName = NetVariableName;
    m.rowName = MatrixRowLabel;
    m.separatorRow = 3;
    m.rowSeparator = MatrixIsSeparatorRow;
    m.colour = SensitivityMatrixColour;
    return m;
}

MatrixModel gSensitivityMatrix = SensitivityModel();
