/*
 * Handles mouse, timer, focus and pop-up menu input for the two windows of a matrix control: the
 * grid with the cells and the frame with the row and column headers. MatrixGridInput and
 * MatrixFrameInput take the raw messages and pass them to a handler, returning true when the
 * message is used up. A left press sets the anchor, captures the pointer and starts a timer; moves
 * and timer ticks then shift the end of the selection, and the release stops both. The menus
 * record what their items do in gPopupChoices, which is read when the choice returns as a command
 * message. The handlers share the global selection, edit and insertion state, so storing an edit
 * has to come before the focus or the selection changes.
 */
#include <algorithm>
#include <vector>

#include "engine/core/report.h"
#include "platform/caret.h"
#include "platform/cursor.h"
#include "platform/display_scale.h"
#include "platform/input.h"
#include "platform/menus/menu.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "views/matrix_input.h"
#include "views/view_frame.h"
#include "views/view_host.h"

namespace {

// Grid and frame can use the same id, because each sets the timer on its own window and checks its
// own capture on a tick.
constexpr unsigned kDragTimer = 0;
constexpr unsigned kDragInterval = 400;
constexpr int kMaxCellChoices = 16;

// What the items of the last pop-up menu do, by item id - 1: a header
// menu's action (its index in the descriptor) or an edit message.
struct PopupChoice {
    int action = -1;       // index into the header menu, -1 none
    unsigned message = 0;  // cut, copy, paste or clear otherwise
};
// Entry k belongs to the menu item with id k + 1, so one entry must be pushed for each item
// appended. The list stays filled after the menu closes, because the command handler still has to
// look up the choice.
std::vector<PopupChoice> gPopupChoices;
// The list that the action indexes refer to; it stays null for a cell menu and for a menu on an
// insertion point.
MatrixMenu* gPopupHeaderMenu = nullptr;
// Ids below this count, taken from zero, are cell choices; the entries from there on are edit
// messages.
int gPopupCellChoices = 0;

const char* EditText(int k)
{
    return std::size_t(k) < gMatrixMenuTexts.size() ? gMatrixMenuTexts[std::size_t(k)].c_str() : "";
}

bool WholeRows() { return gMatrixRowSelAnchor >= 0; }
bool WholeColumns() { return gMatrixColSelAnchor >= 0; }

bool InRowStrip(const MatrixView* v, plat::Point p)
{
    return p.x < gMatrixCellWidth && p.y >= gMatrixCellHeight && p.y < (v->visibleRows + 1) * gMatrixCellHeight;
}
bool InColumnStrip(const MatrixView* v, plat::Point p)
{
    return p.x >= gMatrixCellWidth && p.x < (v->visibleColumns + 1) * gMatrixCellWidth && p.y < gMatrixCellHeight;
}
// True within about 3 pixels on either side of a multiple of size. With size 20, positions 17 to
// 19 pass the second test and 20 to 22 the first, while 23 to 36 pass neither.
bool NearBoundary(int at, int size) { return at % size < 3 || (at + 3) % size < 3; }

// The column whose left boundary in the header strip lies within 3 pixels of
// x (the one after the last for its right boundary), or -1; columns may be
// several units wide.
int ColumnBoundaryNear(MatrixModel* m, const MatrixView* v, int x)
{
    int at = gMatrixCellWidth;
    // The loop also visits c == columns, so the right edge of the last column counts as a
    // boundary, and it stops once a boundary lies more than 3 pixels past x. With cells 60 wide
    // and columns of 1 and 2 units, the boundaries are at 60, 120 and 240, so x = 121 gives the
    // second column shown.
    for (int c = v->firstColumn; c <= m->columns && at <= x + 3; ++c) {
        if (x >= at - 3 && x < at + 3) return c;
        if (c < m->columns) at += MatrixColumnUnits(m, c) * gMatrixCellWidth;
    }
    return -1;
}

int HeaderRow(MatrixModel* m, const MatrixView* v, int y)
{
    const int d = y - gMatrixCellHeight;
    // Negative distances round away from zero, so that a point above the first row leads to the
    // row before it. With cells 20 high and firstRow 5, y = 45 gives 25 / 20 + 5 = 6, and y = 15
    // gives -1 + 5 = 4, where plain division would stay at 5.
    const int r = (d >= 0 ? d / gMatrixCellHeight : -((-d + gMatrixCellHeight - 1) / gMatrixCellHeight)) + v->firstRow;
    // The inner max keeps the upper bound at 0 for a matrix without rows, since clamp needs its
    // bounds in order.
    return std::clamp(r, 0, std::max(0, m->rows - 1));
}

int HeaderColumn(MatrixModel* m, const MatrixView* v, int x)
{
    // The grid's own hit test is reused with the header width taken off and y fixed at the top
    // row. The result is a cell index, so the remainder by the column count is the column, and -1
    // passes through.
    const int hit = MatrixHitTest(m, v, x - gMatrixCellWidth, 0);
    return hit < 0 ? -1 : hit % m->columns;
}

void RedrawAround(KagParameter* control, MatrixModel* m, int index)
{
    const int c = index % m->columns, r = index / m->columns;
    // Redraws the cell and its neighbours, leaving out those beyond the edges: an inner cell gives
    // nine redraws, a corner cell of a larger matrix four.
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (c + dc >= 0 && c + dc < m->columns && r + dr >= 0 && r + dr < m->rows)
                MatrixRedrawCell(control, (r + dr) * m->columns + c + dc);
}

// A press on a cell: it alone becomes the selection and the current cell.
void SelectSingleCell(KagParameter* control, MatrixModel* m, int index)
{
    // The index runs along the rows: index 7 in a matrix of 3 columns is column 1, row 2. Callers
    // pass a successful hit, so the column count is not zero.
    const int c = index % m->columns, r = index / m->columns;
    gMatrixSelAnchorColumn = gMatrixSelEndColumn = c;
    gMatrixSelAnchorRow = gMatrixSelEndRow = r;
    MatrixSetCurrentCell(control, index);
    RedrawAround(control, m, index);
}

// What every press does first: the focused matrix's edit is stored, this
// matrix's old selection goes, and the window takes the focus.
void BeginPress(KagParameter* control, MatrixModel* m, plat::Window w)
{
    // The edit and the old selection are dealt with before set_focus, because the handlers for a
    // lost focus clear gMatrixFocusControl and gMatrixActiveModel, and both are needed here.
    MatrixCommitEdit(gMatrixFocusControl);
    if (m == gMatrixActiveModel) MatrixInvalidateSelection(control);
    plat::set_focus(w);
}

// The choice comes back to the owner as a menu command (id = choice + 1).
void ShowPopup(plat::Menu menu, plat::Window owner, plat::Point client)
{
    plat::track_popup_menu(menu, plat::client_to_screen(owner, client), owner);
}

void CellMenu(KagParameter* control, MatrixModel* m, MatrixView* v, plat::Point p)
{
    const std::vector<std::string>* choices = m->cellChoices ? m->cellChoices(m, gMatrixEditCell) : nullptr;
    const int n = choices ? std::min(kMaxCellChoices, int(choices->size())) : 0;
    const plat::Menu menu = plat::create_popup_menu();
    bool ok = bool(menu);
    gPopupChoices.clear();
    gPopupHeaderMenu = nullptr;
    gPopupCellChoices = n;
    for (int i = 0; ok && i < n; ++i) {
        ok = plat::append_menu_item(menu, i + 1, (*choices)[std::size_t(i)]) != 0;
        // An empty entry keeps list positions in step with the item ids. With 3 choices on an
        // editable matrix, the choices have ids 1 to 3, and cut, copy, paste and clear follow as 4
        // to 7; on a read-only one, copy alone follows as 4.
        gPopupChoices.push_back({});
    }
    if (ok && choices) ok = plat::append_separator(menu) != 0;
    const unsigned edits[] = {plat::msg::cut, plat::msg::copy, plat::msg::paste, plat::msg::clear};
    for (int k = 0; ok && k < 4; ++k) {
        // A matrix that is not editable offers only copy, which is k == 1 in the order of edits.
        if (!m->editable && k != 1) continue;
        ok = plat::append_menu_item(menu, int(gPopupChoices.size()) + 1, EditText(k)) != 0;
        gPopupChoices.push_back({-1, edits[k]});
    }
    // A failure at any step drops the half-built menu. The recorded choices go with it, so that a
    // later command finds no entry to run.
    if (!ok) {
        if (menu) plat::destroy_menu(menu);
        gPopupChoices.clear();
        ShowErrorMsg(20);
        return;
    }
    // Taken before the menu is shown, so that the copy holds the cells as they were before any
    // choice writes to them.
    MatrixTakeUndoCopy(control);
    ShowPopup(menu, v->grid, p);
    plat::destroy_menu(menu);
}

// Offers the header menu's items and edit commands for whole rows or columns, only paste at an
// insertion point, and no menu otherwise. It relies on the state that MatrixFrameRightDown has
// just settled.
void HeaderMenu(MatrixModel* m, MatrixView* v, plat::Point p)
{
    const plat::Menu menu = plat::create_popup_menu();
    bool ok = bool(menu);
    gPopupChoices.clear();
    gPopupCellChoices = 0;
    gPopupHeaderMenu = nullptr;
    // The id comes from the list size before the push, so ids run from 1 without gaps. After the
    // first failure the later calls do nothing, and the single test of ok further down catches it.
    const auto add = [&](const std::string& text, PopupChoice choice) {
        if (!ok) return;
        ok = plat::append_menu_item(menu, int(gPopupChoices.size()) + 1, text) != 0;
        gPopupChoices.push_back(choice);
    };
    if (WholeRows() || WholeColumns()) {
        MatrixMenu* items = WholeColumns() ? m->columnHeaderMenu : m->rowHeaderMenu;
        const bool mayInsert = WholeColumns() ? m->insertColumns != nullptr : m->insertRows != nullptr;
        gPopupHeaderMenu = items;
        int n = 0;
        if (items)
            for (std::size_t k = 0; k < items->size(); ++k)
                if (!(*items)[k].text.empty()) {
                    // The entry keeps the item's index in the full list, not its place in the
                    // menu, since items without text are skipped. Texts "A", "" and "B" give ids 1
                    // and 2 with actions 0 and 2.
                    add((*items)[k].text, {int(k), 0});
                    ++n;
                }
        // The separator is added only when at least one header item stands above it.
        if (ok && n > 0) ok = plat::append_separator(menu) != 0;
        // The insert callback also does the deleting, so cut and paste of whole rows or columns
        // are offered only when the model has it. Otherwise copy remains, and clear if cells may
        // be changed.
        if (mayInsert) {
            add(EditText(0), {-1, plat::msg::cut});
            add(EditText(1), {-1, plat::msg::copy});
            add(EditText(2), {-1, plat::msg::paste});
            add(EditText(3), {-1, plat::msg::clear});
        } else {
            add(EditText(1), {-1, plat::msg::copy});
            if (m->editable) add(EditText(3), {-1, plat::msg::clear});
        }
    } else if (gMatrixInsertPoint.row >= 0 || gMatrixInsertPoint.column >= 0) {
        add(EditText(2), {-1, plat::msg::paste});
    } else {
        if (menu) plat::destroy_menu(menu);
        return;
    }
    if (!ok) {
        if (menu) plat::destroy_menu(menu);
        gPopupChoices.clear();
        ShowErrorMsg(20);
        return;
    }
    ShowPopup(menu, v->frame, p);
    plat::destroy_menu(menu);
}

// The grid's menu command: a cell choice or an edit message.
void GridMenuCommand(KagParameter* control, int id)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    // The id counts from zero here; an emptied list or an id outside it ends the command.
    if (!m || !v || id < 0 || id >= int(gPopupChoices.size())) return;
    if (id < gPopupCellChoices) {
        // The choices are asked for again instead of being kept from the menu, so the index is
        // checked against the list as it is now. The cell must also still be under edit in this
        // same control.
        const std::vector<std::string>* choices =
            m->cellChoices && gMatrixEditCell >= 0 ? m->cellChoices(m, gMatrixEditCell) : nullptr;
        if (!choices || id >= int(choices->size()) || MatrixEditOwner() != control) return;
        // The whole choice is parsed: a label longer than a typed text may be
        // must still match itself.
        const std::string& choice = (*choices)[std::size_t(id)];
        gMatrixEditText = choice.substr(0, kMatrixEditTextLimit);
        double* cell = m->editable && m->cell ? m->cell(m, gMatrixEditCell) : nullptr;
        if (cell) {
            *cell = m->parseCell ? m->parseCell(m, gMatrixEditCell, choice.c_str())
                                 : MatrixParseCell(m, gMatrixEditCell, choice.c_str());
            // The edit text is rebuilt from the stored number and marked untouched. It then shows
            // what the cell holds, which can differ from the wording of the choice.
            MatrixCellText(m, gMatrixEditCell, gMatrixEditText);
            gMatrixEditUntouched = 1;
        }
        MatrixRedrawCell(control, gMatrixEditCell);
    } else {
        // Edit entries go back to the grid as ordinary edit messages, so the menu needs no cut,
        // copy or paste code of its own.
        plat::send_message(v->grid, gPopupChoices[std::size_t(id)].message);
    }
    if (m->afterCellEdit) m->afterCellEdit(control);
}

