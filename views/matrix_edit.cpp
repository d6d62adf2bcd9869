#include <algorithm>

#include "platform/caret.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/services/beep.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/matrix_clipboard.h"
#include "views/matrix_input.h"
#include "views/view_frame.h"

int gMatrixShiftDown = 0;
int gMatrixCtrlDown = 0;

namespace {

bool Accepted(unsigned ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '.' || ch == '-' ||
           ch == '+' || ch == '?' || ch == ' ';
}

void Notify(void (*notifier)(KagParameter*), KagParameter* control)
{
    if (notifier) notifier(control);
}

int TextWidth(plat::Window w, plat::Font font, const std::string& text)
{
    if (!plat::is_window(w)) return 0;
    const plat::Dc dc = plat::get_dc(w);
    const plat::Font old = plat::select_font(dc, font);
    const int width = plat::text_extent(dc, text).width;
    plat::select_font(dc, old);
    plat::release_dc(w, dc);
    return width;
}

void RedrawCurrent(KagParameter* control)
{
    if (gMatrixEditCell >= 0) MatrixRedrawCell(control, gMatrixEditCell);
}

// Selects the target cell alone, or with Shift as the end from the anchor.
void SelectTarget(KagParameter* control, MatrixModel* m, int next, bool extend)
{
    const int c = next % m->columns, r = next / m->columns;
    if (extend) MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, c, r);
    else MatrixSetSelection(control, c, r, c, r);
}

// One row appended at the end through the model: the index of column 0 of
// the new row, or -1 when the model has no such field or refused.
int AppendRow(KagParameter* control, MatrixModel* m)
{
    if (!m->insertRows || !m->insertRows(control, m->rows, 1)) return -1;
    MatrixRefresh(control);
    Notify(m->afterCellEdit, control);
    const int target = (m->rows - 1) * m->columns;
    Notify(m->afterRowsChanged, control);
    return target;
}

// The target of Enter: the next cell, a new row after the last cell.
int EnterTarget(KagParameter* control, MatrixModel* m, int cur)
{
    if (cur + 1 < m->columns * m->rows) return cur + 1;
    if (!m->insertRows) return cur;
    return AppendRow(control, m);
}

bool EditReady(KagParameter* control, MatrixModel*& m, MatrixView*& v)
{
    m = MatrixModelOf(control);
    v = MatrixViewOf(control);
    return m && v && m->columns > 0 && m->rows > 0 && MatrixEditOwner() == control;
}

}  // namespace

void MatrixStorePendingEdit(KagParameter* control)
{
    if (!control || MatrixEditOwner() != control) return;
    MatrixModel* m = MatrixModelOf(control);
    const int index = gMatrixEditCell;
    // A cell that was only looked at keeps its value: its text may show
    // fewer digits than the value holds.
    if (!m || !m->editable || !m->cell || gMatrixEditUntouched || index >= m->columns * m->rows) return;
    double* cell = m->cell(m, index);
    if (!cell) return;
    // The typing goes on as it was: the buffer, its caret and the mark stay,
    // so that the next character extends what was typed, and storing the
    // same buffer again gives the same value.
    *cell = m->parseCell ? m->parseCell(m, index, gMatrixEditText.c_str())
                         : MatrixParseCell(m, index, gMatrixEditText.c_str());
}

void MatrixCommitEdit(KagParameter* control)
{
    if (!control) {
        gMatrixEditCell = -1;
        return;
    }
    // The buffer is that of the matrix that made the cell current; another
    // matrix's commit must not write it into cells of its own.
    if (MatrixEditOwner() != control) return;
    MatrixStorePendingEdit(control);
    gMatrixEditCell = -1;
    if (gMatrixEditCaret >= 0) {
        gMatrixEditCaret = -1;
        MatrixParkCaret();
    }
}

void MatrixResumeEdit()
{
    KagParameter* control = gMatrixFocusControl;
    if (!control || MatrixEditOwner() != control) return;
    MatrixBeginEdit(control, gMatrixEditCell);
    RedrawCurrent(control);
}

namespace {

// What every character typed into a cell goes through: false when it is
// refused (a beep when the cell takes no more). The first one of an edit
// takes the undo copy and, when it starts the edit, replaces the text.
bool TakeTypedChar(KagParameter* control, MatrixModel*& m, MatrixView*& v, unsigned ch, bool replaces)
{
    // Enter, Backspace and Esc come with key-downs of their own.
    if (ch < 32 || !EditReady(control, m, v)) return false;
    if (!m->editable || gMatrixEditText.size() >= kMatrixEditTextLimit) {
        plat::beep();
        return false;
    }
    if (!Accepted(ch)) return false;
    if (gMatrixEditUntouched) {
        gMatrixEditUntouched = 0;
        MatrixTakeUndoCopy(control);
        if (replaces) gMatrixEditText.clear();
    }
    return true;
}

}  // namespace

