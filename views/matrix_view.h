#pragma once
// The windows of a matrix control: a frame that paints the row and column
// headers and holds the tool buttons in its corner box, and a grid inside it
// that paints the cells and owns both scroll bars. Cells are laid out in
// whole cell units and only the visible ones are drawn.
#include "platform/message.h"
#include "views/control_records.h"
#include "views/matrix_model.h"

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

inline constexpr const char* kMatrixGridClass = "SORVEXMATRIX";
inline constexpr const char* kMatrixFrameClass = "SORVEXMATRIXFRAME";
inline constexpr int kMatrixBarLimit = 65535;

// The model and view of a matrix record, or null.
MatrixModel* MatrixModelOf(const KagParameter* control);
MatrixView* MatrixViewOf(const KagParameter* control);

// Registers both window classes; 1 when they are there afterwards.
int MatrixRegisterClasses();
// The cut, copy, paste, clear and undo messages of a matrix window (the grid,
// or the frame when frame is true) go first to the clipboard code, which
// fills this when the classes are registered (MatrixInstallClipboard); true
// when the message was one of them. Null: none is.
extern bool (*gMatrixClipboardMessages)(KagParameter* control, bool frame, unsigned message);
// Builds the view of the record in the parent at (x, y), granted the
// available size; 1, or 0 when the view or any window cannot be made.
int MatrixCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height);
// Visible columns and rows, fitted size and clamped first cell for the size.
void MatrixComputeVisible(MatrixModel* model, MatrixView* view, int width, int height);
void MatrixSetScrollRanges(KagParameter* control);
// Last first-visible column that scrolling may reach (in cells, unclamped to the bar).
int MatrixColumnScrollLimit(MatrixModel* model, const MatrixView* view);
// Pixel position of a cell's top-left corner in the grid.
void MatrixCellPosition(MatrixModel* model, const MatrixView* view, int index, int* x, int* y);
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
// 1 when columns may be more than one unit wide.
bool MatrixHasColumnWidths(const MatrixModel* model);
// Fits the column widths to the header names and the first page of cells
// when the model's columns, rows or names changed since the last fit; a
// column is never narrower than the model's width, nor wider than the view.
void MatrixFitColumns(MatrixModel* model, MatrixView* view);

// Painters (between DrawBeginPaint and DrawEndPaint of their window).
void MatrixRedrawCells(KagParameter* control);
void MatrixDrawCell(KagParameter* control, int index, const char* text);
void MatrixRedrawRowHeaders(KagParameter* control);
void MatrixRedrawColumnHeaders(KagParameter* control);
void MatrixDrawRowHeaderCell(KagParameter* control, int row);
void MatrixDrawColumnHeaderCell(KagParameter* control, int column);

plat::Result SorMatrixWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
plat::Result SorMatrixFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
