#pragma once
// The data views written as the statistics package's data files: a matrix,
// a line graph, a scatter plot, a bar chart or the response surface, laid
// out as variables and cases. The view is the one its caller placed in the
// view's export global (gExportMatrixControl, gExportGraphModel,
// gExportScatterModel, gExportBarModel), or the response surface.
#include <string>

struct MatrixModel;

// Asks for a data file's name in a save dialog, proposing a new name of the
// current folder made of the prefix and a hexadecimal number. The chosen
// full path, or empty when the user cancelled.
std::string QvaAskDataFileName(const char* prefix);

// Each writes the view as a data file at path, or shows message 144 (187:
// no surface computed) and leaves no file. 1 or 0.
int QvaWriteMatrixFile(const std::string& path);
int QvaWriteGraphFile(const std::string& path);
int QvaWriteScatterFile(const std::string& path);
int QvaWriteBarChartFile(const std::string& path);
int QvaWriteSurfaceFile(const std::string& path);

// The names a matrix is exported with: a column's name (its name slot, else
// its label, else its number as "%02d") and a row's (its editable name slot
// when it has one, else its name slot; empty = unnamed).
std::string MatrixExportColumnName(MatrixModel* model, int column);
std::string MatrixExportRowName(MatrixModel* model, int row);
// The value of a cell; the missing value where the model gives none.
double MatrixExportCell(MatrixModel* model, int index);
