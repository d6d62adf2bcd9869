#include "views/matrix_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"

ViewStore<MatrixView> gMatrixViews;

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

int MatrixTotalUnits(MatrixModel* m)
{
    if (!MatrixHasColumnWidths(m)) return std::max(0, m->columns);
    int units = 0;
    for (int c = 0; c < m->columns; ++c) units += MatrixColumnUnits(m, c);
    return units;
}

void MatrixGridSize(MatrixModel* m, const MatrixView* v, int& width, int& height)
{
    width = v->fittedWidth - gMatrixCellWidth;
    height = v->fittedHeight - gMatrixCellHeight;
    if (m->columns == 0 && m->rows > v->visibleRows) ++width;
    if (m->rows == 0 && MatrixTotalUnits(m) > v->visibleColumns) ++height;
}

void MatrixComputeVisible(MatrixModel* m, MatrixView* v, int width, int height)
{
    if (!m || !v) return;
    if (gMatrixCellWidth <= 0 || gMatrixCellHeight <= 0) ViewMetricsInit();
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight, bar = gScrollBarSize;
    const int units = MatrixTotalUnits(m);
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

void MatrixRefresh(KagParameter* control)
{
    MatrixModel* m = MatrixModelOf(control);
    MatrixView* v = MatrixViewOf(control);
    if (!m || !v) return;
    MatrixFitColumns(m, v);
    MatrixComputeVisible(m, v, v->availableWidth, v->availableHeight);
    plat::move_window(v->frame, v->x, v->y, v->fittedWidth + 2, v->fittedHeight + 2, true);
    int gw = 0, gh = 0;
    MatrixGridSize(m, v, gw, gh);
    plat::move_window(v->grid, gMatrixCellWidth, gMatrixCellHeight, gw, gh, true);
    MatrixSetScrollRanges(control);
    MatrixSyncScrollBars(control);
}

void MatrixRefreshRefitted(KagParameter* control)
{
    if (MatrixView* v = MatrixViewOf(control)) v->fittedColumns = -1;
    MatrixRefresh(control);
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

// Column widths fitted to what a matrix shows: a header name cut by the
// painter or a cell text clipped at its column's edge tells the user nothing,
// so a column is made as many cell units wide as its name and the cells of
// the first page need. The fit is made again only when the columns, the rows
// or the names change, so a column does not jump while its values change.
namespace {

// The header painter cuts a name to this many characters before it measures it.
constexpr std::size_t kShownNameLimit = 30;
// A header name keeps 6 pixels clear of its header's right edge; a cell's
// text is drawn from 2 pixels in, in a box 3 pixels narrower than its column,
// and keeps one more pixel clear of the grid line.
constexpr int kHeaderRoom = 7, kCellRoom = 4;

std::size_t NamesSignature(MatrixModel* m)
{
    std::string names;
    for (int c = 0; c < m->columns; ++c) {
        const char* name = m->columnName ? m->columnName(m, c) : nullptr;
        names += name ? name : "";
        names += '\n';
    }
    return std::hash<std::string>{}(names);
}

}  // namespace

void MatrixFitColumns(MatrixModel* m, MatrixView* v)
{
    if (!m || !v) return;
    if (gMatrixCellWidth <= 0 || gMatrixCellHeight <= 0) ViewMetricsInit();
    const std::size_t names = NamesSignature(m);
    if (m->columns == v->fittedColumns && m->rows == v->fittedRows && names == v->fittedNames) return;
    v->fittedColumns = m->columns;
    v->fittedRows = m->rows;
    v->fittedNames = names;
    m->fittedUnits.clear();
    if (m->columns <= 0) return;
    const int cw = gMatrixCellWidth, ch = gMatrixCellHeight;
    // A column is never wider than the view can show beside the row names
    // and a vertical bar, so that it can be seen whole.
    const int widest = std::max(1, (v->availableWidth - 2 - gScrollBarSize - cw) / cw);
    const int pageRows = std::clamp((v->availableHeight - 2 - ch) / ch, 0, std::max(0, m->rows));
    // What each column's name and first page of cells need, in pixels: the
    // names in the dialog font, then the cells in the fixed one, each font
    // chosen once for all its texts.
    std::vector<int> need(std::size_t(m->columns), 0);
    plat::Dc dc = plat::create_memory_dc();
    const plat::Font old = plat::select_font(dc, gDialogFont);
    for (int c = 0; c < m->columns; ++c) {
        const char* name = m->columnName ? m->columnName(m, c) : nullptr;
        if (name && *name)
            need[std::size_t(c)] =
                plat::text_extent(dc, std::string(name).substr(0, kShownNameLimit)).width + kHeaderRoom;
    }
    plat::select_font(dc, gFixedFont);
    std::string text;
    for (int c = 0; c < m->columns; ++c) {
        for (int r = 0; r < pageRows; ++r) {
            MatrixCellText(m, r * m->columns + c, text);
            if (!text.empty())
                need[std::size_t(c)] = std::max(need[std::size_t(c)], plat::text_extent(dc, text).width + kCellRoom);
        }
    }
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    std::vector<int> units(std::size_t(m->columns), 0);
    bool wider = false;
    for (int c = 0; c < m->columns; ++c) {
        const int fitted = std::clamp((need[std::size_t(c)] + cw - 1) / cw, 1, widest);
        if (fitted > MatrixColumnUnits(m, c)) {
            units[std::size_t(c)] = fitted;
            wider = true;
        }
    }
    if (wider) m->fittedUnits = std::move(units);
}
