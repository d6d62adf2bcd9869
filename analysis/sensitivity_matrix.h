#pragma once
// The model of "sensitivity_matrix": a column per input variable, the rank,
// error and ratio over the training cases and over the verification cases
// (or over the one subset the set has).
#include "views/matrix_model.h"

MatrixModel SensitivityModel();
double* SensitivityMatrixCell(MatrixModel* model, int index);
int SensitivityMatrixColour(int row, int column, int unused);