void FrameMenuCommand(KagParameter* control, int id)
{
    MatrixView* v = MatrixViewOf(control);
    if (!v || id < 0 || id >= int(gPopupChoices.size())) return;
    // The entry is copied out and the list emptied before anything runs, so the action or message
    // may open another menu and refill the list without disturbing this choice.
    const PopupChoice choice = gPopupChoices[std::size_t(id)];
    gPopupChoices.clear();
    if (choice.action >= 0) {
        MatrixMenu* items = gPopupHeaderMenu;
        // The index is checked against the list again, and an item that has no action bound is
        // passed over.
        if (items && std::size_t(choice.action) < items->size() && (*items)[std::size_t(choice.action)].action)
            (*items)[std::size_t(choice.action)].action(*items);
        return;
    }
    plat::send_message(v->frame, choice.message);
}

// Extends a drag while the pointer rests outside the grid, where no further move messages arrive.
// The pointer is pulled back to the nearest edge cell, and a step that depends on its distance
// outside is added to that cell.
void GridTimer(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || plat::get_capture() != v->grid || gMatrixEditCell < 0 || m->columns <= 0) return;
    plat::Point p = plat::screen_to_client(v->grid, plat::pointer_position());
    const int width = v->visibleColumns * gMatrixCellWidth, height = v->visibleRows * gMatrixCellHeight;
    if (width <= 0 || height <= 0) return;
    // Inside the visible cells the mouse-move handler already follows the pointer, so the timer
    // has nothing to add.
    if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) return;
    int dc = 0, dr = 0;
    if (p.x < 0) {
        dc = -MatrixScrollStep(-p.x);
        p.x = 0;
    } else if (p.x >= width) {
        dc = MatrixScrollStep(p.x - width);
        // width is the first pixel past the visible columns, so the last one inside is width - 1;
        // the hit test then finds the edge column.
        p.x = width - 1;
    }
    if (p.y < 0) {
        dr = -MatrixScrollStep(-p.y);
        p.y = 0;
    } else if (p.y >= height) {
        dr = MatrixScrollStep(p.y - height);
        p.y = height - 1;
    }
    const int hit = MatrixHitTest(m, v, p.x, p.y);
    if (hit < 0) return;
    // The step may lead past the matrix and is cut to its last cell. With 10 columns, an edge cell
    // in column 7 and a step of 4, the target is 9 and not 11.
    const int c = std::clamp(hit % m->columns + dc, 0, m->columns - 1);
    const int r = std::clamp(hit / m->columns + dr, 0, m->rows - 1);
    if (c == gMatrixSelAnchorColumn && r == gMatrixSelAnchorRow) return;
    // The anchor is passed on unchanged; only the end of the selection moves.
    MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, c, r);
}

