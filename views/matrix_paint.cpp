/*
 * Paints a matrix: the cells into the grid window, the row and column headers into the frame
 * around it. The redraw functions walk from the first visible row or column until the view or the
 * model ends and hand each item to a painter for one cell or header. Those painters take colours,
 * names and separators from the model's optional callbacks and work out the selection afresh from
 * the globals, so a changed selection shows only after a redraw. Neighbours share their edges: a
 * cell draws the lines right of and below itself, a header the boundary before it, and the
 * outermost edges are drawn separately.
 */
#include "views/matrix_paint.h"

#include <algorithm>
#include <string>

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "views/draw_helpers.h"
#include "views/matrix_edit_buffer.h"
#include "views/matrix_layout.h"
#include "views/view_frame.h"

namespace {

// Colour indices of the cell colour table.
constexpr int kBlackIndex = 0, kWhiteIndex = 1, kGreyIndex = 2, kLightGreyIndex = 3, kCyanIndex = 9;
constexpr int kNameLimit = 30;

// The selection as the painters see it: shown only on the active model.
struct Selection {
    bool active = false;
    // The bounds are inclusive, and they are filled even when active is false, so active has to be
    // tested first.
    int left = 0, right = 0, top = 0, bottom = 0;  // cell rectangle
    int rowFirst = -1, rowLast = -1;               // whole rows, -1 none
    int colFirst = -1, colLast = -1;               // whole columns
};

Selection CurrentSelection(const MatrixModel* m)
{
    Selection s;
    s.active = m && m == gMatrixActiveModel;
    // The anchor may lie on either side of the end: anchor column 5 and end column 2 give left 2
    // and right 5.
    s.left = std::min(gMatrixSelAnchorColumn, gMatrixSelEndColumn);
    s.right = std::max(gMatrixSelAnchorColumn, gMatrixSelEndColumn);
    s.top = std::min(gMatrixSelAnchorRow, gMatrixSelEndRow);
    s.bottom = std::max(gMatrixSelAnchorRow, gMatrixSelEndRow);
    if (gMatrixRowSelAnchor >= 0) {
        // A negative end counts as 0 here: anchor 3 with end -1 selects rows 0 to 3. Without the
        // max, rowFirst would become -1, which means no whole rows.
        s.rowFirst = std::min(gMatrixRowSelAnchor, std::max(gMatrixRowSelEnd, 0));
        s.rowLast = std::max(gMatrixRowSelAnchor, gMatrixRowSelEnd);
    }
    if (gMatrixColSelAnchor >= 0) {
        s.colFirst = std::min(gMatrixColSelAnchor, std::max(gMatrixColSelEnd, 0));
        s.colLast = std::max(gMatrixColSelAnchor, gMatrixColSelEnd);
    }
    return s;
}

bool InRange(int v, int a, int b) { return v >= a && v <= b; }

// The model's own colour for a cell, or none when it has no colour callback. Headers ask with -1
// in place of the row or the column.
int CellColourOf(MatrixModel* m, int row, int column, int none) { return m->colour ? m->colour(row, column, 0) : none; }

// The grid's lines, frames and bevels are lines of one design pixel: at the
// desktop's scale each is a band of that pixel at the scale (Band()), laid
// beside its neighbours and inside its cell as the design's pixels lie, and
// every offset of a design pixel from a cell's edge is as many bands.
int Band() { return plat::scaled(1); }

void FillBand(plat::Window w, const plat::Rect& r, plat::Colour colour)
{
    // An empty band returns before a device context is taken, so each DrawGetDc below meets its
    // DrawReleaseDc.
    if (r.empty()) return;
    DrawGetDc(w);
    const plat::Brush brush = plat::create_solid_brush(colour);
    plat::fill_rect(gDrawDc, r, brush);
    plat::delete_object(brush);
    DrawReleaseDc(w);
}

// Rows y to y + Band() from x1 to x2 (exclusive); at scale 1 the line.
void HorizontalLine(plat::Window w, int x1, int x2, int y, int colour)
{
    if (Band() == 1) return DrawStyledLine(w, x1, y, x2, y, colour);
    // FillBand takes a real colour where DrawStyledLine takes an index, hence CellColour. With a
    // band of 2, y = 10 fills rows 10 and 11.
    FillBand(w, {x1, y, x2, y + Band()}, CellColour(colour));
}
// Columns x to x + Band() from y1 to y2 (exclusive).
void VerticalLine(plat::Window w, int x, int y1, int y2, int colour)
{
    if (Band() == 1) return DrawStyledLine(w, x, y1, x, y2, colour);
    FillBand(w, {x, y1, x + Band(), y2}, CellColour(colour));
}
// The design pixel whose band starts at (x, y).
void CornerPixel(plat::Window w, int x, int y)
{
    if (Band() == 1) return DrawBlackPixel(w, x, y);
    FillBand(w, {x, y, x + Band(), y + Band()}, CellColour(kBlackIndex));
}

// A header name cut to 30 characters, then from its end until it is
// narrower than the header less 6 pixels.
std::string FittedName(plat::Window w, const char* name, int width)
{
    std::string text = name ? std::string(name).substr(0, kNameLimit) : std::string();
    // The loop also ends on an empty string, when not even one character fits. At scale 1 a header
    // 80 wide needs a text narrower than 74, so one of exactly 74 loses its last character.
    while (!text.empty()) {
        int tw = 0, th = 0;
        MeasureText(w, text.c_str(), &tw, &th);
        if (tw < width - plat::scaled(6)) break;
        text.pop_back();
    }
    return text;
}

// Header colours: light grey and the colour field's text outside the
// whole-row (or column) selection, grey and its complement inside.
void HeaderColours(MatrixModel* m, int row, int column, bool selected, int& text, int& back)
{
    if (selected) {
        back = kGreyIndex;
        text = m->colour ? ComplementColour(m->colour(row, column, 0)) : kWhiteIndex;
    } else {
        back = kLightGreyIndex;
        text = CellColourOf(m, row, column, kBlackIndex);
    }
    // Text in the colour of its ground would vanish, as when the model's colour for an unselected
    // header is light grey.
    if (text == back) text = ComplementColour(text);
}

}  // namespace

