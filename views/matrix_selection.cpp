/*
 * Holds the logic of the matrix selection, whose anchor and end cells live in globals shared with
 * the other matrix code, with -1 standing for no cell. A cell travels between functions as one
 * index, row * columns + column. MatrixSetSelection commits the pending edit, moves the selection,
 * opens the anchor cell for editing, then either scrolls to the end cell or redraws the cells
 * whose look changed. Hit testing, scrolling and visibility tests measure across in column units,
 * because a column may be several units wide, and down in whole rows.
 */
#include <algorithm>

#include "views/matrix_input.h"
#include "views/view_frame.h"
#include "views/view_host.h"

int gMatrixGridDoubleClick = 0;
int gMatrixHeaderDoubleClick = 0;
MatrixUndoHooks gMatrixUndoHooks;

namespace {

// A selection with its corners sorted; the four edges are inclusive and mean something only while
// any is true.
struct Box {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Sorts the corners, since a selection may be drawn in any direction: anchor (4, 2) with end (1,
// 5) gives columns 1 to 4 and rows 2 to 5. One negative coordinate is enough to make the box count
// as none.
Box CellBox(int ac, int ar, int ec, int er)
{
    Box b;
    b.any = ac >= 0 && ar >= 0 && ec >= 0 && er >= 0;
    b.left = std::min(ac, ec);
    b.right = std::max(ac, ec);
    b.top = std::min(ar, er);
    b.bottom = std::max(ar, er);
    return b;
}

Box CurrentBox() { return CellBox(gMatrixSelAnchorColumn, gMatrixSelAnchorRow, gMatrixSelEndColumn, gMatrixSelEndRow); }

bool In(int v, int a, int b) { return v >= a && v <= b; }

// What a cell shows of a selection: inside or not, anchor, the outline on
// its inner edges and corners, and the grey edges inside the selection.
unsigned Look(int c, int r, const Box& s, int anchorColumn, int anchorRow, bool whole)
{
    // Without this test a cleared selection, with every edge at -1, would have its right + 1 and
    // bottom + 1 at 0 and give cell (0, 0) an outline.
    if (!s.any) return 0;
    const bool cols = In(c, s.left, s.right), rows = In(r, s.top, s.bottom);
    unsigned look = 0;
    if (cols && rows) look |= 1u;
    if (cols && rows && c == anchorColumn && r == anchorRow && !whole) look |= 2u;
    if (cols && r == s.top - 1) look |= 4u;
    if (cols && r == s.bottom + 1) look |= 8u;
    if (rows && c == s.left - 1) look |= 16u;
    if (rows && c == s.right + 1) look |= 32u;
    const bool above = r == s.top - 1, below = r == s.bottom + 1, leftOf = c == s.left - 1, rightOf = c == s.right + 1;
    // The shift picks one bit for each corner neighbour: 64 above left, 128 below left, 256 above
    // right, 512 below right.
    if ((above || below) && (leftOf || rightOf)) look |= 64u << ((above ? 0 : 1) + (leftOf ? 0 : 2));
    // The range starts one cell before the selection, so that the cell to its left also reports
    // the edge they share: columns 2 to 4 set this bit in columns 1 to 4. The next line does the
    // same for rows.
    if (rows && In(c, s.left - 1, s.right)) look |= 1024u;
    if (cols && In(r, s.top - 1, s.bottom)) look |= 2048u;
    return look;
}

// The visible cells as a column and row range (column units clipped).
bool VisibleRange(MatrixModel* m, const MatrixView* v, int& c1, int& r1, int& c2, int& r2)
{
    if (!m || !v || m->columns <= 0 || m->rows <= 0 || v->visibleColumns <= 0 || v->visibleRows <= 0) return false;
    c1 = v->firstColumn;
    // Adds columns until the view's units are filled, so the last one may be cut off: widths 2, 3
    // and 4 in 6 visible units reach 9, and the third column still counts as c2. WholeCellVisible
    // refuses that column.
    int units = 0, c = v->firstColumn;
    while (c < m->columns && units < v->visibleColumns) units += MatrixColumnUnits(m, c++);
    c2 = c - 1;
    r1 = v->firstRow;
    r2 = std::min(m->rows - 1, v->firstRow + v->visibleRows - 1);
    return c2 >= c1 && r2 >= r1;
}

bool WholeCellVisible(MatrixModel* m, const MatrixView* v, int c, int r)
{
    if (c < v->firstColumn || r < v->firstRow || r >= v->firstRow + v->visibleRows) return false;
    int units = 0;
    // The units of the column itself are included, so a column that starts in view but ends beyond
    // it does not pass.
    for (int k = v->firstColumn; k <= c; ++k) units += MatrixColumnUnits(m, k);
    return units <= v->visibleColumns;
}

// Whole rows or whole columns are selected when either header anchor is set; Look then leaves out
// the anchor mark.
bool WholeSelection() { return gMatrixRowSelAnchor >= 0 || gMatrixColSelAnchor >= 0; }

// Redraws the visible part of the box and one cell around it, because the neighbours carry the
// outline too.
void RedrawBox(KagParameter* control, const Box& b)
{
    MatrixModel* m = MatrixModelOf(control);
    const MatrixView* v = MatrixViewOf(control);
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!b.any || !VisibleRange(m, v, c1, r1, c2, r2)) return;
    for (int r = std::max(r1, b.top - 1); r <= std::min(r2, b.bottom + 1); ++r)
        for (int c = std::max(c1, b.left - 1); c <= std::min(c2, b.right + 1); ++c)
            MatrixRedrawCell(control, r * m->columns + c);
}

}  // namespace

// Hands the corners to the hook unsorted, anchor first and end second. Nothing happens while no
// hook is installed or no anchor is set.
void MatrixTakeUndoCopy(KagParameter* control)
{
    if (gMatrixUndoHooks.takeCopy && gMatrixSelAnchorColumn >= 0 && gMatrixSelAnchorRow >= 0)
        gMatrixUndoHooks.takeCopy(control, gMatrixSelAnchorColumn, gMatrixSelAnchorRow, gMatrixSelEndColumn,
                                  gMatrixSelEndRow);
}

void MatrixForgetControl(KagParameter* control)
{
    if (!control) return;
    // The edit is committed first, while the focus control and the active model are still set.
    if (MatrixEditOwner() == control) MatrixCommitEdit(nullptr);
    if (gMatrixFocusControl != control) return;
    gMatrixFocusControl = nullptr;
    gMatrixActiveModel = nullptr;
    // With a null control this resets the anchor, the end and the edit cell and draws nothing,
    // which suits a control that is going away.
    MatrixInvalidateSelection(nullptr);
}

void MatrixSetEditItems(int cut, int copy, int paste, int clear)
{
    gViewHost.enableEditItem(ViewEditItem::Cut, cut);
    gViewHost.enableEditItem(ViewEditItem::Copy, copy);
    gViewHost.enableEditItem(ViewEditItem::Paste, paste);
    gViewHost.enableEditItem(ViewEditItem::Clear, clear);
}

int MatrixIsSelected(int column, int row)
{
    const Box b = CurrentBox();
    return b.any && In(column, b.left, b.right) && In(row, b.top, b.bottom) ? 1 : 0;
}

int MatrixHitTest(MatrixModel* m, const MatrixView* v, int x, int y)
{
    if (!m || !v || m->columns <= 0) return -1;
    // Pixels outside the visible units and rows are refused before any column is looked up.
    if (x < 0 || x >= v->visibleColumns * gMatrixCellWidth || y < 0 || y >= v->visibleRows * gMatrixCellHeight)
        return -1;
    int units = 0, c = v->firstColumn;
    for (; c < m->columns; ++c) {
        units += MatrixColumnUnits(m, c);
        // The comparison is strict, so a pixel on a boundary belongs to the next column: with
        // cells 10 pixels wide and a first column of 2 units, x = 20 falls in the second column.
        if (units * gMatrixCellWidth > x) break;
    }
    if (c >= m->columns) return -1;
    const int row = y / gMatrixCellHeight + v->firstRow;
    if (row >= m->rows) return -1;
    return row * m->columns + c;
}

// Changes the view's first column and row by as little as brings the cell into view, then brings
// the scroll bars in line. A cell that is already wholly visible changes nothing.
void MatrixScrollToCell(KagParameter* control, int index)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v || m->columns <= 0 || index < 0) return;
    const int c = index % m->columns, r = index / m->columns;
    if (WholeCellVisible(m, v, c, r)) return;
    if (v->visibleColumns > 0) {
        if (c < v->firstColumn) {
            v->firstColumn = c;
        } else if (!WholeCellVisible(m, v, c, std::max(r, v->firstRow))) {
            if (!MatrixHasColumnWidths(m)) {
                // With equal widths the cell becomes the last visible column: column 9 in a view
                // of 4 gives a first column of 6.
                v->firstColumn = std::max(0, c - v->visibleColumns + 1);
            } else {
                // Walks left from the cell while the neighbours still fit beside it. For widths 4,
                // 2 and 3, with the third column wanted and 6 units visible, 3 + 2 fits and 4 more
                // does not, so the second column becomes the first shown.
                int k = c, units = MatrixColumnUnits(m, c);
                while (k > 0 && units + MatrixColumnUnits(m, k - 1) <= v->visibleColumns)
                    units += MatrixColumnUnits(m, --k);
                v->firstColumn = k;
            }
        }
    }
    if (v->visibleRows > 0) {
        if (r < v->firstRow) v->firstRow = r;
        else if (r >= v->firstRow + v->visibleRows) v->firstRow = std::max(0, r - v->visibleRows + 1);
    }
    MatrixSyncScrollBars(control);
}