void GridLeftUp(KagParameter* control, plat::Point p)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const bool captured = plat::get_capture() == v->grid;
    if (captured) plat::release_capture();
    // The timer is stopped ahead of the early returns below, so that a release which changes no
    // selection still ends the drag.
    plat::kill_timer(v->grid, kDragTimer);
    if (gMatrixEditCell < 0 || MatrixEditOwner() != control || m->columns <= 0) return;
    const int width = v->visibleColumns * gMatrixCellWidth, height = v->visibleRows * gMatrixCellHeight;
    if (width <= 0 || height <= 0) return;
    // A release outside the grid counts for the nearest visible cell. With a width of 240, x = 300
    // becomes 239 and x = -5 becomes 0.
    p.x = std::clamp(p.x, 0, width - 1);
    p.y = std::clamp(p.y, 0, height - 1);
    const int hit = MatrixHitTest(m, v, p.x, p.y);
    if (hit < 0) return;
    const int c = hit % m->columns, r = hit / m->columns;
    // The double-click message only sets a flag, and the release after it does the work here: the
    // cell is selected alone and the caret goes to the start of its text.
    if (gMatrixGridDoubleClick) {
        MatrixSetSelection(control, c, r, c, r);
        // A caret position of 0 or more sends typed characters to MatrixCharEdit, which works on
        // the present text; below 0 they go to MatrixCharStartEdit.
        gMatrixEditCaret = 0;
        MatrixRedrawCell(control, hit);
        MatrixPlaceEditCaret(m, v);
    } else if (c != gMatrixSelAnchorColumn || r != gMatrixSelAnchorRow) {
        // The last move has usually set this end already, so the selection is set again only if
        // the release is on a different cell.
        if (c != gMatrixSelEndColumn || r != gMatrixSelEndRow)
            MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, c, r);
    }
}