void MatrixRedrawCells(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->grid;
    // Cells draw only their right and lower lines, so the grid's top and left edges have to come
    // from here.
    HorizontalLine(w, 0, v->visibleColumns * gMatrixCellWidth, 0, kBlackIndex);
    VerticalLine(w, 0, 0, v->visibleRows * gMatrixCellHeight, kBlackIndex);
    std::string text;
    for (int r = v->firstRow; r < v->firstRow + v->visibleRows && r < m->rows; ++r) {
        int units = 0;
        // visibleColumns counts units of cell width, not columns. With 5 visible units and columns
        // 2 units wide, the walk starts columns at units 0, 2 and 4, and the third runs over the
        // edge.
        for (int c = v->firstColumn; units < v->visibleColumns && c < m->columns; ++c) {
            const int index = r * m->columns + c;
            MatrixShownText(control, index, text);
            MatrixDrawCell(control, index, text.c_str());
            units += MatrixColumnUnits(m, c);
        }
    }
}

void MatrixDrawCell(KagParameter* control, int index, const char* text)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    // Without columns the division that splits the index below would be by zero.
    if (!m || !v || m->columns <= 0) return;
    const plat::Window win = v->grid;
    const int col = index % m->columns, row = index / m->columns;
    int x = 0, y = 0;
    MatrixCellPosition(m, v, index, &x, &y);
    const int w = MatrixColumnUnits(m, col) * gMatrixCellWidth, h = gMatrixCellHeight;
    const Selection s = CurrentSelection(m);
    const bool selected = s.active && InRange(col, s.left, s.right) && InRange(row, s.top, s.bottom);
    int back = kWhiteIndex, fore = kBlackIndex;
    bool leftAligned = false;
    // A cell is its frame inside the grid lines left of and above it (the
    // neighbours'), then its own lines right of and below it, a band each.
    const int t = Band();
    if (!selected) {
        fore = CellColourOf(m, row, col, kBlackIndex);
        // The white frame comes first, since the black lines that follow lie on top of it.
        DrawWhiteFrame(win, {x + t, y + t, x + w, y + h});
        if (s.active) {
            // An unselected cell touching the selection draws the black line facing it inside its
            // own frame. With rows 2 to 4 selected, row 1 gets the line at its bottom and row 5 at
            // its top. When the selection moves, the cells around the old and the new one
            // therefore need drawing too.
            const bool inColumns = InRange(col, s.left, s.right), inRows = InRange(row, s.top, s.bottom);
            if (inColumns && row == s.top - 1) HorizontalLine(win, x + t, x + w, y + h - t, kBlackIndex);
            if (inColumns && row == s.bottom + 1) HorizontalLine(win, x + t, x + w, y + t, kBlackIndex);
            if (inRows && col == s.left - 1) VerticalLine(win, x + w - t, y + t, y + h, kBlackIndex);
            if (inRows && col == s.right + 1) VerticalLine(win, x + t, y + t, y + h, kBlackIndex);
            // A diagonal neighbour shares no side with the selection, so it adds a single corner
            // pixel that closes the outline.
            const bool above = row == s.top - 1, below = row == s.bottom + 1;
            const bool leftOf = col == s.left - 1, rightOf = col == s.right + 1;
            if (above && leftOf) CornerPixel(win, x + w - t, y + h - t);
            if (above && rightOf) CornerPixel(win, x + t, y + h - t);
            if (below && leftOf) CornerPixel(win, x + w - t, y + t);
            if (below && rightOf) CornerPixel(win, x + t, y + t);
        }
    } else {
        // The anchor of a plain cell selection in an editable model keeps its normal colours on
        // white. In a whole-row or whole-column selection, or a model that cannot be edited, it is
        // inverted like the other selected cells.
        const bool anchor = col == gMatrixSelAnchorColumn && row == gMatrixSelAnchorRow && s.rowFirst < 0 &&
                            s.colFirst < 0 && m->editable;
        if (anchor) {
            fore = CellColourOf(m, row, col, kBlackIndex);
            // While the cell has an edit caret its text is drawn from the left instead of fitted.
            leftAligned = gMatrixEditCaret >= 0;
        } else {
            back = kBlackIndex;
            fore = m->colour ? ComplementColour(m->colour(row, col, 0)) : kWhiteIndex;
            // The complement of the model's colour may itself be black, which could not be read on
            // the black ground.
            if (fore == kBlackIndex) fore = ComplementColour(fore);
        }
        DrawHollowBox(win, {x + t, y + t, x + w, y + h});
    }
    // This serves the cells on white ground, where the model's colour may be white; the black
    // ground was dealt with above.
    if (fore == back) fore = ComplementColour(fore);
    // The text box starts two bands in and is three bands smaller than the cell, which leaves the
    // frame bare on every side. At a band of 1 and a width of 80 it covers x + 2 to x + 78.
    if (leftAligned) DrawCellTextLeft(win, x + 2 * t, y + 2 * t, text, fore, back, w - 3 * t, h - 3 * t, 0);
    else DrawCellTextFitted(win, x + 2 * t, y + 2 * t, text, fore, back, w - 3 * t, h - 3 * t, 0);

    bool blackRight = false;
    // The column left of the selection is included because its right line is the selection's left
    // edge: columns 2 to 4 need the lines of columns 1 to 4. The selection's grey goes before a
    // separator, and a separator before the plain light grey line.
    if (s.active && InRange(row, s.top, s.bottom) && InRange(col, s.left - 1, s.right)) {
        VerticalLine(win, x + w, y, y + h, kGreyIndex);
    } else if (col + 1 < m->columns && m->columnSeparator && m->columnSeparator(m, col + 1)) {
        // The separator is asked for by the column that follows it, so the last column has none.
        VerticalLine(win, x + w, y, y + h, kBlackIndex);
        blackRight = true;
    } else {
        // The plain line starts a band lower than the others and so leaves the crossing above it
        // alone.
        VerticalLine(win, x + w, y + t, y + h, kLightGreyIndex);
    }
    if (s.active && InRange(col, s.left, s.right) && InRange(row, s.top - 1, s.bottom)) {
        HorizontalLine(win, x, x + w, y + h, kGreyIndex);
    } else if (row + 1 < m->rows && m->rowSeparator && m->rowSeparator(m, row + 1)) {
        HorizontalLine(win, x, x + w + t, y + h, kBlackIndex);
    } else {
        // Beside a black separator the light line stops short of the crossing, which would
        // otherwise break the black line there.
        HorizontalLine(win, x + t, blackRight ? x + w : x + w + t, y + h, kLightGreyIndex);
    }
}

