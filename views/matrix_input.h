#pragma once
// What the mouse and the keyboard do in a matrix control: the selection (one
// matrix at a time owns it, the one with the focus), the current cell and its
// edit buffer, the header pop-up menus, the keys of the grid and of the
// header frame, and the editing of row and column names in their headers.
#include <string>

#include "platform/message.h"
#include "views/control_records.h"
#include "views/matrix_edit_buffer.h"
#include "views/matrix_layout.h"
#include "views/matrix_model.h"
#include "views/matrix_paint.h"
#include "views/view_export.h"

// ---- selection (besides the globals of matrix_model.h) ----
// Set by a double click in the grid or the frame, cleared by the next press there.
extern int gMatrixGridDoubleClick;
extern int gMatrixHeaderDoubleClick;

// The undo copy lives with the clipboard code; the matrix asks it to take a
// copy of the cell selection before a change and whether a control holds it.
// Null entries do nothing.
struct MatrixUndoHooks {
    void (*takeCopy)(KagParameter* control, int anchorColumn, int anchorRow, int endColumn, int endRow) = nullptr;
    int (*isSource)(KagParameter* control) = nullptr;
};
extern MatrixUndoHooks gMatrixUndoHooks;
// Takes the undo copy of the current cell selection (nothing without one).
void MatrixTakeUndoCopy(KagParameter* control);

// Clears every selection of the control and redraws what showed it; with no
// control only the cell selection. No cell is current afterwards.
void MatrixInvalidateSelection(KagParameter* control);
// Makes the cell current, loads its text and draws it.
void MatrixSetCurrentCell(KagParameter* control, int index);
// 1 when the cell lies in the cell selection.
int MatrixIsSelected(int column, int row);
// Cell index under a grid point, or -1.
int MatrixHitTest(MatrixModel* model, const MatrixView* view, int x, int y);
// Scrolls so that the cell is visible.
void MatrixScrollToCell(KagParameter* control, int index);
// Draws one cell now (outside painting), with the edit text for the current cell.
void MatrixRedrawCell(KagParameter* control, int index);
// Draws every visible row or column header now.
void MatrixRedrawHeadersNow(KagParameter* control);
// A matrix whose windows go: it no longer owns the focus, the selection or the edit.
void MatrixForgetControl(KagParameter* control);
// Enables or greys the edit menu's cut, copy, paste and clear items.
void MatrixSetEditItems(int cut, int copy, int paste, int clear);

// ---- cell editing ----
// The edit buffer of the current cell is in matrix_edit_buffer.h.
extern int gMatrixShiftDown;
extern int gMatrixCtrlDown;

// Stores what was typed into the current cell of the matrix that edits it;
// the cell stays current and the typing (buffer, caret, mark) goes on as it
// was. A buffer that holds the cell's text untouched stores nothing.
void MatrixStorePendingEdit(KagParameter* control);
void MatrixCharStartEdit(KagParameter* control, unsigned character);
void MatrixCharEdit(KagParameter* control, unsigned character);
void MatrixKeyNavigate(KagParameter* control, unsigned key);
void MatrixKeyEdit(KagParameter* control, unsigned key);
void MatrixKeyRowSelection(KagParameter* control, unsigned key);
void MatrixKeyColumnSelection(KagParameter* control, unsigned key);
void MatrixKeyRowHeader(KagParameter* control, unsigned key);
void MatrixKeyColumnHeader(KagParameter* control, unsigned key);
// Key-downs of the grid and of the frame, tested in their fixed order.
void MatrixGridKeyDown(KagParameter* control, unsigned key);
void MatrixFrameKeyDown(KagParameter* control, unsigned key);
// Deletes the whole rows (columns) selected through the model; cut uses them.
void MatrixDeleteSelectedRows(KagParameter* control);
void MatrixDeleteSelectedColumns(KagParameter* control);
// Carets: parked at (-1000, -1000) while not in use.
void MatrixPlaceEditCaret(MatrixModel* model, MatrixView* view);
void MatrixPlaceColumnNameCaret(MatrixModel* model, MatrixView* view);
void MatrixPlaceRowNameCaret(MatrixModel* model, MatrixView* view);
void MatrixParkCaret();

// ---- header-name editing ----
extern int gMatrixColumnNameEdit;
extern int gMatrixRowNameEdit;
extern std::string* gMatrixColumnNameSlot;
extern std::string* gMatrixRowNameSlot;
extern int gMatrixColumnNameCaret;
extern int gMatrixRowNameCaret;
// The name as it was when editing of this header began; Esc restores it.
extern std::string gMatrixNameEditText;
inline constexpr std::size_t kMatrixNameLimit = 8;

int MatrixHeaderCharsBefore(KagParameter* control, const char* text, int x);
// Starts editing the name of the column or row header under a frame point.
void MatrixStartColumnNameEdit(KagParameter* control, int x, int y);
void MatrixStartRowNameEdit(KagParameter* control, int x, int y);
void MatrixCharColumnName(KagParameter* control, unsigned character);
void MatrixCharRowName(KagParameter* control, unsigned character);
void MatrixKeyColumnName(KagParameter* control, unsigned key);
void MatrixKeyRowName(KagParameter* control, unsigned key);
// Ends any header-name editing (both edits and carets -1, both slots none).
void MatrixEndNameEdit();

// ---- mouse and focus ----
// The left or right button pressed or released at a grid or frame point.
void MatrixGridLeftDown(KagParameter* control, plat::Point p);
void MatrixGridRightDown(KagParameter* control, plat::Point p);
void MatrixFrameLeftDown(KagParameter* control, plat::Point p);
void MatrixFrameRightDown(KagParameter* control, plat::Point p);
// The messages of the grid and the frame besides painting, scrolling and the
// tool buttons; true when answered (with result).
bool MatrixGridInput(KagParameter* control, unsigned message, plat::WParam wparam, plat::LParam lparam,
                     plat::Result& result);
bool MatrixFrameInput(KagParameter* control, unsigned message, plat::WParam wparam, plat::LParam lparam,
                      plat::Result& result);