// The frame's press on a header: the whole row or column, or an insertion point.
void FramePress(KagParameter* control, MatrixModel* m, MatrixView* v, plat::Point p, bool drag)
{
    BeginPress(control, m, v->frame);
    MatrixEndNameEdit();
    // Set after BeginPress, which compares the model with the one active before and moves the
    // focus, and the focus handlers write these two globals as well.
    gMatrixActiveModel = m;
    gMatrixFocusControl = control;
    // A right press selects in the same way but opens a menu afterwards, so it starts neither the
    // timer nor the capture.
    if (drag) {
        plat::set_timer(v->frame, kDragTimer, kDragInterval);
        plat::set_capture(v->frame);
    }
    gMatrixHeaderDoubleClick = 0;
    const int ch = gMatrixCellHeight;
    if (InRowStrip(v, p)) {
        if (m->columns <= 0) return;
        // A boundary counts only for a model that can insert rows. Without insertRows a press near
        // a line selects the row like any other.
        if (m->insertRows && NearBoundary(p.y, ch)) {
            // Rounds to the nearest line and takes off the header row. With cells 20 high and
            // firstRow 0, y = 41 gives (41 + 10) / 20 - 1 = 1, the line between rows 0 and 1. The
            // value may equal rows, which means after the last row.
            gMatrixInsertPoint.row = std::clamp((p.y + ch / 2) / ch + v->firstRow - 1, 0, m->rows);
            MatrixRedrawHeadersNow(control);
            MatrixSetEditItems(0, 0, 1, 0);
            return;
        }
        const int r = (p.y - ch) / ch + v->firstRow;
        if (r < 0 || r >= m->rows) return;
        gMatrixRowSelAnchor = gMatrixRowSelEnd = r;
        // Choosing rows clears the column choice, and choosing columns clears the rows, so that
        // WholeRows and WholeColumns do not hold together; the menu and drag code branch on them.
        gMatrixColSelAnchor = gMatrixColSelEnd = -1;
        gMatrixInsertPoint.row = gMatrixInsertPoint.column = -1;
        // The cell selection spans the row from the last column to column 0. A later drag passes
        // these two columns on unchanged, so it keeps the full width and moves only the end row.
        MatrixSetSelection(control, m->columns - 1, r, 0, r);
    } else if (InColumnStrip(v, p)) {
        if (m->rows <= 0) return;
        // Without insertColumns the boundary is -1 and the press goes on to select the column.
        // ColumnBoundaryNear returns the column that follows the line, which is already the
        // insertion position.
        if (const int boundary = m->insertColumns ? ColumnBoundaryNear(m, v, p.x) : -1; boundary >= 0) {
            gMatrixInsertPoint.column = std::clamp(boundary, 0, m->columns);
            MatrixRedrawHeadersNow(control);
            MatrixSetEditItems(0, 0, 1, 0);
            return;
        }
        const int c = HeaderColumn(m, v, p.x);
        if (c < 0) return;
        gMatrixColSelAnchor = gMatrixColSelEnd = c;
        gMatrixRowSelAnchor = gMatrixRowSelEnd = -1;
        gMatrixInsertPoint.row = gMatrixInsertPoint.column = -1;
        MatrixSetSelection(control, c, m->rows - 1, c, 0);
    }
}