void MatrixDrawRowHeaderCell(KagParameter* control, int r)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window f = v->frame;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    // The added row is the strip of column headers: with firstRow 5 and cells 20 high, row 7
    // starts at y = 60.
    const int y = (r - v->firstRow + 1) * ch;
    const Selection s = CurrentSelection(m);
    const bool selected = s.active && s.rowFirst >= 0 && InRange(r, s.rowFirst, s.rowLast);
    const int t = Band();
    // A selected header has a black edge where others have a white one, so it looks pressed in.
    VerticalLine(f, 0, y, y + ch, selected ? kBlackIndex : kWhiteIndex);
    // the band above a header's top, its top and the band below it
    auto boundary = [&](int at, int row) {
        // The insertion mark takes precedence over the selection's bevel on the same boundary.
        if (s.active && row == gMatrixInsertPoint.row) {
            HorizontalLine(f, 0, cw, at - t, kBlackIndex);
            HorizontalLine(f, 0, cw, at, kCyanIndex);
            HorizontalLine(f, 0, cw, at + t, kBlackIndex);
        } else if (s.active && s.rowFirst >= 0 && InRange(row, s.rowFirst, s.rowLast + 1)) {
            // The boundary after the last selected row belongs to the next header, hence the range
            // to rowLast + 1: rows 2 to 4 mark boundaries 2 to 5.
            HorizontalLine(f, 0, cw, at - t, kGreyIndex);
            HorizontalLine(f, 0, cw, at, kWhiteIndex);
            HorizontalLine(f, 0, cw, at + t, kBlackIndex);
        } else {
            HorizontalLine(f, 0, cw, at - t, kLightGreyIndex);
            HorizontalLine(f, 0, cw, at, kBlackIndex);
            HorizontalLine(f, 0, cw, at + t, kWhiteIndex);
        }
    };
    boundary(y, r);
    int fore = 0, back = 0;
    HeaderColours(m, r, -1, selected, fore, back);
    const std::string name = FittedName(f, m->rowName ? m->rowName(m, r) : nullptr, cw);
    DrawCellTextLeft(f, t, y + 2 * t, name.c_str(), fore, back, cw - 2 * t, ch - 3 * t, 1);
    // The last visible header has no neighbour below to draw the boundary, so it draws its own
    // closing lines, with the insertion mark if that falls there.
    if (r == v->firstRow + v->visibleRows - 1) {
        if (s.active && gMatrixInsertPoint.row == r + 1) {
            HorizontalLine(f, 0, cw, y + ch - t, kBlackIndex);
            HorizontalLine(f, 0, cw, y + ch, kCyanIndex);
        } else {
            HorizontalLine(f, 0, cw, y + ch, kLightGreyIndex);
        }
    }
}

