#pragma once
// The callbacks of the views of the last pass over all cases: the per-case
// results, the regression statistics and the confusion matrices, and the
// models that use them. Their columns follow the subsets of the current
// pattern set that have cases (training, verification, test, in that order).
#include <string>
#include <vector>

#include "views/matrix_model.h"

// The subset codes of the current pattern set that have at least one case.
std::vector<int> NonEmptySubsetList();

// The result kind the run-all view shows (0 outputs ... 3 winner number).
int GetRunallLabelMode();
double* RunallResultsMatrixCell(MatrixModel* model, int index);
const char* RunallResultsMatrixColumnName(MatrixModel* model, int column);
int RunallResultsMatrixSeparatorTest(MatrixModel* model, int column);
int RunallResultsMatrixColour(int row, int column, int unused);
void RunallResultsMatrixFormatCell(MatrixModel* model, int index, std::string& text);
const char* RunallResultsMatrixLabelList(int column, int k, double* value);

double* RegFactorsMatrixCell(MatrixModel* model, int index);
const char* RegFactorsMatrixColumnName(MatrixModel* model, int column);
int RegFactorsMatrixColour(int row, int column, int unused);

// Row `row` of the confusion view for target class j (0-based) of matrix m:
// total, correct, wrong, output unknown, then the count per output class.
double* ConfusionCellValue(int row, int j, const std::vector<std::vector<double>>& m);
double* ClassFactorsMatrixCell(MatrixModel* model, int index);
// Value name `number` (modulo their count) of the selected class output.
const char* ClassLabelName(MatrixModel* model, int number);
// "Verification. setosa": the subset of the column's block and its target class.
const char* ClassFactorsMatrixColumnName(MatrixModel* model, int column);
const char* ClassFactorsMatrixRowName(MatrixModel* model, int row);
int ClassFactorsMatrixSeparatorTest(MatrixModel* model, int column);
int ClassFactorsMatrixColour(int row, int column, int unused);

// Principal components: row 0 the eigenvalue, row 1 the cumulative share
// (0 while the eigenvalues sum to 0).
double* PcaMatrixCell(MatrixModel* model, int index);
const char* PcaMatrixColumnName(MatrixModel* model, int column);

MatrixModel RunallResultsModel();
MatrixModel RegFactorsModel();
MatrixModel ClassFactorsModel();
MatrixModel PcaModel();
