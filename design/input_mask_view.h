#pragma once
// How the input-selection mask shows its cells: the words off, on and "not
// an input", and a grey column for every variable that is not an input.
#include <string>

#include "views/matrix_model.h"

int InputgaMaskMatrixColour(int row, int column, int unused);
void InputgaMaskMatrixFormatCell(MatrixModel* model, int index, std::string& text);
const char* InputgaMaskMatrixLabelList(int column, int k, double* value);

MatrixModel InputgaMaskModel();

// Empties the input-selection mask view and forgets the mask.
void GaClearMaskMatrix();