void MatrixDrawColumnHeaderCell(KagParameter* control, int c)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window f = v->frame;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    int cx = 0;
    MatrixCellPosition(m, v, c, &cx, nullptr);
    // The frame's x includes the strip of row headers, one cell wide. A column of several units
    // gets a header, and room for its name, of that full width.
    const int x = cw + cx, w = MatrixColumnUnits(m, c) * cw;
    const Selection s = CurrentSelection(m);
    const bool selected = s.active && s.colFirst >= 0 && InRange(c, s.colFirst, s.colLast);
    const int t = Band();
    HorizontalLine(f, x, x + w, 0, selected ? kBlackIndex : kWhiteIndex);
    // the band left of a header's left edge, its edge and the band right of it
    auto boundary = [&](int at, int column) {
        if (s.active && column == gMatrixInsertPoint.column) {
            VerticalLine(f, at - t, 0, ch, kBlackIndex);
            VerticalLine(f, at, 0, ch, kCyanIndex);
            VerticalLine(f, at + t, 0, ch, kBlackIndex);
        } else if (s.active && s.colFirst >= 0 && InRange(column, s.colFirst, s.colLast + 1)) {
            VerticalLine(f, at - t, 0, ch, kGreyIndex);
            VerticalLine(f, at, 0, ch, kWhiteIndex);
            VerticalLine(f, at + t, 0, ch, kBlackIndex);
        } else {
            VerticalLine(f, at - t, 0, ch, kLightGreyIndex);
            VerticalLine(f, at, 0, ch, kBlackIndex);
            VerticalLine(f, at + t, 0, ch, kWhiteIndex);
        }
    };
    boundary(x, c);
    int fore = 0, back = 0;
    HeaderColours(m, -1, c, selected, fore, back);
    const std::string name = FittedName(f, m->columnName ? m->columnName(m, c) : nullptr, w);
    DrawCellTextLeft(f, x + 2 * t, t, name.c_str(), fore, back, w - 3 * t, ch - t, 1);
    // The header that reaches the right edge of the view draws the closing boundary too. With 3
    // visible units of 80, one at 160 and 80 wide ends at 240 and does so.
    if (cx + w >= v->visibleColumns * cw) boundary(x + w, c + 1);
}

