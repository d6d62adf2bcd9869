#pragma once
// Cells and titles that the matrix callbacks of the results views compute on
// request: each answer stays valid until the next call of its kind.
#include <string>

double* ComputedCell(double value);
// The missing value, in a cell a view may overwrite without harm.
double* MissingCell();
const char* TitleText(std::string text);