void MatrixCharStartEdit(KagParameter* control, unsigned ch)
{
    MatrixModel* m = nullptr;
    MatrixView* v = nullptr;
    if (!TakeTypedChar(control, m, v, ch, true)) return;
    gMatrixEditText.push_back(char(ch));
    RedrawCurrent(control);
    Notify(m->afterCellEdit, control);
}

void MatrixCharEdit(KagParameter* control, unsigned ch)
{
    MatrixModel* m = nullptr;
    MatrixView* v = nullptr;
    if (!TakeTypedChar(control, m, v, ch, false)) return;
    const std::size_t at = std::min<std::size_t>(std::size_t(std::max(0, gMatrixEditCaret)), gMatrixEditText.size());
    gMatrixEditText.insert(at, 1, char(ch));
    RedrawCurrent(control);
    gMatrixEditCaret = int(at) + 1;
    MatrixPlaceEditCaret(m, v);
    Notify(m->afterCellEdit, control);
}

void MatrixKeyNavigate(KagParameter* control, unsigned key)
{
    MatrixModel* m = nullptr;
    MatrixView* v = nullptr;
    if (key == plat::key::shift) gMatrixShiftDown = 1;
    if (key == plat::key::control) gMatrixCtrlDown = 1;
    if (!EditReady(control, m, v) || gMatrixSelEndColumn < 0 || gMatrixSelEndRow < 0) return;
    const int columns = m->columns, total = m->columns * m->rows;
    const int cur = std::min(total - 1, gMatrixSelEndRow * columns + gMatrixSelEndColumn);
    const int vr = v->visibleRows;
    int next = cur;
    switch (key) {
    case plat::key::enter:
        next = EnterTarget(control, m, cur);
        if (next < 0) return;
        break;
    case plat::key::page_up:
        next = cur - vr * columns >= 0 ? cur - vr * columns : 0;
        v->firstRow = std::max(0, v->firstRow - vr);
        MatrixRefresh(control);
        break;
    case plat::key::page_down:
        next = cur + vr * columns < total ? cur + vr * columns : (m->rows - 1) * columns;
        v->firstRow = std::max(0, std::min(v->firstRow + vr, m->rows - vr));
        MatrixRefresh(control);
        break;
    case plat::key::end: next = total - 1; break;
    case plat::key::home: next = 0; break;
    case plat::key::left: next = cur % columns ? cur - 1 : cur; break;
    case plat::key::up: next = cur >= columns ? cur - columns : cur; break;
    case plat::key::right: next = cur % columns < columns - 1 ? cur + 1 : cur; break;
    case plat::key::down:
        if (cur + columns < total) next = cur + columns;
        else if (m->insertRows) next = AppendRow(control, m);
        if (next < 0) return;
        break;
    case plat::key::back:
        if (!m->editable) {
            plat::beep();
            return;
        }
        if (!gMatrixEditText.empty()) {
            gMatrixEditUntouched = 0;
            gMatrixEditText.pop_back();
            RedrawCurrent(control);
        }
        Notify(m->afterCellEdit, control);
        return;
    case plat::key::insert: {
        if (!m->editable || !m->insertRows) {
            plat::beep();
            return;
        }
        if (!m->insertRows(control, m->rows, 1)) return;
        MatrixRefresh(control);
        const int target = (m->rows - 1) * m->columns;
        SelectTarget(control, m, target, false);
        Notify(m->afterCellEdit, control);
        Notify(m->afterRowsChanged, control);
        return;
    }
    default: return;
    }
    SelectTarget(control, m, next, gMatrixShiftDown != 0);
}

void MatrixKeyEdit(KagParameter* control, unsigned key)
{
    MatrixModel* m = nullptr;
    MatrixView* v = nullptr;
    if (key == plat::key::shift) gMatrixShiftDown = 1;
    if (key == plat::key::control) gMatrixCtrlDown = 1;
    if (!EditReady(control, m, v)) return;
    const int length = int(gMatrixEditText.size());
    int& caret = gMatrixEditCaret;
    switch (key) {
    case plat::key::back:
        if (!m->editable) {
            plat::beep();
            return;
        }
        if (caret > 0) {
            gMatrixEditUntouched = 0;
            gMatrixEditText.erase(std::size_t(caret - 1), 1);
            RedrawCurrent(control);
            --caret;
            MatrixPlaceEditCaret(m, v);
            Notify(m->afterCellEdit, control);
        }
        return;
    case plat::key::del:
        if (!m->editable) {
            plat::beep();
            return;
        }
        if (caret < length) {
            gMatrixEditUntouched = 0;
            gMatrixEditText.erase(std::size_t(caret), 1);
            RedrawCurrent(control);
            Notify(m->afterCellEdit, control);
        }
        return;
    case plat::key::enter: {
        const int cur = gMatrixSelEndRow * m->columns + gMatrixSelEndColumn;
        const int next = EnterTarget(control, m, cur);
        if (next >= 0) SelectTarget(control, m, next, false);
        return;
    }
    case plat::key::home: caret = 0; break;
    case plat::key::end: caret = length; break;
    case plat::key::left:
    case plat::key::up:
        if (caret > 0) --caret;
        break;
    case plat::key::right:
    case plat::key::down:
        if (caret < length) ++caret;
        break;
    default: return;
    }
    MatrixPlaceEditCaret(m, v);
}

