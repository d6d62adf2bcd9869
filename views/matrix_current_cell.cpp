/*
 * Loads a cell's text into the edit buffer and deletes the rows or columns between two header
 * marks. A deletion reads its range, commits the pending edit, drops the selection and then calls
 * the model's insert callback with a negative count. Layout, notifiers and redraw follow only when
 * that call succeeds.
 */
#include "views/matrix_current_cell.h"

#include <algorithm>

#include "views/matrix_clipboard.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"

int gMatrixEditCell = -1;
std::string gMatrixEditText;
int gMatrixEditUntouched = 0;

void MatrixBeginEdit(KagParameter* control, int index)
{
    gMatrixEditCell = index;
    // The old text and mark stay in place.
    if (index == -1) return;
    MatrixModel* m = MatrixModelOf(control);
    gMatrixEditText.clear();
    if (m) (m->formatCell ? m->formatCell : MatrixFormatCell)(m, index, gMatrixEditText);
    gMatrixEditUntouched = 1;
}

namespace {

void ClearCellSelection()
{
    gMatrixEditCell = -1;
    gMatrixSelAnchorColumn = gMatrixSelAnchorRow = gMatrixSelEndColumn = gMatrixSelEndRow = -1;
}

} // namespace

void MatrixDeleteSelectedRows(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m || !m->insertRows || gMatrixRowSelAnchor < 0 || gMatrixRowSelEnd < 0) return;
    const int first = std::min(gMatrixRowSelAnchor, gMatrixRowSelEnd);
    // Both ends count: anchor 6 and end 4 give first 4 and count 3.
    const int count = std::max(gMatrixRowSelAnchor, gMatrixRowSelEnd) - first + 1;
    MatrixCommitEdit(control);
    ClearCellSelection();
    gMatrixRowSelAnchor = gMatrixRowSelEnd = -1;
    gMatrixRowInsertPoint = first;
    // On refusal the selection is already gone and the insert point moved, but no notifier runs.
    if (!m->insertRows(control, first, -count)) return;
    MatrixLayoutChanged(m);
    if (m->afterRowsChanged) m->afterRowsChanged(control);
    if (m->afterCellEdit) m->afterCellEdit(control);
    MatrixRefresh(control);
}

void MatrixDeleteSelectedColumns(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m || !m->insertColumns || gMatrixColSelAnchor < 0 || gMatrixColSelEnd < 0) return;
    const int first = std::min(gMatrixColSelAnchor, gMatrixColSelEnd);
    const int count = std::max(gMatrixColSelAnchor, gMatrixColSelEnd) - first + 1;
    // Must precede the deletion, because the edit is stored by cell index: index 7 is column 2 of
    // row 1 with 5 columns, but column 3 with 4.
    MatrixCommitEdit(control);
    ClearCellSelection();
    gMatrixColSelAnchor = gMatrixColSelEnd = -1;
    gMatrixColInsertPoint = first;
    if (!m->insertColumns(control, first, -count)) return;
    MatrixLayoutChanged(m);
    if (m->afterColumnsChanged) m->afterColumnsChanged(control);
    if (m->afterCellEdit) m->afterCellEdit(control);
    MatrixRefresh(control);
}
