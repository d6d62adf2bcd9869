#pragma once
// The callbacks of the run-one and one-off matrices and the models that use
// them. Value texts of nominal variables are their value names; a nominal
// output's error row holds 1001 where the output agrees with the target and
// 1000 where it does not.
#include <string>
#include <vector>

#include "views/matrix_model.h"

// The value names of the current network's output variable k; null for a
// numeric one, or without a network or such an output.
const std::vector<std::string>* NetOutputValueNames(int k);
// "?" for missing, the name of value trunc(v) of the list, or the number
// itself when the list has no such value.
std::string ValueText(const std::vector<std::string>* names, double v);

double* RunoneInputsMatrixCell(MatrixModel* model, int index);
double* RunoneOutputsMatrixCell(MatrixModel* model, int index);
const char* RunInputsMatrixColumnName(MatrixModel* model, int column);
const char* RunoneOutputsMatrixColumnName(MatrixModel* model, int column);
const char* OneoffOutputsMatrixColumnName(MatrixModel* model, int column);
const char* RunOutputsMatrixRowName(MatrixModel* model, int row);
int RunoneInputsMatrixColour(int row, int column, int unused);
void RunInputsMatrixFormatCell(MatrixModel* model, int index, std::string& text);
void RunoneOutputsMatrixFormatCell(MatrixModel* model, int index, std::string& text);
void OneoffOutputsMatrixFormatCell(MatrixModel* model, int index, std::string& text);
const char* RunInputsMatrixLabelList(int column, int k, double* value);
// The value names of output variable `column`, then its two agreement words.
const char* OutputLabelList(int column, int k, double* value);
const char* RunoneOutputsMatrixLabelList(int column, int k, double* value);
const char* OneoffOutputsMatrixLabelList(int column, int k, double* value);

MatrixModel RunoneInputsModel();
MatrixModel RunoneOutputsModel();
// A typed one-off input: a value name of the column's variable (case aside)
// or its number; other text shows message 348 and stays missing. Numeric
// variables take plain numbers.
double OneoffMatrixParse(MatrixModel* model, int index, const char* text);
const std::vector<std::string>* OneoffMatrixNominalList(MatrixModel* model, int index);
MatrixModel OneoffInputsModel();
MatrixModel OneoffOutputsModel();
