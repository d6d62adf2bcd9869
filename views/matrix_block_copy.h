#pragma once
// The one rectangular copy of a matrix's cell values kept for undo, and the
// layout stamps that tell when rows or columns moved under it.
#include <vector>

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
