#pragma once
// The clipboard's tab-separated text into a matrix: its measure, and the
// values stored into the selection.
struct KagParameter;

// Reads the clipboard's text into the selection, an insertion point or a
// single cell that grows to the text's size.
void MatrixPaste(KagParameter* control);
// Stores the value in the cells at offsets (row, column) of the selection,
// repeated every (row step, column step) cells across it.
void MatrixFillSelection(KagParameter* control, double value, int rowOffset, int columnOffset, int rowStep,
                         int columnStep);
// Lines and fields of a pasted text; 1, or 0 when it is not a rectangular
// tab-separated table (nor one line of numbers).
int MatrixMeasureText(const char* text, int* lines, int* fields);
