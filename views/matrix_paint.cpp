#include "views/matrix_paint.h"

#include <algorithm>
#include <string>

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
    int left = 0, right = 0, top = 0, bottom = 0;  // cell rectangle
    int rowFirst = -1, rowLast = -1;               // whole rows, -1 none
    int colFirst = -1, colLast = -1;               // whole columns
};

Selection CurrentSelection(const MatrixModel* m)
{
    Selection s;
    s.active = m && m == gMatrixActiveModel;
    s.left = std::min(gMatrixSelAnchorColumn, gMatrixSelEndColumn);
    s.right = std::max(gMatrixSelAnchorColumn, gMatrixSelEndColumn);
    s.top = std::min(gMatrixSelAnchorRow, gMatrixSelEndRow);
    s.bottom = std::max(gMatrixSelAnchorRow, gMatrixSelEndRow);
    if (gMatrixRowSelAnchor >= 0) {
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

int CellColourOf(MatrixModel* m, int row, int column, int none) { return m->colour ? m->colour(row, column, 0) : none; }

void HorizontalLine(plat::Window w, int x1, int x2, int y, int colour) { DrawStyledLine(w, x1, y, x2, y, colour); }
void VerticalLine(plat::Window w, int x, int y1, int y2, int colour) { DrawStyledLine(w, x, y1, x, y2, colour); }

// A header name cut to 30 characters, then from its end until it is
// narrower than the header less 6 pixels.
std::string FittedName(plat::Window w, const char* name, int width)
{
    std::string text = name ? std::string(name).substr(0, kNameLimit) : std::string();
    while (!text.empty()) {
        int tw = 0, th = 0;
        MeasureText(w, text.c_str(), &tw, &th);
        if (tw < width - 6) break;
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
    if (text == back) text = ComplementColour(text);
}

}  // namespace

void MatrixRedrawCells(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->grid;
    DrawBlackLine(w, 0, 0, v->visibleColumns * gMatrixCellWidth, 0);
    DrawBlackLine(w, 0, 0, 0, v->visibleRows * gMatrixCellHeight);
    std::string text;
    for (int r = v->firstRow; r < v->firstRow + v->visibleRows && r < m->rows; ++r) {
        int units = 0;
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
    if (!selected) {
        fore = CellColourOf(m, row, col, kBlackIndex);
        DrawWhiteFrame(win, {x + 1, y + 1, x + w, y + h});
        if (s.active) {
            const bool inColumns = InRange(col, s.left, s.right), inRows = InRange(row, s.top, s.bottom);
            if (inColumns && row == s.top - 1) DrawBlackLine(win, x + 1, y + h - 1, x + w, y + h - 1);
            if (inColumns && row == s.bottom + 1) DrawBlackLine(win, x + 1, y + 1, x + w, y + 1);
            if (inRows && col == s.left - 1) DrawBlackLine(win, x + w - 1, y + 1, x + w - 1, y + h);
            if (inRows && col == s.right + 1) DrawBlackLine(win, x + 1, y + 1, x + 1, y + h);
            const bool above = row == s.top - 1, below = row == s.bottom + 1;
            const bool leftOf = col == s.left - 1, rightOf = col == s.right + 1;
            if (above && leftOf) DrawBlackPixel(win, x + w - 1, y + h - 1);
            if (above && rightOf) DrawBlackPixel(win, x + 1, y + h - 1);
            if (below && leftOf) DrawBlackPixel(win, x + w - 1, y + 1);
            if (below && rightOf) DrawBlackPixel(win, x + 1, y + 1);
        }
    } else {
        const bool anchor = col == gMatrixSelAnchorColumn && row == gMatrixSelAnchorRow && s.rowFirst < 0 &&
                            s.colFirst < 0 && m->editable;
        if (anchor) {
            fore = CellColourOf(m, row, col, kBlackIndex);
            leftAligned = gMatrixEditCaret >= 0;
        } else {
            back = kBlackIndex;
            fore = m->colour ? ComplementColour(m->colour(row, col, 0)) : kWhiteIndex;
            if (fore == kBlackIndex) fore = ComplementColour(fore);
        }
        DrawHollowBox(win, {x + 1, y + 1, x + w, y + h});
    }
    if (fore == back) fore = ComplementColour(fore);
    if (leftAligned) DrawCellTextLeft(win, x + 2, y + 2, text, fore, back, w - 3, h - 3, 0);
    else DrawCellTextFitted(win, x + 2, y + 2, text, fore, back, w - 3, h - 3, 0);

    bool blackRight = false;
    if (s.active && InRange(row, s.top, s.bottom) && InRange(col, s.left - 1, s.right)) {
        VerticalLine(win, x + w, y, y + h, kGreyIndex);
    } else if (col + 1 < m->columns && m->columnSeparator && m->columnSeparator(m, col + 1)) {
        VerticalLine(win, x + w, y, y + h, kBlackIndex);
        blackRight = true;
    } else {
        VerticalLine(win, x + w, y + 1, y + h, kLightGreyIndex);
    }
    if (s.active && InRange(col, s.left, s.right) && InRange(row, s.top - 1, s.bottom)) {
        HorizontalLine(win, x, x + w, y + h, kGreyIndex);
    } else if (row + 1 < m->rows && m->rowSeparator && m->rowSeparator(m, row + 1)) {
        HorizontalLine(win, x, x + w + 1, y + h, kBlackIndex);
    } else {
        HorizontalLine(win, x + 1, blackRight ? x + w : x + w + 1, y + h, kLightGreyIndex);
    }
}

void MatrixDrawRowHeaderCell(KagParameter* control, int r)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window f = v->frame;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    const int y = (r - v->firstRow + 1) * ch;
    const Selection s = CurrentSelection(m);
    const bool selected = s.active && s.rowFirst >= 0 && InRange(r, s.rowFirst, s.rowLast);
    VerticalLine(f, 0, y, y + ch, selected ? kBlackIndex : kWhiteIndex);
    auto boundary = [&](int at, int row) {
        if (s.active && row == gMatrixInsertPoint.row) {
            HorizontalLine(f, 0, cw, at - 1, kBlackIndex);
            HorizontalLine(f, 0, cw, at, kCyanIndex);
            HorizontalLine(f, 0, cw, at + 1, kBlackIndex);
        } else if (s.active && s.rowFirst >= 0 && InRange(row, s.rowFirst, s.rowLast + 1)) {
            HorizontalLine(f, 0, cw, at - 1, kGreyIndex);
            HorizontalLine(f, 0, cw, at, kWhiteIndex);
            HorizontalLine(f, 0, cw, at + 1, kBlackIndex);
        } else {
            HorizontalLine(f, 0, cw, at - 1, kLightGreyIndex);
            HorizontalLine(f, 0, cw, at, kBlackIndex);
            HorizontalLine(f, 0, cw, at + 1, kWhiteIndex);
        }
    };
    boundary(y, r);
    int fore = 0, back = 0;
    HeaderColours(m, r, -1, selected, fore, back);
    const std::string name = FittedName(f, m->rowName ? m->rowName(m, r) : nullptr, cw);
    DrawCellTextLeft(f, 1, y + 2, name.c_str(), fore, back, cw - 2, ch - 3, 1);
    if (r == v->firstRow + v->visibleRows - 1) {
        if (s.active && gMatrixInsertPoint.row == r + 1) {
            HorizontalLine(f, 0, cw, y + ch - 1, kBlackIndex);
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
    const int x = cw + cx, w = MatrixColumnUnits(m, c) * cw;
    const Selection s = CurrentSelection(m);
    const bool selected = s.active && s.colFirst >= 0 && InRange(c, s.colFirst, s.colLast);
    HorizontalLine(f, x, x + w, 0, selected ? kBlackIndex : kWhiteIndex);
    auto boundary = [&](int at, int column) {
        if (s.active && column == gMatrixInsertPoint.column) {
            VerticalLine(f, at - 1, 0, ch, kBlackIndex);
            VerticalLine(f, at, 0, ch, kCyanIndex);
            VerticalLine(f, at + 1, 0, ch, kBlackIndex);
        } else if (s.active && s.colFirst >= 0 && InRange(column, s.colFirst, s.colLast + 1)) {
            VerticalLine(f, at - 1, 0, ch, kGreyIndex);
            VerticalLine(f, at, 0, ch, kWhiteIndex);
            VerticalLine(f, at + 1, 0, ch, kBlackIndex);
        } else {
            VerticalLine(f, at - 1, 0, ch, kLightGreyIndex);
            VerticalLine(f, at, 0, ch, kBlackIndex);
            VerticalLine(f, at + 1, 0, ch, kWhiteIndex);
        }
    };
    boundary(x, c);
    int fore = 0, back = 0;
    HeaderColours(m, -1, c, selected, fore, back);
    const std::string name = FittedName(f, m->columnName ? m->columnName(m, c) : nullptr, w);
    // The name ends two rows above the grid's edge, so that its descenders stay clear of it.
    DrawCellTextLeft(f, x + 2, 1, name.c_str(), fore, back, w - 3, ch - 3, 1);
    for (int row : {ch - 2, ch - 1}) HorizontalLine(f, x + 2, x + w - 1, row, back);
    if (cx + w >= v->visibleColumns * cw) boundary(x + w, c + 1);
}

void MatrixRedrawRowHeaders(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    for (int r = v->firstRow; r < v->firstRow + v->visibleRows && r < m->rows; ++r) MatrixDrawRowHeaderCell(control, r);
    if (v->visibleColumns < MatrixTotalUnits(m) && v->visibleColumns > 0) {
        // The box below the row headers beside the horizontal bar.
        const plat::Window f = v->frame;
        const int top = (v->visibleRows + 1) * gMatrixCellHeight, bottom = v->fittedHeight;
        DrawBlackLine(f, 0, top, gMatrixCellWidth, top);
        DrawWhiteLine(f, 0, top + 1, gMatrixCellWidth - 1, top + 1);
        DrawWhiteLine(f, 0, top + 1, 0, bottom);
        DrawBlackLine(f, gMatrixCellWidth - 1, top, gMatrixCellWidth - 1, bottom);
    }
}

void MatrixRedrawColumnHeaders(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const plat::Window f = v->frame;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    DrawWhiteLine(f, 0, 0, cw, 0);
    DrawWhiteLine(f, 0, 0, 0, ch);
    int units = 0, c = v->firstColumn;
    for (; units < v->visibleColumns && c < m->columns; ++c) {
        MatrixDrawColumnHeaderCell(control, c);
        units += MatrixColumnUnits(m, c);
    }
    const int end = cw + units * cw, right = cw + v->visibleColumns * cw;
    if (MatrixHasColumnWidths(m) && c >= m->columns && end < right) {
        // Scrolled to the end with room left: close the strip, blank the rest.
        DrawBlackLine(f, end, 0, end, ch);
        DrawWhiteLine(f, end + 1, 0, end + 1, ch);
        DrawLightGreyBlock(f, {end + 3, 1, right - 1, ch - 1});
    }
    if (v->visibleRows < m->rows && v->visibleRows > 0 && v->fittedWidth > right) {
        // The box above the vertical bar.
        DrawBlackLine(f, right, 0, right, ch);
        DrawWhiteLine(f, right + 1, 0, right + 1, ch);
        DrawLightGreyBlock(f, {right + 3, 1, v->fittedWidth - 1, ch - 1});
    }
}
