#include "views/matrix_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "engine/core/report.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/matrix_input.h"
#include "views/view_frame.h"

bool (*gMatrixClipboardMessages)(KagParameter* control, bool frame, unsigned message) = nullptr;

namespace {

ViewStore<MatrixView> gMatrixViews;

// Colour indices of the cell colour table.
constexpr int kBlackIndex = 0, kWhiteIndex = 1, kGreyIndex = 2, kLightGreyIndex = 3, kCyanIndex = 9;
constexpr int kNameLimit = 30;

MatrixView* ViewOfWindow(plat::Window w)
{
    if (!w) return nullptr;
    return gMatrixViews.find([w](const MatrixView& v) { return v.frame == w || v.grid == w; });
}

int TotalUnits(MatrixModel* m)
{
    if (!MatrixHasColumnWidths(m)) return std::max(0, m->columns);
    int units = 0;
    for (int c = 0; c < m->columns; ++c) units += MatrixColumnUnits(m, c);
    return units;
}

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

void GridSize(MatrixModel* m, const MatrixView* v, int& width, int& height)
{
    width = v->fittedWidth - gMatrixCellWidth;
    height = v->fittedHeight - gMatrixCellHeight;
    if (m->columns == 0 && m->rows > v->visibleRows) ++width;
    if (m->rows == 0 && TotalUnits(m) > v->visibleColumns) ++height;
}

int ScrollTarget(unsigned code, int first, int visible, int limit, int range, unsigned thumb, bool& moved)
{
    moved = true;
    switch (code) {
    case plat::scroll::line_up: return std::max(0, first - 1);
    case plat::scroll::line_down: return std::min(limit, first + 1);
    case plat::scroll::page_up: return std::max(0, first - visible);
    case plat::scroll::page_down: return std::min(limit, first + visible);
    case plat::scroll::thumb_position: return std::clamp(MatrixBarToCell(int(thumb), range), 0, std::max(0, limit));
    case plat::scroll::top: return 0;
    case plat::scroll::bottom: return std::max(0, range);
    default: moved = false; return first;
    }
}

void OnToolButton(KagParameter* control, int tool)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return;
    if (m->columns == 0 || m->rows == 0) {
        ShowErrorMsg(64);
        return;
    }
    if (tool != kToolClip) gExportMatrixControl = m;
    if (tool == kToolFile) gMatrixFocusControl = control;
    RunViewExport(gMatrixExports, tool, control);
}

}  // namespace

MatrixModel* MatrixModelOf(const KagParameter* control)
{
    if (!control || !control->binding || control->binding->type != kKaMatrix) return nullptr;
    return static_cast<MatrixModel*>(control->binding->storage);
}

MatrixView* MatrixViewOf(const KagParameter* control)
{
    if (!control || !control->view || !gMatrixViews.holds(control->view)) return nullptr;
    return static_cast<MatrixView*>(control->view);
}

int MatrixColumnUnits(MatrixModel* m, int column)
{
    if (!m) return 1;
    const int asked = m->columnWidth ? std::max(1, m->columnWidth(m, column)) : 1;
    const std::size_t c = std::size_t(column);
    return column >= 0 && c < m->fittedUnits.size() ? std::max(asked, m->fittedUnits[c]) : asked;
}

bool MatrixHasColumnWidths(const MatrixModel* m) { return m && (m->columnWidth || !m->fittedUnits.empty()); }

int MatrixRegisterClasses()
{
    const plat::Cursor spread = plat::stock_cursor(plat::StockCursor::cross);
    plat::register_class({kMatrixGridClass,
                          SorMatrixWndProc,
                          plat::class_double_clicks,
                          plat::stock_brush(plat::StockObject::white),
                          spread,
                          {}});
    plat::register_class({kMatrixFrameClass,
                          SorMatrixFrameWndProc,
                          plat::class_double_clicks,
                          plat::stock_brush(plat::StockObject::light_grey),
                          spread,
                          {}});
    return 1;  // 0 from register_class only means already registered
}

void MatrixComputeVisible(MatrixModel* m, MatrixView* v, int width, int height)
{
    if (!m || !v) return;
    if (gMatrixCellWidth <= 0 || gMatrixCellHeight <= 0) ViewMetricsInit();
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight, bar = gScrollBarSize;
    const int units = TotalUnits(m);
    const int rows = std::max(0, m->rows);
    const int w = std::max(0, width - 2), h0 = std::max(0, height - 2);
    int hBar = 0, vBar = 0;
    int c = std::max(0, (w - cw) / cw);
    if (c < units) hBar = bar;
    int r = std::max(0, (h0 - hBar - ch) / ch);
    if (r < rows) {
        vBar = bar;
        c = std::max(0, (w - vBar - cw) / cw);
        if (c < units) {
            hBar = bar;
            r = std::max(0, (h0 - hBar - ch) / ch);
        }
    }
    // Visible columns count cell units, so they are bounded by the units the
    // model has (with column widths there are more units than columns).
    v->visibleColumns = std::min(c, units);
    v->visibleRows = std::min(r, rows);
    v->fittedWidth = v->visibleColumns * cw + cw;
    if (v->visibleRows != rows && v->visibleRows != 0) v->fittedWidth += vBar;
    v->fittedHeight = v->visibleRows * ch + ch;
    if (v->visibleColumns != units && v->visibleColumns != 0) v->fittedHeight += hBar;

    // The first column never passes the last one scrolling can reach, so a
    // model that shrank under a scrolled view shows a full last page.
    v->firstColumn = std::min(v->firstColumn, MatrixColumnScrollLimit(m, v));
    v->firstColumn = std::max(0, v->firstColumn);
    if (v->firstRow + v->visibleRows > rows) v->firstRow = rows - v->visibleRows;
    v->firstRow = std::max(0, v->firstRow);
}

