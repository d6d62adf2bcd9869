/*
 * Turns the anchor and end corners of the selection, which may lie in either order, into a clipped
 * rectangle, and reads cells and names through the model's optional callbacks.
 */
#include "views/matrix_clipboard_detail.h"

#include <algorithm>

#include "views/matrix_input.h"

namespace matrix_clip {

bool HasCellSelection()
{
    return gMatrixSelAnchorColumn >= 0 && gMatrixSelAnchorRow >= 0 && gMatrixSelEndColumn >= 0 && gMatrixSelEndRow >= 0;
}

bool SelectionRect(const MatrixModel* m, Rect& r)
{
    if (!m || !HasCellSelection()) return false;
    r.left = std::min(gMatrixSelAnchorColumn, gMatrixSelEndColumn);
    // Only the far edges need clipping, as negative corners are already refused. With 5 columns,
    // corners 7 and 3 give 3 to 4; corners 7 and 6 give left 6 and right 4, which the final test
    // rejects.
    r.right = std::min(std::max(gMatrixSelAnchorColumn, gMatrixSelEndColumn), m->columns - 1);
    r.top = std::min(gMatrixSelAnchorRow, gMatrixSelEndRow);
    r.bottom = std::min(std::max(gMatrixSelAnchorRow, gMatrixSelEndRow), m->rows - 1);
    return r.left <= r.right && r.top <= r.bottom;
}

double* Cell(MatrixModel* m, int column, int row)
{
    // Cells are numbered row by row: column 2 of row 3 in 5 columns is index 17.
    if (!m || !m->cell || column < 0 || row < 0 || column >= m->columns || row >= m->rows) return nullptr;
    return m->cell(m, row * m->columns + column);
}

std::string CellText(MatrixModel* m, int column, int row)
{
    std::string text;
    MatrixCarriedCellText(m, row * m->columns + column, text);
    return text;
}

std::string ColumnName(MatrixModel* m, int column)
{
    // A null slot falls through to columnName, and a null there gives an empty text.
    if (m->editableColumnName)
        if (const std::string* slot = m->editableColumnName(m, column)) return *slot;
    const char* name = m->columnName ? m->columnName(m, column) : nullptr;
    return name ? name : "";
}

std::string RowName(MatrixModel* m, int row)
{
    if (m->editableRowName)
        if (const std::string* slot = m->editableRowName(m, row)) return *slot;
    const char* name = m->rowName ? m->rowName(m, row) : nullptr;
    return name ? name : "";
}

void ContentsChanged(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    if (m && m->afterCellEdit) m->afterCellEdit(control);
}

}  // namespace matrix_clip
