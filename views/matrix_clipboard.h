#pragma once
// Matrix contents to and from the clipboard as tab-separated text (CR LF
// after every line, optional first line of column names and first column
// of row names), and the one rectangular copy of cell values kept for undo.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/message.h"

struct KagParameter;
struct MatrixModel;

// The undo copy: the rectangle's values, row by row, and the matrix they
// came from (none when empty). The shape and layout stamp of the matrix at
// copy time let undo refuse once rows or columns moved under the copy.
struct BlockCopyBuffer {
    KagParameter* source = nullptr;
    int anchorColumn = -1, endColumn = -1;
    int anchorRow = -1, endRow = -1;
    std::vector<std::vector<double>> rows;
    int modelColumns = 0, modelRows = 0;
    unsigned layoutStamp = 0;
};
extern BlockCopyBuffer gBlockCopy;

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
// Reads the clipboard's text into the selection, an insertion point or a
// single cell that grows to the text's size.
void MatrixPaste(KagParameter* control);

// The text a copy puts on the clipboard, and its size in bytes with the
// terminating zero.
void MatrixSelectionText(KagParameter* control, std::string& text);
std::size_t MatrixSelectionTextSize(KagParameter* control);
// Stores the value in the cells at offsets (row, column) of the selection,
// repeated every (row step, column step) cells across it.
void MatrixFillSelection(KagParameter* control, double value, int rowOffset, int columnOffset, int rowStep,
                         int columnStep);
// Lines and fields of a pasted text; 1, or 0 when it is not a rectangular
// tab-separated table (nor one line of numbers).
int MatrixMeasureText(const char* text, int* lines, int* fields);

// Undo copy of the rectangle; empty (no source) when memory fails.
void MatrixBlockCopy(BlockCopyBuffer& buffer, KagParameter* control, int anchorColumn, int anchorRow, int endColumn,
                     int endRow);
// The same into gBlockCopy; enables the Edit menu's undo.
void MatrixBlockCopySelection(KagParameter* control, int anchorColumn, int anchorRow, int endColumn, int endRow);
// Undo: swaps the undo copy with the values now there, so that a second
// undo redoes.
void MatrixBlockPaste(KagParameter* control);
int MatrixIsBlockSource(const KagParameter* control);
void MatrixBlockFree(BlockCopyBuffer& buffer);
void MatrixBlockFreeAll();

// Owners call this after rows or columns of the model were inserted,
// deleted or reordered: an undo copy taken before no longer fits.
void MatrixLayoutChanged(const MatrixModel* model);

// The cut, copy, paste, clear and undo messages of a matrix window (the grid,
// or the frame when frame is true); true when the message was one of them.
bool MatrixClipboardMessage(KagParameter* control, bool frame, unsigned message);
// Puts the whole-matrix copy behind the matrices' clip button and the
// clipboard messages into the matrix windows (gMatrixClipboardMessages).
void MatrixInstallClipboard();
