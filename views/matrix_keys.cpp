/*
 * Turns key-downs in a matrix control's grid and header frame into actions. Each of the two entry
 * points reads Shift and Ctrl into globals, tests its key chords in a fixed order and returns at
 * the first match, and passes what is left to the handler for the current state: navigating,
 * editing a cell, editing a name, moving a row or column selection, or moving an insertion point.
 * Many chords do no work of their own but send the window a clipboard message or a simulated mouse
 * press, so keyboard and mouse share one path. The state lives in the selection, caret and
 * insertion-point globals, where a negative value means not in use.
 */
#include <algorithm>

#include "engine/core/report.h"
#include "platform/input.h"
#include "platform/window.h"
#include "views/matrix_input.h"
#include "views/view_export.h"
#include "views/view_frame.h"

namespace {

void Click(plat::Window w, plat::Point p)
{
    plat::send_message(w, plat::msg::left_down, plat::mouse_left, plat::point_param(p));
    plat::send_message(w, plat::msg::left_up, 0, plat::point_param(p));
}

// Sends a complete click before the double-click message, the order in which a real double click
// arrives, so the double-click handler finds the state that the first press left.
void DoubleClick(plat::Window w, plat::Point p)
{
    Click(w, p);
    plat::send_message(w, plat::msg::left_double, plat::mouse_left, plat::point_param(p));
    plat::send_message(w, plat::msg::left_up, 0, plat::point_param(p));
}

// A right press simulated at a point of the window, the pointer moved there.
void RightPressAt(plat::Window w, plat::Point p)
{
    plat::set_pointer_position(plat::client_to_screen(w, p));
    // Ctrl+U leads here, so ReadModifiers has just set gMatrixCtrlDown; with both flags cleared
    // the press counts as a plain one, not as a Ctrl press.
    gMatrixShiftDown = gMatrixCtrlDown = 0;
    plat::send_message(w, plat::msg::right_down, plat::mouse_right, plat::point_param(p));
}

// Ctrl+Shift+S and Ctrl+Q: save the matrix or send it to the statistics package.
void ExportKey(KagParameter* control, MatrixModel* m, bool save)
{
    // A matrix without rows or without columns ends in the error message, before any export global
    // is touched.
    if (m->columns <= 0 || m->rows <= 0) {
        ShowErrorMsg(64);
        return;
    }
    gExportMatrixControl = m;
    if (save) {
        gMatrixFocusControl = control;
        gLastClickedRecord = control;
    }
    RunViewExport(gMatrixExports, save ? kToolFile : kToolStat, control);
}

void ReadModifiers()
{
    // Kept in globals because later steps, such as MoveSelectionEnd, read the flags without being
    // passed them.
    gMatrixShiftDown = plat::key_is_down(plat::key::shift) ? 1 : 0;
    gMatrixCtrlDown = plat::key_is_down(plat::key::control) ? 1 : 0;
}

int ColumnX(MatrixModel* m, const MatrixView* v, int column)
{
    int x = 0;
    MatrixCellPosition(m, v, std::max(0, column), &x, nullptr);
    return x;
}

// Moves the insertion point by one and scrolls by at most one cell. The point lies between cells,
// so a page of 5 cells starting at 3 has six places for it, 3 to 8; only a move to 9 raises first
// to 4. Without scrolling, redrawing the headers is enough.
void MoveInsertPoint(KagParameter* control, int& point, int& first, int visible, int delta)
{
    point += delta;
    if (point < first) {
        first = std::max(0, first - 1);
        MatrixRefresh(control);
    } else if (point > first + visible) {
        ++first;
        MatrixRefresh(control);
    } else {
        MatrixRedrawHeadersNow(control);
    }
}

}  // namespace