int MatrixColumnScrollLimit(MatrixModel* m, const MatrixView* v)
{
    if (!m || !v || v->visibleColumns <= 0) return 0;
    if (!MatrixHasColumnWidths(m)) return std::max(0, m->columns - v->visibleColumns);
    int k = m->columns, sum = 0;
    while (k > 0 && sum + MatrixColumnUnits(m, k - 1) <= v->visibleColumns) sum += MatrixColumnUnits(m, --k);
    return std::max(0, std::min(k, m->columns - 1));
}

void MatrixSetScrollRanges(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    const int horizontal = MatrixColumnScrollLimit(m, v);
    const int vertical = v->visibleRows > 0 ? std::max(0, m->rows - v->visibleRows) : 0;
    plat::set_scroll_range(v->grid, plat::Bar::horizontal, 0, std::min(horizontal, kMatrixBarLimit), true);
    plat::set_scroll_range(v->grid, plat::Bar::vertical, 0, std::min(vertical, kMatrixBarLimit), true);
}

int MatrixCellToBar(int cell, int range)
{
    if (range < kMatrixBarLimit) return cell;
    return int(std::llround(double(std::int64_t(cell) * kMatrixBarLimit) / double(range)));
}

int MatrixBarToCell(int position, int range)
{
    if (range < kMatrixBarLimit) return position;
    return int(std::llround(double(std::int64_t(position) * range) / double(kMatrixBarLimit)));
}

int MatrixScrollStep(int d)
{
    if (d < 20) return 1;
    return int(1.0 + std::min(std::exp((d - 20) / 12.0), 1999.0));
}

void MatrixCellPosition(MatrixModel* m, const MatrixView* v, int index, int* x, int* y)
{
    const int columns = std::max(1, m->columns);
    const int c = index % columns, row = index / columns;
    int units = c - v->firstColumn;
    if (MatrixHasColumnWidths(m)) {
        units = 0;
        for (int k = v->firstColumn; k < c; ++k) units += MatrixColumnUnits(m, k);
    }
    if (x) *x = units * gMatrixCellWidth;
    if (y) *y = (row - v->firstRow) * gMatrixCellHeight;
}

int MatrixCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return 0;
    if (gMatrixCellWidth <= 0) ViewMetricsInit();
    MatrixRegisterClasses();
    gMatrixViews.dropStale([](const MatrixView& v) { return plat::is_window(v.frame); });
    std::unique_ptr<MatrixView> made;
    try {
        made = std::make_unique<MatrixView>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    MatrixView* v = made.get();
    v->x = x;
    v->y = y;
    v->availableWidth = width;
    v->availableHeight = height;
    MatrixFitColumns(m, v);
    MatrixComputeVisible(m, v, width, height);
    v->firstColumn = v->firstRow = 0;

    plat::WindowSpec frame;
    frame.class_name = kMatrixFrameClass;
    frame.style = plat::style_child | plat::style_visible | plat::style_border | plat::style_clip_siblings;
    frame.x = x;
    frame.y = y;
    frame.width = v->fittedWidth + 2;
    frame.height = v->fittedHeight + 2;
    frame.parent = parent;
    frame.control_id = KagControlId(control);
    // The view is known before the windows' first messages arrive.
    gMatrixViews.add(std::move(made));
    control->view = v;
    v->frame = plat::create_window(frame);
    if (v->frame) {
        plat::WindowSpec grid;
        grid.class_name = kMatrixGridClass;
        grid.style = plat::style_child | plat::style_visible | plat::style_clip_siblings | plat::style_hscroll |
                     plat::style_vscroll;
        grid.x = gMatrixCellWidth;
        grid.y = gMatrixCellHeight;
        GridSize(m, v, grid.width, grid.height);
        grid.parent = v->frame;
        grid.control_id = frame.control_id;
        v->grid = plat::create_window(grid);
        const int by = (gMatrixCellHeight - 20) / 2;
        v->statButton = CreateViewToolButton(v->frame, "stat", kToolStat, 2, by);
        v->clipButton = CreateViewToolButton(v->frame, "clip", kToolClip, gMatrixCellWidth / 2 - 10, by);
        v->fileButton = CreateViewToolButton(v->frame, "file", kToolFile, gMatrixCellWidth - 22, by);
    }
    if (!v->frame || !v->grid || !v->statButton || !v->clipButton || !v->fileButton) {
        if (v->frame) plat::destroy_window(v->frame);
        if (gMatrixViews.holds(v)) gMatrixViews.forget(v);
        control->view = nullptr;
        return 0;
    }
    control->control = v->frame;
    const ViewToolButtons buttons{v->statButton, v->clipButton, v->fileButton};
    AddViewToolTips(buttons, v->frame);
    EnableViewToolButtons(buttons, gMatrixExports);
    MatrixSetScrollRanges(control);
    return 1;
}

