#pragma once
// The current cell of the focused matrix and its edit buffer, and the
// deletion of whole rows or columns that cut uses.
#include <string>

struct KagParameter;

// Cell index of the current cell, whose text is in the edit buffer; -1 none.
extern int gMatrixEditCell;
// The current cell's text as shown or typed.
extern std::string gMatrixEditText;
// 1 after the buffer was loaded from the cell, until something is typed.
extern int gMatrixEditUntouched;

// The cell becomes current; unless index is -1 its text is loaded into the
// edit buffer, which is marked untouched.
void MatrixBeginEdit(KagParameter* control, int index);
// Deletes the whole rows (columns) selected through the model's insert
// field, after clearing the selection; the notifiers follow when it was done.
void MatrixDeleteSelectedRows(KagParameter* control);
void MatrixDeleteSelectedColumns(KagParameter* control);
