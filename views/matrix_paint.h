#pragma once
// The painters of a matrix control: the cells in the grid, the row and
// column headers in the frame; only the visible ones are drawn.
#include "views/control_records.h"

// Between DrawBeginPaint and DrawEndPaint of their window.
void MatrixRedrawCells(KagParameter* control);
void MatrixDrawCell(KagParameter* control, int index, const char* text);
void MatrixRedrawRowHeaders(KagParameter* control);
void MatrixRedrawColumnHeaders(KagParameter* control);
void MatrixDrawRowHeaderCell(KagParameter* control, int row);
void MatrixDrawColumnHeaderCell(KagParameter* control, int column);
