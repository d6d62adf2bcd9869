// Column widths fitted to what a matrix shows: a header name cut by the
// painter or a cell text clipped at its column's edge tells the user nothing,
// so a column is made as many cell units wide as its name and the cells of
// the first page need. The fit is made again only when the columns, the rows
// or the names change, so a column does not jump while its values change.
#include <algorithm>
#include <functional>
#include <string>

#include "platform/dc.h"
#include "platform/gdi.h"
#include "views/draw_helpers.h"
#include "views/matrix_input.h"
#include "views/matrix_view.h"
#include "views/shell_window.h"
#include "views/view_frame.h"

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