void FrameMove(KagParameter* control, MatrixModel* m, MatrixView* v, plat::WParam buttons, plat::Point p)
{
    // Without a drag of the frame's own the move changes only the cursor shape, over boundaries
    // where a press would set an insertion point.
    if (!(buttons & plat::mouse_left) || plat::get_capture() != v->frame) {
        const bool rowEdge = m->insertRows && InRowStrip(v, p) && NearBoundary(p.y, gMatrixCellHeight);
        const bool columnEdge = m->insertColumns && InColumnStrip(v, p) && ColumnBoundaryNear(m, v, p.x) >= 0;
        if (rowEdge) plat::set_cursor(plat::stock_cursor(plat::StockCursor::size_ns));
        else if (columnEdge) plat::set_cursor(plat::stock_cursor(plat::StockCursor::size_we));
        return;
    }
    if (WholeRows() && InRowStrip(v, p)) {
        // HeaderRow stays within the rows, so its result needs no test, whereas HeaderColumn below
        // can miss and give -1.
        const int r = HeaderRow(m, v, p.y);
        if (r == gMatrixRowSelEnd) return;
        gMatrixRowSelEnd = r;
        MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixRowSelAnchor, gMatrixSelEndColumn, r);
    } else if (WholeColumns() && InColumnStrip(v, p)) {
        const int c = HeaderColumn(m, v, p.x);
        if (c < 0 || c == gMatrixColSelEnd) return;
        gMatrixColSelEnd = c;
        MatrixSetSelection(control, gMatrixColSelAnchor, gMatrixSelAnchorRow, c, gMatrixSelEndRow);
    }
}