void MatrixRedrawRowHeaders(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    for (int r = v->firstRow; r < v->firstRow + v->visibleRows && r < m->rows; ++r) MatrixDrawRowHeaderCell(control, r);
    // There is such a box only when the columns need more units than the view shows.
    if (v->visibleColumns < MatrixTotalUnits(m) && v->visibleColumns > 0) {
        // The box below the row headers beside the horizontal bar.
        const plat::Window f = v->frame;
        const int top = (v->visibleRows + 1) * gMatrixCellHeight, bottom = v->fittedHeight;
        const int t = Band(), cw = gMatrixCellWidth;
        HorizontalLine(f, 0, cw, top, kBlackIndex);
        // White above and at the left, black at the right give the box the raised look of the
        // headers.
        HorizontalLine(f, 0, cw - t, top + t, kWhiteIndex);
        VerticalLine(f, 0, top + t, bottom, kWhiteIndex);
        VerticalLine(f, cw - t, top, bottom, kBlackIndex);
    }
}

void MatrixRedrawColumnHeaders(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window f = v->frame;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight, t = Band();
    // The highlights of the corner where the row and column headers meet; no header cell covers
    // it.
    HorizontalLine(f, 0, cw, 0, kWhiteIndex);
    VerticalLine(f, 0, 0, ch, kWhiteIndex);
    int units = 0, c = v->firstColumn;
    for (; units < v->visibleColumns && c < m->columns; ++c) {
        MatrixDrawColumnHeaderCell(control, c);
        units += MatrixColumnUnits(m, c);
    }
    const int end = cw + units * cw, right = cw + v->visibleColumns * cw;
    // With cells 80 wide, 6 visible units and 4 units drawn, end is 400 and right is 560, so 160
    // pixels of strip remain to be filled.
    if (MatrixHasColumnWidths(m) && c >= m->columns && end < right) {
        // Scrolled to the end with room left: close the strip, blank the rest.
        VerticalLine(f, end, 0, ch, kBlackIndex);
        VerticalLine(f, end + t, 0, ch, kWhiteIndex);
        DrawLightGreyBlock(f, {end + 2 * t + 1, 1, right - 1, ch - 1});
    }
    // A box is drawn here only if rows lie outside the view and the frame reaches beyond the last
    // visible unit.
    if (v->visibleRows < m->rows && v->visibleRows > 0 && v->fittedWidth > right) {
        // The box above the vertical bar.
        VerticalLine(f, right, 0, ch, kBlackIndex);
        VerticalLine(f, right + t, 0, ch, kWhiteIndex);
        DrawLightGreyBlock(f, {right + 2 * t + 1, 1, v->fittedWidth - 1, ch - 1});
    }
}
