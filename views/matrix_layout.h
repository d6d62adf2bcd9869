#pragma once
// Where a matrix control shows what: the record of its windows, which cells
// fit in them and which come first, the scroll bars that move them, and the
// column widths fitted to the texts. Cells are laid out in whole cell units.
#include <cstddef>

#include "platform/handles.h"
#include "views/control_records.h"
#include "views/matrix_model.h"
#include "views/view_frame.h"

struct MatrixView {
    plat::Window frame, grid, clipButton, fileButton, statButton;
    int x = 0, y = 0;                             // frame position in its parent
    int fittedWidth = 0, fittedHeight = 0;        // the part of the frame holding whole cells
    int availableWidth = 0, availableHeight = 0;  // what the layout grants the control
    int firstColumn = 0, firstRow = 0;            // scroll position in cells
    int visibleColumns = 0, visibleRows = 0;      // cell units and rows that fit
    // What the column widths were last fitted to: -1 columns before the first fit.
    int fittedColumns = -1, fittedRows = -1;
    std::size_t fittedNames = 0;
};

// The views of the matrix controls whose windows are made.
extern ViewStore<MatrixView> gMatrixViews;

inline constexpr int kMatrixBarLimit = 65535;

// The view of a matrix record, or null.
MatrixView* MatrixViewOf(const KagParameter* control);

// Visible columns and rows, fitted size and clamped first cell for the size.
void MatrixComputeVisible(MatrixModel* model, MatrixView* view, int width, int height);
void MatrixSetScrollRanges(KagParameter* control);
// Last first-visible column that scrolling may reach (in cells, unclamped to the bar).
int MatrixColumnScrollLimit(MatrixModel* model, const MatrixView* view);
// Pixel position of a cell's top-left corner in the grid.
void MatrixCellPosition(MatrixModel* model, const MatrixView* view, int index, int* x, int* y);
// Size of the grid window inside the frame.
void MatrixGridSize(MatrixModel* model, const MatrixView* view, int& width, int& height);
int MatrixBarToCell(int position, int range);
int MatrixCellToBar(int cell, int range);
// Sets both bar positions from the first visible cell and repaints the control.
void MatrixSyncScrollBars(KagParameter* control);
plat::Window MatrixGridWindow(const KagParameter* control);
plat::Window MatrixFrameWindow(const KagParameter* control);
// Cells to scroll per auto-scroll tick, the pointer d pixels past the edge.
int MatrixScrollStep(int distance);
// Width of a column in cell units (1 without a width function), at least
// what its texts were fitted to.
int MatrixColumnUnits(MatrixModel* model, int column);
// The cell units of all the columns.
int MatrixTotalUnits(MatrixModel* model);
// 1 when columns may be more than one unit wide.
bool MatrixHasColumnWidths(const MatrixModel* model);
// Fits the column widths to the header names and the first page of cells
// when the model's columns, rows or names changed since the last fit; a
// column is never narrower than the model's width, nor wider than the view.
void MatrixFitColumns(MatrixModel* model, MatrixView* view);