// Continues a header drag while the pointer is held beyond the strip. It steps on from the present
// end of the selection, whereas GridTimer starts from the cell nearest the pointer.
void FrameTimer(KagParameter* control, MatrixModel* m, MatrixView* v)
{
    if (plat::get_capture() != v->frame) return;
    const plat::Point p = plat::screen_to_client(v->frame, plat::pointer_position());
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    if (WholeRows() && m->rows > 0) {
        // The strip begins one cell in, past the header, so its far edge is at visible rows plus
        // one. With cells 20 high and 10 visible rows, it runs from 20 to 219.
        const int top = ch, bottom = (v->visibleRows + 1) * ch;
        int end = gMatrixRowSelEnd;
        if (p.y < top) end = std::max(0, end - MatrixScrollStep(top - p.y));
        else if (p.y >= bottom) end = std::min(m->rows - 1, end + MatrixScrollStep(p.y - bottom));
        if (end == gMatrixRowSelEnd) return;
        gMatrixRowSelEnd = end;
        MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixRowSelAnchor, gMatrixSelEndColumn, end);
    } else if (WholeColumns() && m->columns > 0) {
        const int left = cw, right = (v->visibleColumns + 1) * cw;
        int end = gMatrixColSelEnd;
        if (p.x < left) end = std::max(0, end - MatrixScrollStep(left - p.x));
        else if (p.x >= right) end = std::min(m->columns - 1, end + MatrixScrollStep(p.x - right));
        if (end == gMatrixColSelEnd) return;
        gMatrixColSelEnd = end;
        MatrixSetSelection(control, gMatrixColSelAnchor, gMatrixSelAnchorRow, end, gMatrixSelEndRow);
    }
}

void FrameLeftUp(KagParameter* control, MatrixModel* m, MatrixView* v, plat::Point p)
{
    if (m->columns <= 0 && m->rows <= 0) return;
    if (plat::get_capture() == v->frame) plat::release_capture();
    plat::kill_timer(v->frame, kDragTimer);
    // A plain release closes the drag: it takes the row or column under the pointer as the final
    // end and enables the edit items for it.
    if (!gMatrixHeaderDoubleClick) {
        MatrixParkCaret();
        MatrixEndNameEdit();
        if (WholeRows()) {
            const int r = HeaderRow(m, v, p.y);
            if (r != gMatrixRowSelEnd) {
                gMatrixRowSelEnd = r;
                MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixRowSelAnchor, gMatrixSelEndColumn, r);
            }
            MatrixSetEditItems(1, 1, 1, 1);
        } else if (WholeColumns()) {
            const int c = HeaderColumn(m, v, p.x);
            if (c >= 0 && c != gMatrixColSelEnd) {
                gMatrixColSelEnd = c;
                MatrixSetSelection(control, gMatrixColSelAnchor, gMatrixSelAnchorRow, c, gMatrixSelEndRow);
            }
            MatrixSetEditItems(1, 1, 1, 1);
        }
        return;
    }
    // The flag is used up here, so the next plain release is not taken for a double click.
    gMatrixHeaderDoubleClick = 0;
    // Each test needs the pointer inside one strip and outside the other, so the corner where the
    // two headers meet starts no name edit.
    const bool column = p.y < gMatrixCellHeight && p.x >= gMatrixCellWidth;
    const bool row = p.x < gMatrixCellWidth && p.y >= gMatrixCellHeight;
    if (!column && !row) return;
    MatrixInvalidateSelection(control);
    if (column) MatrixStartColumnNameEdit(control, p.x, p.y);
    else MatrixStartRowNameEdit(control, p.x, p.y);
    // The edit items act on cells or whole rows and columns, so they are switched off while a name
    // is being typed.
    MatrixSetEditItems(0, 0, 0, 0);
}

void GridFocus(KagParameter* control, MatrixModel* m, MatrixView* v, bool gained)
{
    if (gained) {
        gMatrixActiveModel = m;
        gMatrixFocusControl = control;
        // Undo is offered only when a hook is set and names this control as the source of the
        // saved copy; a null hook turns it off.
        gViewHost.enableEditItem(ViewEditItem::Undo, gMatrixUndoHooks.isSource && gMatrixUndoHooks.isSource(control));
        MatrixSetEditItems(1, 1, 1, 1);
        // a design pixel wide, the cell's text area high less a band
        plat::create_caret(v->grid, plat::scaled(1), gMatrixCellHeight - 4 * plat::scaled(1));
        // The caret is put in its resting place before it is shown. It is created when the window
        // gains the focus and destroyed when it loses it.
        MatrixParkCaret();
        plat::show_caret(v->grid);
        return;
    }
    // The edit is stored and the selection redrawn while the globals still point to this matrix;
    // only then are they cleared.
    if (m->editable) MatrixCommitEdit(control);
    // Once the focus is gone, the key releases go to another window, so shift and ctrl would seem
    // held down if the flags were kept.
    gMatrixShiftDown = gMatrixCtrlDown = 0;
    gMatrixEditCaret = -1;
    MatrixInvalidateSelection(control);
    gMatrixActiveModel = nullptr;
    gMatrixFocusControl = nullptr;
    gViewHost.enableEditItem(ViewEditItem::Undo, 0);
    MatrixSetEditItems(0, 0, 0, 0);
    plat::destroy_caret();
}

