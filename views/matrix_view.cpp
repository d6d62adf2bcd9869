/*
 * Creates the two nested windows of a matrix control and answers their messages.
 * MatrixCreateWindowsAt measures the view, stores it in gMatrixViews and links it to the record
 * before making the frame, the grid and three tool buttons, and undoes everything if one of them
 * fails. Each window procedure finds its view by window handle, then offers the message to the
 * clipboard hook, then to the mouse and keyboard code, and handles what is left itself: painting,
 * scrolling, tool commands and destruction.
 */
#include "views/matrix_view.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "engine/core/report.h"
#include "platform/cursor.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/matrix_input.h"
#include "views/view_export.h"
#include "views/view_frame.h"

bool (*gMatrixClipboardMessages)(KagParameter* control, bool frame, unsigned message) = nullptr;

namespace {

// Finds the view by either of its windows. A null handle is refused first, because it could match
// a view whose windows are not made yet.
MatrixView* ViewOfWindow(plat::Window w)
{
    if (!w) return nullptr;
    return gMatrixViews.find([w](const MatrixView& v) { return v.frame == w || v.grid == w; });
}

// Turns a scroll code into the new first column or row. From 5 with 10 visible and a limit of 12,
// a page down gives 12, not 15.
int ScrollTarget(unsigned code, int first, int visible, int limit, int range, unsigned thumb, bool& moved)
{
    moved = true;
    switch (code) {
    case plat::scroll::line_up: return std::max(0, first - 1);
    case plat::scroll::line_down: return std::min(limit, first + 1);
    case plat::scroll::page_up: return std::max(0, first - visible);
    case plat::scroll::page_down: return std::min(limit, first + visible);
    // The thumb's position is a bar value and is converted to a cell first. The upper bound is
    // kept at 0 or more because std::clamp needs its low bound not to exceed its high one.
    case plat::scroll::thumb_position: return std::clamp(MatrixBarToCell(int(thumb), range), 0, std::max(0, limit));
    case plat::scroll::top: return 0;
    case plat::scroll::bottom: return std::max(0, range);
    // Other codes clear moved, which tells the caller to leave the view where it is.
    default: moved = false; return first;
    }
}

void OnToolButton(KagParameter* control, int tool)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return;
    // A matrix without cells has nothing to export, so the user gets a message and the export
    // globals stay as they were.
    if (m->columns == 0 || m->rows == 0) {
        ShowErrorMsg(64);
        return;
    }
    // These globals are set before RunViewExport, which is given just the tool and the control.
    if (tool != kToolClip) gExportMatrixControl = m;
    if (tool == kToolFile) gMatrixFocusControl = control;
    RunViewExport(gMatrixExports, tool, control);
}

}  // namespace

int MatrixRegisterClasses()
{
    const plat::Cursor spread = plat::stock_cursor(plat::StockCursor::cross);
    // The double-click style is required for both classes: without it Windows sends a second plain
    // press instead of a double-click message.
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

int MatrixCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    MatrixModel* m = MatrixModelOf(control);
    if (!m) return 0;
    // A cell width of 0 means the metrics have not been measured yet; the layout below and the
    // grid's position depend on them.
    if (gMatrixCellWidth <= 0) ViewMetricsInit();
    MatrixRegisterClasses();
    // Views whose frame window no longer exists are removed before a new one is added.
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
    // The extra 2 pixels are the frame's border, one on each side, so that the fitted size remains
    // for the contents.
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
        // The grid starts one cell in and one cell down, which leaves the frame the left strip for
        // row headers, the top strip for column headers and the corner for the buttons.
        grid.x = gMatrixCellWidth;
        grid.y = gMatrixCellHeight;
        MatrixGridSize(m, v, grid.width, grid.height);
        grid.parent = v->frame;
        grid.control_id = frame.control_id;
        v->grid = plat::create_window(grid);
        // in the corner cell: clip in its middle, stat and file near its
        // edges, neighbours sharing at most one pixel of frame
        const int side = ViewToolButtonSide(), by = (gMatrixCellHeight - side) / 2;
        // For a cell 80 wide, buttons of 16 and no scaling, the buttons stand at 2, 32 and 62. In
        // a cell 40 wide the outer two are pushed outwards, to -3, 12 and 27, so that the middle
        // one stays reachable.
        const int middle = gMatrixCellWidth / 2 - side / 2;
        const int left = std::min(plat::scaled(2), middle - side + 1);
        const int right = std::max(gMatrixCellWidth - plat::scaled(2) - side, middle + side - 1);
        v->statButton = CreateViewToolButton(v->frame, "stat", kToolStat, left, by);
        v->clipButton = CreateViewToolButton(v->frame, "clip", kToolClip, middle, by);
        v->fileButton = CreateViewToolButton(v->frame, "file", kToolFile, right, by);
    }
    if (!v->frame || !v->grid || !v->statButton || !v->clipButton || !v->fileButton) {
        // Destroying the frame sends it a destroy message, and SorMatrixFrameWndProc then forgets
        // the view itself. Hence the holds test on the next line, which keeps the view from being
        // forgotten twice.
        if (v->frame) plat::destroy_window(v->frame);
        if (gMatrixViews.holds(v)) gMatrixViews.forget(v);
        control->view = nullptr;
        return 0;
    }
    // The record gets its window handle once every window exists, so a failed creation leaves this
    // field untouched.
    control->control = v->frame;
    const ViewToolButtons buttons{v->statButton, v->clipButton, v->fileButton};
    AddViewToolTips(buttons, v->frame);
    EnableViewToolButtons(buttons, gMatrixExports);
    MatrixSetScrollRanges(control);
    return 1;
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
        // Without a matrix or a view the default procedure answers the scroll message.
        if (!m || !v) break;
        const bool horizontal = message == plat::msg::hscroll;
        // A reference, so that one path serves both directions and the new position is written
        // straight back into the view.
        int& first = horizontal ? v->firstColumn : v->firstRow;
        const int visible = horizontal ? v->visibleColumns : v->visibleRows;
        const int range = horizontal ? m->columns - v->visibleColumns : m->rows - v->visibleRows;
        // Columns can differ in width, so their limit is computed apart; for rows it is simple
        // subtraction, 30 rows with 12 visible giving 18.
        const int limit = horizontal ? MatrixColumnScrollLimit(m, v) : std::max(0, range);
        bool moved = false;
        const int next =
            ScrollTarget(plat::low_half(wparam), first, visible, limit, range, plat::high_half(wparam), moved);
        // A bar already at its end leaves the position unchanged, and the view is then not
        // touched.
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
    // Without a view the set of buttons is empty.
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
            // The order matters: the tool tips and the pending edit are dealt with while the view
            // is still stored, and the view is forgotten last. Nothing may use v after that.
            RemoveViewToolTips(buttons);
            MatrixForgetControl(control);
            gMatrixViews.forget(v);
        }
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}