void MatrixRefresh(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    MatrixFitColumns(m, v);
    MatrixComputeVisible(m, v, v->availableWidth, v->availableHeight);
    plat::move_window(v->frame, v->x, v->y, v->fittedWidth + 2, v->fittedHeight + 2, true);
    int gw = 0, gh = 0;
    GridSize(m, v, gw, gh);
    plat::move_window(v->grid, gMatrixCellWidth, gMatrixCellHeight, gw, gh, true);
    MatrixSetScrollRanges(control);
    MatrixSyncScrollBars(control);
}

void MatrixSyncScrollBars(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    plat::set_scroll_position(v->grid, plat::Bar::horizontal,
                              MatrixCellToBar(v->firstColumn, std::max(0, m->columns - v->visibleColumns)), true);
    plat::set_scroll_position(v->grid, plat::Bar::vertical,
                              MatrixCellToBar(v->firstRow, std::max(0, m->rows - v->visibleRows)), true);
    plat::invalidate(v->frame, false);
    plat::invalidate(v->grid, true);
    plat::update_window(v->frame);
    plat::update_window(v->grid);
}

plat::Window MatrixGridWindow(const KagParameter* control)
{
    const MatrixView* v = MatrixViewOf(control);
    return v ? v->grid : plat::Window{};
}

plat::Window MatrixFrameWindow(const KagParameter* control)
{
    const MatrixView* v = MatrixViewOf(control);
    return v ? v->frame : plat::Window{};
}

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
    else DrawCellTextRight(win, x + 2, y + 2, text, fore, back, w - 3, h - 3, 0);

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
    if (v->visibleColumns < TotalUnits(m) && v->visibleColumns > 0) {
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

plat::Result SorMatrixWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    MatrixView* v = ViewOfWindow(w);
    KagParameter* control = ViewStore<MatrixView>::recordOf(v);
    if (gMatrixClipboardMessages && gMatrixClipboardMessages(control, false, message)) return 0;
    plat::Result answered = 0;
    if (MatrixGridInput(control, message, wparam, lparam, answered)) return answered;
    switch (message) {
    case plat::msg::paint:
        DrawBeginPaint(w);
        MatrixRedrawCells(control);
        DrawEndPaint(w);
        return 0;
    case plat::msg::hscroll:
    case plat::msg::vscroll: {
        MatrixModel* m = MatrixModelOf(control);
        if (!m || !v) break;
        const bool horizontal = message == plat::msg::hscroll;
        int& first = horizontal ? v->firstColumn : v->firstRow;
        const int visible = horizontal ? v->visibleColumns : v->visibleRows;
        const int range = horizontal ? m->columns - v->visibleColumns : m->rows - v->visibleRows;
        const int limit = horizontal ? MatrixColumnScrollLimit(m, v) : std::max(0, range);
        bool moved = false;
        const int next =
            ScrollTarget(plat::low_half(wparam), first, visible, limit, range, plat::high_half(wparam), moved);
        if (moved && next != first) {
            first = next;
            MatrixSyncScrollBars(control);
        }
        return 0;
    }
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

plat::Result SorMatrixFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    MatrixView* v = ViewOfWindow(w);
    KagParameter* control = ViewStore<MatrixView>::recordOf(v);
    const ViewToolButtons buttons =
        v ? ViewToolButtons{v->statButton, v->clipButton, v->fileButton} : ViewToolButtons{};
    if (gMatrixClipboardMessages && gMatrixClipboardMessages(control, true, message)) return 0;
    plat::Result answered = 0;
    if (MatrixFrameInput(control, message, wparam, lparam, answered)) return answered;
    switch (message) {
    case plat::msg::paint:
        DrawBeginPaint(w);
        MatrixRedrawRowHeaders(control);
        MatrixRedrawColumnHeaders(control);
        DrawEndPaint(w);
        return 0;
    case plat::msg::command:
        if (const int tool = ViewToolOfCommand(buttons, lparam)) OnToolButton(control, tool);
        return 0;
    case plat::msg::notify:
        if (v && ViewToolNotify(buttons, lparam)) return 0;
        break;
    case plat::msg::mouse_move: RelayViewMouse(w, message, wparam, lparam); break;
    case plat::msg::destroy:
        if (v) {
            RemoveViewToolTips(buttons);
            MatrixForgetControl(control);
            gMatrixViews.forget(v);
        }
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