void MatrixGridKeyDown(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    ReadModifiers();
    const bool shift = gMatrixShiftDown, ctrl = gMatrixCtrlDown;
    const plat::Window grid = v->grid;
    if ((shift && key == plat::key::insert) || (ctrl && key == 'V')) {
        plat::send_message(grid, plat::msg::paste);
        return;
    }
    // While the caret is in the cell text, Del must reach MatrixKeyEdit at the end, so it clears
    // cells only when no caret is active.
    if (key == plat::key::del && gMatrixEditCaret < 0) {
        if (m->editable) plat::send_message(grid, plat::msg::clear);
        return;
    }
    if (ctrl && (key == plat::key::insert || key == 'C')) {
        plat::send_message(grid, plat::msg::copy);
        return;
    }
    if (ctrl && key == 'X') {
        plat::send_message(grid, plat::msg::cut);
        return;
    }
    if (ctrl && key == 'Z') {
        if (m->editable) plat::send_message(grid, plat::msg::undo);
        return;
    }
    if (ctrl && key == 'U') {
        if (gMatrixEditCell < 0 || gMatrixSelEndColumn < 0 || gMatrixSelEndRow < 0) return;
        int x = 0, y = 0;
        // Cells are numbered row by row: in a matrix of 5 columns, row 2, column 3 is cell 2 * 5 +
        // 3 = 13.
        MatrixCellPosition(m, v, gMatrixSelEndRow * m->columns + gMatrixSelEndColumn, &x, &y);
        RightPressAt(grid, {x, y});
        return;
    }
    if (ctrl && shift && key == 'S') {
        ExportKey(control, m, true);
        return;
    }
    if (ctrl && key == 'Q') {
        ExportKey(control, m, false);
        return;
    }
    if (ctrl && key == plat::key::left) {
        if (gMatrixSelEndRow < 0) return;
        // The + 1 skips the band of column headers, and the 10 pixels land inside the row's
        // header: with row 7, first row 5 and cells 20 high, y is 3 * 20 + 10 = 70, within 60 to
        // 80.
        Click(v->frame, {10, (gMatrixSelEndRow - v->firstRow + 1) * gMatrixCellHeight + 10});
        return;
    }
    if (ctrl && key == plat::key::up) {
        if (gMatrixSelEndColumn < 0) return;
        Click(v->frame, {gMatrixCellWidth + ColumnX(m, v, gMatrixSelEndColumn) + 10, 10});
        return;
    }
    // The keys below act on the current cell, so they need one, and this control must be the one
    // that owns the edit.
    if (gMatrixEditCell < 0 || MatrixEditOwner() != control) return;
    if (key == plat::key::f2) {
        // A caret of 0 or more is what makes the last lines choose MatrixKeyEdit over
        // MatrixKeyNavigate; F2 starts at the front of the text.
        gMatrixEditCaret = 0;
        MatrixRedrawCell(control, gMatrixEditCell);
        MatrixPlaceEditCaret(m, v);
        return;
    }
    if (key == plat::key::escape) {
        // Only the caret is given up; gMatrixEditCell is not reset here, so the cell stays
        // current.
        gMatrixEditCaret = -1;
        MatrixParkCaret();
        MatrixRedrawCell(control, gMatrixEditCell);
        return;
    }
    if (gMatrixEditCaret < 0) MatrixKeyNavigate(control, key);
    else MatrixKeyEdit(control, key);
}

namespace {

// One direction of a selection of whole rows or columns: its moving end and
// its anchor, the count along it, the page (-1: the page keys do nothing)
// and the keys that move it back and forward.
struct SelectionAxis {
    // References to the selection globals: MoveSelectionEnd changes the selection itself through
    // them, even though it takes the axis as const.
    int& end;
    int& anchor;
    int count;
    int page;
    unsigned back, forward;
};

// The selection's end moved by the key, the anchor with it unless Shift is
// held; false for a key that does not move it.
bool MoveSelectionEnd(const SelectionAxis& a, unsigned key)
{
    if (key == plat::key::shift || key == plat::key::control) {
        (key == plat::key::shift ? gMatrixShiftDown : gMatrixCtrlDown) = 1;
        return false;
    }
    const bool paging = a.page >= 0;
    // Worked out in a local so that a key that moves nothing leaves the selection untouched.
    // Paging stops at the ends: from 95 of 100 with a page of 10, Page Down gives 99.
    int end = a.end;
    if (paging && key == plat::key::page_up) end = std::max(0, end - a.page);
    else if (paging && key == plat::key::page_down) end = std::min(end + a.page, a.count - 1);
    else if (key == plat::key::end) end = a.count - 1;
    else if (key == plat::key::home) end = 0;
    else if (key == a.back) end = end > 0 ? end - 1 : end;
    else if (key == a.forward) end = end < a.count - 1 ? end + 1 : end;
    else return false;
    a.end = end;
    // A key pressed at the edge still counts as a move. With rows 4 to 9 of ten selected from
    // anchor 4, Down without Shift keeps the end at 9 and pulls the anchor there, leaving one row.
    if (!gMatrixShiftDown) a.anchor = end;
    return true;
}

}  // namespace