namespace {

// Deletes the whole rows (or columns) chosen on the headers between anchor
// and end through the model's insert callback with a negative count; the
// insertion point stays where the first of them was.
void DeleteSelectedLines(KagParameter* control, int& anchor, int& end, int& insertPoint,
                         int (*insert)(KagParameter*, int, int), void (*afterChanged)(KagParameter*))
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m || anchor < 0 || end < 0) return;
    const int first = std::min(anchor, end), last = std::max(anchor, end);
    MatrixCommitEdit(control);
    gMatrixEditCell = -1;
    anchor = end = -1;
    gMatrixSelAnchorColumn = gMatrixSelAnchorRow = gMatrixSelEndColumn = gMatrixSelEndRow = -1;
    insertPoint = first;
    if (!insert || !insert(control, first, -(last - first + 1))) return;
    MatrixLayoutChanged(m);
    Notify(afterChanged, control);
    Notify(m->afterCellEdit, control);
    MatrixRefresh(control);
}

}  // namespace

void MatrixDeleteSelectedRows(KagParameter* control)
{
    const MatrixModel* m = MatrixModelOf(control);
    if (!m) return;
    DeleteSelectedLines(control, gMatrixRowSelAnchor, gMatrixRowSelEnd, gMatrixInsertPoint.row, m->insertRows,
                        m->afterRowsChanged);
}

void MatrixDeleteSelectedColumns(KagParameter* control)
{
    const MatrixModel* m = MatrixModelOf(control);
    if (!m) return;
    DeleteSelectedLines(control, gMatrixColSelAnchor, gMatrixColSelEnd, gMatrixInsertPoint.column, m->insertColumns,
                        m->afterColumnsChanged);
}

void MatrixParkCaret() { plat::set_caret_position({-1000, -1000}); }

void MatrixPlaceEditCaret(MatrixModel* m, MatrixView* v)
{
    if (!m || !v || gMatrixEditCaret < 0 || gMatrixEditCell < 0 || m->columns <= 0) {
        MatrixParkCaret();
        return;
    }
    const int anchor = gMatrixSelAnchorRow * m->columns + gMatrixSelAnchorColumn;
    int x = 0, y = 0;
    MatrixCellPosition(m, v, anchor >= 0 ? anchor : gMatrixEditCell, &x, &y);
    const std::string before = gMatrixEditText.substr(0, std::size_t(gMatrixEditCaret));
    // where the cell's text starts, inside its frame's band and the design pixel beside it
    const int t = plat::scaled(1);
    plat::set_caret_position({x + TextWidth(v->grid, gFixedFont, before) + 2 * t, y + 2 * t});
}

void MatrixPlaceColumnNameCaret(MatrixModel* m, MatrixView* v)
{
    if (!m || !v || gMatrixColumnNameEdit < 0) {
        MatrixParkCaret();
        return;
    }
    int x = 0;
    MatrixCellPosition(m, v, gMatrixColumnNameEdit, &x, nullptr);
    const std::string name = gMatrixColumnNameSlot ? *gMatrixColumnNameSlot : std::string();
    const std::string before = name.substr(0, std::size_t(std::max(0, gMatrixColumnNameCaret)));
    plat::set_caret_position(
        {gMatrixCellWidth + x + TextWidth(v->frame, gCurrentFont, before) + plat::scaled(1), plat::scaled(5)});
}

void MatrixPlaceRowNameCaret(MatrixModel* m, MatrixView* v)
{
    if (!m || !v || gMatrixRowNameEdit < 0) {
        MatrixParkCaret();
        return;
    }
    const std::string name = gMatrixRowNameSlot ? *gMatrixRowNameSlot : std::string();
    const std::string before = name.substr(0, std::size_t(std::max(0, gMatrixRowNameCaret)));
    plat::set_caret_position(
        {TextWidth(v->frame, gCurrentFont, before),
         (gMatrixRowNameEdit - v->firstRow + 1) * gMatrixCellHeight + plat::scaled(5)});
}
