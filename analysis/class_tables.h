#pragma once
// The small tables a network owns beside its weights: the class priors and
// the loss coefficients of a probabilistic network and the class labels of
// the units of a radial or Kohonen layer.
#include <string>
#include <vector>

#include "views/matrix_model.h"

// Prior of class c (gClassPriors), editable in place.
double* ProbabilisticPriorsMatrixCell(MatrixModel* model, int index);
// Loss coefficient (r, c): the weight from unit r of the third layer to unit c
// of the fourth, edited in place.
double* ProbabilisticLossMatrixCell(MatrixModel* model, int index);
// Columns of the loss matrix: n when the current network is a four-layer
// probabilistic network whose two last layers both have n units, else 0.
int ProbabilisticLossSize();

// After a unit of the second layer got another class: new labels change how
// every case is classified, so the network is marked changed, the results
// of the last pass and the win frequencies go, and the views that show the
// labels are drawn again.
void UnitClassesChanged();

// Class code of unit c of the second layer (0 none, k the k-th label).
double* ClassMatrixCell(MatrixModel* model, int index);
const char* ClassMatrixColumnName(MatrixModel* model, int column);
void ClassMatrixFormatCell(MatrixModel* model, int index, std::string& text);
// A label (letters compared without case) or its 1-based number; else 0.
double ClassMatrixParseCell(MatrixModel* model, int index, const char* text);
const std::vector<std::string>* ClassMatrixCellLabels(MatrixModel* model, int index);

MatrixModel ProbabilisticPriorsModel();
MatrixModel ProbabilisticLossModel();
MatrixModel ClassModel();
