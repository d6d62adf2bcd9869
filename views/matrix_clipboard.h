#pragma once
// Matrix contents to and from the clipboard as tab-separated text (CR LF
// after every line, optional first line of column names and first column
// of row names), and the one rectangular copy of cell values kept for undo.
// The paste and the undo copy are files of their own, beneath the copy, cut
// and clear here; this header hands them on, so that a caller sees the whole
// clipboard in one place.
#include <cstddef>
#include <string>

#include "platform/message.h"
#include "views/matrix_block_copy.h"
#include "views/matrix_paste.h"

struct KagParameter;

// Copies the cell selection (with names as the settings say); 1 when the text
// was produced, 0 when it was too large or memory failed.
int MatrixCopy(KagParameter* control);
// The frame's clip button: the whole matrix with both kinds of names
// (automatic settings), the cell selection left on the whole matrix.
void MatrixCopyWhole(KagParameter* control);
// Copy, then clear the cells: only when the text reached the clipboard.
void MatrixCut(KagParameter* control);
// Writes the missing value into every selected cell.
void MatrixClear(KagParameter* control);
void MatrixHeaderClear(KagParameter* control);
// Copy, then delete the selected whole rows (columns): only when the text
// reached the clipboard.
void MatrixCutRows(KagParameter* control);
void MatrixCutColumns(KagParameter* control);
// The text a copy puts on the clipboard, and its size in bytes with the
// terminating zero.
void MatrixSelectionText(KagParameter* control, std::string& text);
std::size_t MatrixSelectionTextSize(KagParameter* control);
// The cut, copy, paste, clear and undo messages of a matrix window (the grid,
// or the frame when frame is true); true when the message was one of them.
bool MatrixClipboardMessage(KagParameter* control, bool frame, unsigned message);
// Puts the whole-matrix copy behind the matrices' clip button and the
// clipboard messages into the matrix windows (gMatrixClipboardMessages).
void MatrixInstallClipboard();