void MatrixKeyRowSelection(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    // An empty matrix is turned away because End would otherwise set the selection's end to count
    // - 1 = -1.
    if (!m || !v || gMatrixRowSelEnd < 0 || m->rows <= 0) return;
    const SelectionAxis rows{gMatrixRowSelEnd, gMatrixRowSelAnchor, m->rows,
                             v->visibleRows,   plat::key::up,       plat::key::down};
    if (MoveSelectionEnd(rows, key))
        MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixRowSelAnchor, gMatrixSelEndColumn, gMatrixRowSelEnd);
}

void MatrixKeyColumnSelection(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m || gMatrixColSelEnd < 0 || m->columns <= 0) return;
    const SelectionAxis columns{gMatrixColSelEnd, gMatrixColSelAnchor, m->columns, -1,
                                plat::key::left,  plat::key::right};
    if (MoveSelectionEnd(columns, key))
        MatrixSetSelection(control, gMatrixColSelAnchor, gMatrixSelAnchorRow, gMatrixColSelEnd, gMatrixSelEndRow);
}

namespace {

// One direction of the headers: rows (up and down) or columns (left and
// right), with the insertion point, the model's insert callback and its
// notice, and the view's scroll position along it.
struct HeaderAxis {
    int& insertPoint;
    int (*insert)(KagParameter* control, int at, int n);
    void (*afterChanged)(KagParameter* control);
    // A copy taken when the axis is built, so it is out of date once the insert callback has run;
    // the insert branch does not read it after that.
    int count;
    int& first;
    int visible;
    unsigned back, forward;
};

void InsertPointKey(KagParameter* control, const HeaderAxis& a, unsigned key)
{
    int& p = a.insertPoint;
    if (key == plat::key::enter || key == plat::key::insert) {
        // With no callback, or one that returns 0, neither the point nor the scroll position
        // moves.
        if (!a.insert || !a.insert(control, p, 1)) return;
        if (a.afterChanged) a.afterChanged(control);
        ++p;
        // The point steps past the new cell, and the view follows it: with first 0 and 5 visible,
        // going from 4 to 5 makes first 1. If that passes the last full page, MatrixRefresh pulls
        // it back.
        if (p >= a.first + a.visible) ++a.first;
        MatrixRefresh(control);
    } else if (key == plat::key::end) {
        // The point runs from 0 to count inclusive, count being the place after the last cell.
        // With 20 cells and 6 visible, first becomes 14.
        p = a.count;
        a.first = std::max(0, a.count - a.visible);
        MatrixRefresh(control);
    } else if (key == plat::key::home) {
        p = 0;
        a.first = 0;
        MatrixRefresh(control);
    } else if (key == a.back) {
        if (p > 0) MoveInsertPoint(control, p, a.first, a.visible, -1);
    } else if (key == a.forward) {
        if (p < a.count) MoveInsertPoint(control, p, a.first, a.visible, +1);
    } else if (key == plat::key::shift) {
        gMatrixShiftDown = 1;
    } else if (key == plat::key::control) {
        gMatrixCtrlDown = 1;
    }
}

}  // namespace

void MatrixKeyRowHeader(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || gMatrixInsertPoint.row < 0) return;
    // The axis lasts for this call only, but its references reach gMatrixInsertPoint and the view,
    // so the moves outlive it.
    InsertPointKey(control,
                   {gMatrixInsertPoint.row, m->insertRows, m->afterRowsChanged, m->rows, v->firstRow, v->visibleRows,
                    plat::key::up, plat::key::down},
                   key);
}

void MatrixKeyColumnHeader(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || gMatrixInsertPoint.column < 0) return;
    InsertPointKey(control,
                   {gMatrixInsertPoint.column, m->insertColumns, m->afterColumnsChanged, m->columns, v->firstColumn,
                    v->visibleColumns, plat::key::left, plat::key::right},
                   key);
}