void FrameFocus(KagParameter* control, MatrixModel* m, MatrixView* v, bool gained)
{
    if (gained) {
        plat::create_caret(v->frame, plat::scaled(2), plat::scaled(11));
        MatrixParkCaret();
        plat::show_caret(v->frame);
        gMatrixActiveModel = m;
        gMatrixFocusControl = control;
        return;
    }
    gMatrixShiftDown = gMatrixCtrlDown = 0;
    plat::destroy_caret();
    MatrixCommitEdit(control);
    // A header name being edited ends with the focus too, since the characters typed next go to
    // another window.
    MatrixEndNameEdit();
    MatrixInvalidateSelection(control);
    gMatrixActiveModel = nullptr;
    gMatrixFocusControl = nullptr;
    MatrixSetEditItems(0, 0, 0, 0);
}

}  // namespace

void MatrixGridLeftDown(KagParameter* control, plat::Point p)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    // Presses are ignored while the host is busy with a command, so a click cannot change the
    // selection under it.
    if (!m || !v || gViewHost.commandBusy()) return;
    gViewHost.clearStatus();  // an old status text goes
    BeginPress(control, m, v->grid);
    // A press starts a new click sequence. The flag can be set only by a double-click message that
    // comes after it.
    gMatrixGridDoubleClick = 0;
    const int hit = MatrixHitTest(m, v, p.x, p.y);
    if (hit < 0) return;
    SelectSingleCell(control, m, hit);
    // Timer and capture start only once a cell was hit. Capture keeps moves and the release coming
    // to the grid when the pointer leaves it, and the timer handler depends on it.
    plat::set_timer(v->grid, kDragTimer, kDragInterval);
    plat::set_capture(v->grid);
}

void MatrixGridRightDown(KagParameter* control, plat::Point p)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || gViewHost.commandBusy()) return;
    const int hit = MatrixHitTest(m, v, p.x, p.y);
    // A right press inside the selection keeps it, so the menu applies to the whole block. With
    // columns 1 to 3 and rows 0 to 2 selected, a press on column 2, row 1 keeps them, while one on
    // column 5 selects that cell alone.
    const bool inside = hit >= 0 && MatrixIsSelected(hit % m->columns, hit / m->columns);
    if (gMatrixFocusControl != control || WholeRows() || WholeColumns() || !inside) {
        BeginPress(control, m, v->grid);
        if (hit < 0) return;
        SelectSingleCell(control, m, hit);
    }
    if (gMatrixEditCell < 0) return;
    CellMenu(control, m, v, p);
}

void MatrixFrameLeftDown(KagParameter* control, plat::Point p)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || gViewHost.commandBusy()) return;
    gViewHost.clearStatus();  // an old status text goes
    if (m->columns <= 0 && m->rows <= 0) return;
    FramePress(control, m, v, p, true);
}

void MatrixFrameRightDown(KagParameter* control, plat::Point p)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || gViewHost.commandBusy() || (m->columns <= 0 && m->rows <= 0)) return;
    // The row and column globals are shared by the matrix controls, so they count as this header's
    // selection only when model and focus both match.
    const bool mine = gMatrixActiveModel == m && gMatrixFocusControl == control;
    if (InRowStrip(v, p)) {
        if (m->columns <= 0) return;
        const int r = (p.y - gMatrixCellHeight) / gMatrixCellHeight + v->firstRow;
        // A drag may have run upwards, so the ends are put in order first: anchor 6 and end 3
        // cover rows 3 to 6.
        const int lo = std::min(gMatrixRowSelAnchor, gMatrixRowSelEnd),
                  hi = std::max(gMatrixRowSelAnchor, gMatrixRowSelEnd);
        // A press outside the chosen rows acts like a left press without a drag, and may set an
        // insertion point instead of choosing a row. HeaderMenu then reads whatever state results.
        if (!(mine && WholeRows() && !WholeColumns() && r >= lo && r <= hi)) FramePress(control, m, v, p, false);
    } else if (InColumnStrip(v, p)) {
        if (m->rows <= 0) return;
        const int c = HeaderColumn(m, v, p.x);
        const int lo = std::min(gMatrixColSelAnchor, gMatrixColSelEnd),
                  hi = std::max(gMatrixColSelAnchor, gMatrixColSelEnd);
        if (!(mine && WholeColumns() && !WholeRows() && c >= lo && c <= hi)) FramePress(control, m, v, p, false);
    } else {
        return;
    }
    HeaderMenu(m, v, p);
}