void MatrixSetSelection(KagParameter* control, int ac, int ar, int ec, int er)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    // The pending edit is stored by the matrix it belongs to, which need not
    // be this one when an owner selects cells of a matrix without the focus.
    MatrixCommitEdit(MatrixEditOwner() ? MatrixEditOwner() : control);
    // The old box and anchor must be read before the globals are overwritten, since the redraw
    // below compares the looks before and after.
    const Box old = CurrentBox();
    const int oldAnchorColumn = gMatrixSelAnchorColumn, oldAnchorRow = gMatrixSelAnchorRow;
    gMatrixSelAnchorColumn = ac;
    gMatrixSelAnchorRow = ar;
    gMatrixSelEndColumn = ec;
    gMatrixSelEndRow = er;
    const Box now = CurrentBox();
    const bool usable = m && m->columns > 0 && ac >= 0 && ar >= 0 && ac < m->columns && ar < m->rows;
    // An anchor outside the matrix passes -1, so no cell is opened for editing, and the function
    // then returns without drawing.
    MatrixBeginEdit(control, usable ? ar * m->columns + ac : -1);
    if (!usable || !v) return;
    const bool endValid = ec >= 0 && er >= 0 && ec < m->columns && er < m->rows;
    // Scrolling moves the cells on screen, so comparing looks is no use here and the whole matrix
    // is refreshed.
    if (endValid && !WholeCellVisible(m, v, ec, er)) {
        MatrixScrollToCell(control, er * m->columns + ec);
        MatrixRefresh(control);
        return;
    }
    // Only the cells whose look changed are drawn again.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (VisibleRange(m, v, c1, r1, c2, r2)) {
        // The span covers the old and the new box together: a move from cells 1 to 2 to cells 4 to
        // 5 examines 1 to 5, plus the neighbours that carry the outline.
        Box span = now;
        if (old.any) {
            span.left = std::min(span.left, old.left);
            span.top = std::min(span.top, old.top);
            span.right = std::max(span.right, old.right);
            span.bottom = std::max(span.bottom, old.bottom);
        }
        const bool whole = WholeSelection();
        for (int r = std::max(r1, span.top - 1); r <= std::min(r2, span.bottom + 1); ++r)
            for (int c = std::max(c1, span.left - 1); c <= std::min(c2, span.right + 1); ++c)
                if (Look(c, r, old, oldAnchorColumn, oldAnchorRow, whole) != Look(c, r, now, ac, ar, whole))
                    MatrixRedrawCell(control, r * m->columns + c);
    }
    if (WholeSelection()) MatrixRedrawHeadersNow(control);
}