void MatrixFrameKeyDown(KagParameter* control, unsigned key)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    ReadModifiers();
    const bool shift = gMatrixShiftDown, ctrl = gMatrixCtrlDown;
    const bool rows = gMatrixRowSelAnchor >= 0, columns = gMatrixColSelAnchor >= 0;
    const bool insertion = gMatrixInsertPoint.row >= 0 || gMatrixInsertPoint.column >= 0;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    // The row the jumps start from: the selection's end, else the row whose name is edited, else
    // the insertion point; negative when there is none.
    const int row = rows ? gMatrixRowSelEnd : gMatrixRowNameEdit >= 0 ? gMatrixRowNameEdit : gMatrixInsertPoint.row;
    const int column = columns                      ? gMatrixColSelEnd
                       : gMatrixColumnNameEdit >= 0 ? gMatrixColumnNameEdit
                                                    : gMatrixInsertPoint.column;
    if (ctrl && key == 'U' && (rows || columns)) {
        if (rows) RightPressAt(v->frame, {cw - 2, (gMatrixRowSelEnd - v->firstRow + 1) * ch});
        else RightPressAt(v->frame, {cw + ColumnX(m, v, gMatrixColSelEnd), ch - 2});
        return;
    }
    if (ctrl && shift && key == 'S') {
        ExportKey(control, m, true);
        return;
    }
    if (ctrl && key == 'Q') {
        ExportKey(control, m, false);
        return;
    }
    if (ctrl && key == plat::key::right) {
        if (row < 0 || m->rows <= 0) return;
        // An insertion point may stand after the last row, where there is no cell: with 8 rows,
        // point 8 is brought back to row 7.
        Click(v->grid, {10, (std::min(row, m->rows - 1) - v->firstRow) * ch + 10});
        return;
    }
    if (ctrl && key == plat::key::down) {
        if (column < 0 || m->columns <= 0) return;
        Click(v->grid, {ColumnX(m, v, std::min(column, m->columns - 1)) + 10, 10});
        return;
    }
    if (ctrl && key == plat::key::left) {
        if (row < 0) return;
        // The point is inside the row's header. With row 4, first row 2 and cells 20 high, y is
        // 70. During a name edit the click goes to the header's top edge, 60; at an insertion
        // point it goes to 70; with rows selected it becomes a double click at 70, if row names
        // may be edited.
        const plat::Point p{2, (row - v->firstRow + 1) * ch + 10};
        if (gMatrixRowNameEdit >= 0) Click(v->frame, {p.x, p.y - 10});
        else if (!rows) Click(v->frame, p);
        else if (m->editableRowName) DoubleClick(v->frame, p);
        return;
    }
    if (ctrl && key == plat::key::up) {
        if (column < 0) return;
        // The same three cases across the columns: the header's left edge during a name edit,
        // otherwise 10 pixels further in.
        const plat::Point p{cw + ColumnX(m, v, column) + 10, 10};
        if (gMatrixColumnNameEdit >= 0) Click(v->frame, {p.x - 10, p.y});
        else if (!columns) Click(v->frame, p);
        else if (m->editableColumnName) DoubleClick(v->frame, p);
        return;
    }
    // Name editing comes before the clipboard keys, so Del or Ctrl+V then belongs to the name; the
    // chords above still work during it.
    if (gMatrixColumnNameEdit >= 0) {
        MatrixKeyColumnName(control, key);
        return;
    }
    if (gMatrixRowNameEdit >= 0) {
        MatrixKeyRowName(control, key);
        return;
    }
    if ((shift && key == plat::key::insert) || (ctrl && key == 'V')) {
        // An insertion point is enough for paste, while copy and cut need selected rows or
        // columns.
        if (rows || columns || insertion) plat::send_message(v->frame, plat::msg::paste);
        return;
    }
    if (ctrl && (key == plat::key::insert || key == 'C')) {
        if (rows || columns) plat::send_message(v->frame, plat::msg::copy);
        return;
    }
    // Must come before the plain Del test below, which does not look at Shift and would clear
    // instead of cut.
    if ((shift && key == plat::key::del) || (ctrl && key == 'X')) {
        if (rows || columns) plat::send_message(v->frame, plat::msg::cut);
        return;
    }
    if (ctrl && key == 'Z' && rows) return;
    if (key == plat::key::del && (rows || columns)) {
        plat::send_message(v->frame, plat::msg::clear);
        return;
    }
    if (rows) MatrixKeyRowSelection(control, key);
    else if (columns) MatrixKeyColumnSelection(control, key);
    else if (gMatrixInsertPoint.row >= 0) MatrixKeyRowHeader(control, key);
    else if (gMatrixInsertPoint.column >= 0) MatrixKeyColumnHeader(control, key);
}
