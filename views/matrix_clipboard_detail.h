#pragma once
// What the matrix clipboard's files (the copy, the paste and the undo copy)
// share: the selection rectangle clipped to the model, a cell's value, the
// name and cell texts as a copy writes them, and the owner's change call.
#include <string>

#include "engine/core/text_lines.h"  // kMissingValue
#include "views/matrix_model.h"

namespace matrix_clip {

// The cell selection, smaller to larger corner; false when there is none
// or it lies wholly outside the model.
struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;
};
bool SelectionRect(const MatrixModel* m, Rect& r);
bool HasCellSelection();
inline bool WholeRows() { return gMatrixRowSelAnchor >= 0 && gMatrixRowSelEnd >= 0; }
inline bool WholeColumns() { return gMatrixColSelAnchor >= 0 && gMatrixColSelEnd >= 0; }

double* Cell(MatrixModel* m, int column, int row);
std::string CellText(MatrixModel* m, int column, int row);
std::string ColumnName(MatrixModel* m, int column);
std::string RowName(MatrixModel* m, int row);

// Tells the owner its cell values changed.
void ContentsChanged(KagParameter* control);

}  // namespace matrix_clip
