/*
 * Keeps the edit buffer the matrices share and the matrix it belongs to, so that an index counts
 * as current for that matrix alone.
 */
#include "views/matrix_edit_buffer.h"

#include "views/matrix_model.h"

int gMatrixEditCell = -1;
std::string gMatrixEditText;
int gMatrixEditCaret = -1;
int gMatrixEditUntouched = 0;

namespace {

KagParameter* gEditOwner = nullptr;

}  // namespace

// Setting the cell to -1 is enough to end ownership; gEditOwner itself may keep its old value.
KagParameter* MatrixEditOwner() { return gMatrixEditCell >= 0 ? gEditOwner : nullptr; }

void MatrixShownText(KagParameter* control, int index, std::string& text)
{
    if (control && control == gEditOwner && index == gMatrixEditCell && index >= 0) text = gMatrixEditText;
    else MatrixCellText(MatrixModelOf(control), index, text);
}

void MatrixBeginEdit(KagParameter* control, int index)
{
    // A current cell left by another, larger matrix is no cell of this one.
    const MatrixModel* m = MatrixModelOf(control);
    // In 3 rows of 4 columns, 11 is accepted and 12 becomes -1.
    if (!m || index < 0 || index >= m->rows * m->columns) index = -1;
    gMatrixEditCell = index;
    gEditOwner = control;
    if (index == -1) return;
    MatrixCellText(MatrixModelOf(control), index, gMatrixEditText);
    gMatrixEditUntouched = 1;
}
