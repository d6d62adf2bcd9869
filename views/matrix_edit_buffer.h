#pragma once
// The current cell of the matrices and its edit buffer: one matrix at a time
// edits a cell, and what it shows there is the text being typed.
#include <cstddef>
#include <string>

#include "views/control_records.h"

// Index of the current cell, whose text is in the edit buffer; -1 none.
extern int gMatrixEditCell;
// The current cell's text: at most 31 characters; typing stops at 30.
extern std::string gMatrixEditText;
inline constexpr std::size_t kMatrixEditTextLimit = 30;
// -1 typing mode (text right-aligned); else the caret position of a caret edit.
extern int gMatrixEditCaret;
// 1 while the buffer holds the cell's text as loaded.
extern int gMatrixEditUntouched;

// What the cell shows now: the edit buffer for the current cell of the
// matrix that edits it, else its display text.
void MatrixShownText(KagParameter* control, int index, std::string& text);
// The matrix whose cell is current (the edit buffer is its), or null.
KagParameter* MatrixEditOwner();
// The cell becomes current; unless index is -1 its text is loaded, untouched.
void MatrixBeginEdit(KagParameter* control, int index);
