#pragma once
// The win-frequency matrix of a network whose second layer is radial: per
// subset, the cases each unit of the grid wins.
#include <string>
#include <vector>

struct KaParameter;
struct MatrixModel;

// One value per grid cell and block (one block per non-empty subset, in the
// order training, verification, test): block b, row r, column c at
// b x (w x R) + r x w + c.
extern std::vector<double> gWinFrequencyData;
// Empties the win-frequency view.
void WinFreqClearMatrix();

int OnRunWinFrequency(KaParameter* row);

// The model callbacks of "win_frequency_matrix".
double* WinFrequencyMatrixCell(MatrixModel* model, int index);
const char* WinFrequencyMatrixLabel(MatrixModel* model, int row);
int WinFrequencyMatrixMarkTest(MatrixModel* model, int row);
int WinFrequencyMatrixColour(int row, int column, int unused);
void WinFrequencyMatrixFormatCell(MatrixModel* model, int index, std::string& text);
// Binds the callbacks to the model (start-up; again does no harm).
void WinFrequencyMatrixBind();