bool MatrixGridInput(KagParameter* control, unsigned message, plat::WParam wparam, plat::LParam lparam,
                     plat::Result& result)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return false;
    // Messages taken here answer 0; a return of false leaves the message to the caller.
    result = 0;
    const plat::Point p = plat::param_point(lparam);
    switch (message) {
    case plat::msg::left_down: MatrixGridLeftDown(control, p); return true;
    case plat::msg::left_double: gMatrixGridDoubleClick = 1; return true;
    case plat::msg::left_up: GridLeftUp(control, p); return true;
    case plat::msg::right_down: MatrixGridRightDown(control, p); return true;
    case plat::msg::mouse_move:
        if ((wparam & plat::mouse_left) && plat::get_capture() == v->grid && gMatrixEditCell >= 0 && m->columns > 0) {
            // The selection is set only when the pointer reaches another cell, so small moves
            // within one cell cause no repaint. A miss is left to the timer.
            const int hit = MatrixHitTest(m, v, p.x, p.y);
            if (hit >= 0 && (hit % m->columns != gMatrixSelEndColumn || hit / m->columns != gMatrixSelEndRow))
                MatrixSetSelection(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, hit % m->columns,
                                   hit / m->columns);
        }
        return true;
    case plat::msg::timer:
        if (wparam == kDragTimer) GridTimer(control);
        return true;
    case plat::msg::key_down: MatrixGridKeyDown(control, unsigned(wparam)); return true;
    case plat::msg::character:
        if (gMatrixEditCaret < 0) MatrixCharStartEdit(control, unsigned(wparam));
        else MatrixCharEdit(control, unsigned(wparam));
        return true;
    case plat::msg::set_focus: GridFocus(control, m, v, true); return true;
    case plat::msg::kill_focus: GridFocus(control, m, v, false); return true;
    case plat::msg::command:
        // Only the choice of the matrix's own pop-up menu comes without a control.
        if (lparam != 0 || plat::high_half(wparam) != 0) return false;
        // Menu ids start at 1 and list positions at 0. An id of 0 becomes -1, which
        // GridMenuCommand refuses.
        GridMenuCommand(control, int(plat::low_half(wparam)) - 1);
        // The choices serve one command; a later one with an old id finds an empty list and does
        // nothing.
        gPopupChoices.clear();
        return true;
    default: return false;
    }
}

bool MatrixFrameInput(KagParameter* control, unsigned message, plat::WParam wparam, plat::LParam lparam,
                      plat::Result& result)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return false;
    result = 0;
    const plat::Point p = plat::param_point(lparam);
    switch (message) {
    case plat::msg::left_down: MatrixFrameLeftDown(control, p); return true;
    case plat::msg::left_double: gMatrixHeaderDoubleClick = 1; return true;
    case plat::msg::left_up: FrameLeftUp(control, m, v, p); return true;
    case plat::msg::right_down: MatrixFrameRightDown(control, p); return true;
    case plat::msg::mouse_move: FrameMove(control, m, v, wparam, p); return false;  // still relayed to the tips
    case plat::msg::timer:
        if (wparam == kDragTimer) FrameTimer(control, m, v);
        return true;
    case plat::msg::key_down: MatrixFrameKeyDown(control, unsigned(wparam)); return true;
    case plat::msg::character:
        // Typed characters matter in the frame only while a column or row name is being edited;
        // otherwise they are taken and dropped.
        if (gMatrixColumnNameEdit >= 0) MatrixCharColumnName(control, unsigned(wparam));
        else if (gMatrixRowNameEdit >= 0) MatrixCharRowName(control, unsigned(wparam));
        return true;
    case plat::msg::set_focus: FrameFocus(control, m, v, true); return true;
    case plat::msg::kill_focus: FrameFocus(control, m, v, false); return true;
    case plat::msg::command:
        if (lparam != 0 || plat::high_half(wparam) != 0) return false;
        FrameMenuCommand(control, int(plat::low_half(wparam)) - 1);
        return true;
    default: return false;
    }
}