void MatrixInvalidateSelection(KagParameter* control)
{
    // What has to be redrawn is noted before the reset below wipes it out.
    const Box old = CurrentBox();
    const bool headers = WholeSelection() || gMatrixInsertPoint.row >= 0 || gMatrixInsertPoint.column >= 0;
    gMatrixSelAnchorColumn = gMatrixSelAnchorRow = gMatrixSelEndColumn = gMatrixSelEndRow = -1;
    gMatrixEditCell = -1;
    if (!control) return;
    gMatrixRowSelAnchor = gMatrixRowSelEnd = gMatrixColSelAnchor = gMatrixColSelEnd = -1;
    gMatrixInsertPoint.row = gMatrixInsertPoint.column = -1;
    RedrawBox(control, old);
    if (headers) MatrixRedrawHeadersNow(control);
}

void MatrixSetCurrentCell(KagParameter* control, int index)
{
    MatrixBeginEdit(control, index);
    MatrixRedrawCell(control, index);
}

void MatrixRedrawCell(KagParameter* control, int index)
{
    MatrixModel* m = MatrixModelOf(control);
    const MatrixView* v = MatrixViewOf(control);
    if (!m || !v || m->columns <= 0 || index < 0 || index >= m->columns * m->rows) return;
    // A cell cut off by the view's edge is not drawn here, so callers may pass clipped columns
    // without checking.
    if (!WholeCellVisible(m, v, index % m->columns, index / m->columns)) return;
    std::string text;
    MatrixShownText(control, index, text);
    MatrixDrawCell(control, index, text.c_str());
}

void MatrixRedrawHeadersNow(KagParameter* control)
{
    if (!MatrixViewOf(control)) return;
    MatrixRedrawRowHeaders(control);
    MatrixRedrawColumnHeaders(control);
}
