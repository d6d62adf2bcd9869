/*
 * Draws a scrollable bar chart in a frame window with a plot window inside it and handles its
 * keys, scroll bar and export buttons. The data stays in a model bound to the control, while
 * sizes, scroll position and window handles live in a view owned by one store. BarChartLayout
 * derives the sizes from both, and the drawing functions only read them, so a layout must follow a
 * change of size or bar count. Scrolling changes the first visible bar and repaints both windows,
 * since the frame draws the axis labels and the plot draws the bars.
 */
#include "views/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "engine/core/report.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/graph_model.h"
#include "views/view_export.h"
#include "views/view_frame.h"

// Both flags are shared by all charts: OnKey sets them on key down and the frame's window
// procedure clears them on key up.
int gBarShiftDown = 0;
int gBarCtrlDown = 0;

namespace {

// The store owns the views; a control keeps only a raw pointer, which BarChartViewOf checks
// against the store before using it.
ViewStore<BarChartView> gBarViews;

BarChartView* ViewOfWindow(plat::Window w)
{
    // A null handle could otherwise match a view whose windows have not been created yet.
    if (!w) return nullptr;
    return gBarViews.find([w](const BarChartView& v) { return v.frame == w || v.plot == w; });
}

double ValueOf(BarChartModel* m, int i)
{
    // The model's own value callback, when set, takes precedence over the stored values.
    if (m->value) return m->value(m, i);
    return BarModelValue(m, i);
}

// With 20 bars and 8 visible the last start is 12; when everything fits it is 0.
int LastFirstBar(const BarChartModel* m, const BarChartView* v) { return std::max(0, m->count - v->visibleBars); }

// Every scroll request by key or scroll bar ends here, so callers may pass a bar outside the
// range. With 20 bars and 8 visible, a request for 15 becomes 12. A request that changes nothing
// returns without a repaint.
void ScrollTo(KagParameter* control, int bar)
{
    BarChartModel* m = BarChartModelOf(control);
    BarChartView* v = BarChartViewOf(control);
    if (!m || !v) return;
    bar = std::clamp(bar, 0, LastFirstBar(m, v));
    if (bar == v->firstBar) return;
    v->firstBar = bar;
    BarChartSyncScroll(control);
}

// Save and send refuse a chart without bars; copy is refused by the copy itself.
void Export(KagParameter* control, int tool)
{
    BarChartModel* m = BarChartModelOf(control);
    if (!m) return;
    if (tool != kToolClip) {
        gExportBarModel = m;
        if (m->count <= 0) {
            ShowErrorMsg(kNoBarsMessage);
            return;
        }
    }
    RunViewExport(gBarChartExports, tool, control);
}

void OnKey(KagParameter* control, unsigned key)
{
    BarChartView* v = BarChartViewOf(control);
    if (!v) return;
    if (key == plat::key::shift) gBarShiftDown = 1;
    if (key == plat::key::control) gBarCtrlDown = 1;
    // Without Ctrl the arrows move one bar; with Ctrl held they do nothing and only the export
    // shortcuts count.
    if (!gBarCtrlDown) {
        if (key == plat::key::left) ScrollTo(control, v->firstBar - 1);
        if (key == plat::key::right) ScrollTo(control, v->firstBar + 1);
        return;
    }
    if (key == 'C') {
        // Cleared before the export runs, so Ctrl does not stay latched if its release is
        // delivered to another window in the meantime.
        gBarCtrlDown = 0;
        Export(control, kToolClip);
    } else if (key == 'Q') {
        gBarCtrlDown = 0;
        Export(control, kToolStat);
    } else if (key == 'S' && gBarShiftDown) {
        gBarCtrlDown = 0;
        Export(control, kToolFile);
    }
}

void OnScroll(KagParameter* control, unsigned code, unsigned thumb)
{
    BarChartModel* m = BarChartModelOf(control);
    BarChartView* v = BarChartViewOf(control);
    if (!m || !v) return;
    // The cases below may leave the range, for instance a page up from bar 2; ScrollTo clamps the
    // result.
    int bar = v->firstBar;
    switch (code) {
    case plat::scroll::line_up: --bar; break;
    case plat::scroll::line_down: ++bar; break;
    case plat::scroll::page_up: bar -= v->visibleBars; break;
    case plat::scroll::page_down: bar += v->visibleBars; break;
    case plat::scroll::thumb_position:
    case plat::scroll::thumb_track: bar = int(thumb); break;
    case plat::scroll::top: bar = 0; break;
    case plat::scroll::bottom: bar = LastFirstBar(m, v); break;
    default: return;
    }
    ScrollTo(control, bar);
}

// Calls f(value, p) for the value ticks 0, step, 2 step, ... up to the
// maximum, p the tick's height above the axis in pixels.
template <class F>
void ForEachValueTick(const BarChartModel* m, const BarChartView* v, F f)
{
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through.
    if (v->plotHeight <= 0 || !(m->maxValue > 0) || !(v->valueStep > 0)) return;
    // The tick count is bounded by the plot height, so a tiny step cannot make the loop run on.
    // With a maximum of 10, a step of 2 and a height of 200, the ticks 0 to 10 land at 0, 40, 80,
    // 120, 160 and 200.
    for (int k = 0; k <= v->plotHeight; ++k) {
        const double value = k * v->valueStep;
        if (!(value <= m->maxValue)) break;
        f(value, ClampPixel(v->plotHeight * value / m->maxValue));
    }
}

// The title's centre: over the plot, which leaves the value labels its left.
int TitleCentre(const BarChartView* v) { return (v->width + plat::scaled(20)) / 2; }

// The tool buttons' row at the frame's top right.
ViewToolRow ToolRow(int width) { return ViewToolButtonRow(width - plat::scaled(12)); }

// Six significant digits at most, without trailing zeros: 0.50 gives "0.5" and 1234567 gives
// "1.23457e+06".
std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

// Creation, layout and axis drawing all take the plot's corner from here, which keeps the drawn
// box and the plot window aligned.
plat::Point BarChartPlotCorner() { return {plat::scaled(30), plat::scaled(25)}; }

BarChartModel* BarChartModelOf(const KagParameter* control)
{
    // The type test must come before the cast, because the storage is read as a bar chart model on
    // its word alone.
    if (!control || !control->binding || control->binding->type != kKaBarChart) return nullptr;
    return static_cast<BarChartModel*>(control->binding->storage);
}

BarChartView* BarChartViewOf(const KagParameter* control)
{
    // A control may still point to a view that has been forgotten; asking the store first turns
    // that into null instead of a dangling access.
    if (!control || !control->view || !gBarViews.holds(control->view)) return nullptr;
    return static_cast<BarChartView*>(control->view);
}

int BarChartRegisterClasses()
{
    const plat::Cursor arrow = plat::stock_cursor(plat::StockCursor::arrow);
    plat::register_class({kBarChartFrameClass,
                          BarChartFrameWndProc,
                          plat::class_redraw_on_size,
                          plat::stock_brush(plat::StockObject::light_grey),
                          arrow,
                          {}});
    plat::register_class({kBarChartPlotClass,
                          BarChartWndProc,
                          plat::class_redraw_on_size,
                          plat::stock_brush(plat::StockObject::white),
                          arrow,
                          {}});
    return 1;
}

// Returns 1 on success. On failure it returns 0, with the control's view pointer null and any
// window already made destroyed, except that a control without a bar chart model is left
// untouched.
int BarChartCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    if (!BarChartModelOf(control)) return 0;
    if (gScrollBarSize <= 0) ViewMetricsInit();
    BarChartRegisterClasses();
    // This comes before the new view is added, since that one has no frame window yet and would
    // itself count as stale.
    gBarViews.dropStale([](const BarChartView& v) { return plat::is_window(v.frame); });
    std::unique_ptr<BarChartView> made;
    try {
        made = std::make_unique<BarChartView>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    BarChartView* v = gBarViews.add(std::move(made));
    control->view = v;
    v->x = x;
    v->y = y;
    v->width = width;
    v->height = height;
    plat::WindowSpec frame;
    frame.class_name = kBarChartFrameClass;
    frame.style =
        plat::style_child | plat::style_visible | plat::style_border | plat::style_clip_siblings | plat::style_hscroll;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    frame.parent = parent;
    frame.control_id = KagControlId(control);
    // The handle is stored only once creation returns, so messages sent to the frame during
    // creation find no view and get default handling.
    v->frame = plat::create_window(frame);
    if (v->frame) {
        plat::WindowSpec plot;
        plot.class_name = kBarChartPlotClass;
        plot.style = plat::style_child | plat::style_visible | plat::style_border;
        const plat::Point corner = BarChartPlotCorner();
        plot.x = corner.x;
        plot.y = corner.y;
        plot.width = std::max(0, width - plat::scaled(40));
        // The plot starts without height; BarChartLayout at the end gives it its real size.
        plot.height = 0;
        plot.parent = v->frame;
        plot.control_id = frame.control_id;
        v->plot = plat::create_window(plot);
        const ViewToolButtons made = CreateViewToolRow(v->frame, ToolRow(width), plat::scaled(3));
        v->statButton = made.stat;
        v->clipButton = made.clip;
        v->fileButton = made.file;
    }
    if (!v->frame || !v->plot || !v->statButton || !v->clipButton || !v->fileButton) {
        // Destroying the frame takes its children with it, and its destroy message may already
        // have forgotten the view. The store is therefore asked again before forgetting, and v is
        // not dereferenced after this line.
        if (v->frame) plat::destroy_window(v->frame);
        if (gBarViews.holds(v)) gBarViews.forget(v);
        control->view = nullptr;
        return 0;
    }
    control->control = v->frame;
    const ViewToolButtons buttons{v->statButton, v->clipButton, v->fileButton};
    AddViewToolTips(buttons, v->frame);
    EnableViewToolButtons(buttons, gBarChartExports);
    BarChartLayout(control);
    return 1;
}

// Recomputes all sizes and scrolls back to the first bar. At a scale of 1, with a width of 440 and
// a gap ratio of 0.25, 20 bars get width 16 and gap 4 and all fit into 400 pixels. With 100 bars
// the fitted width of 3.2 is raised to 8, the gap is 2, 40 bars are visible and the scroll range
// ends at 60.
void BarChartLayout(KagParameter* control)
{
    BarChartModel* m = BarChartModelOf(control);
    BarChartView* v = BarChartViewOf(control);
    if (!m || !v) return;
    const int n = std::max(0, m->count);
    const double g = m->gapRatio;
    const int room = v->width - plat::scaled(40);
    if (n == 0) {
        v->barWidth = v->gap = v->visibleBars = v->labelStep = 0;
    } else {
        const double fitted = room / ((1 + g) * n);
        // A gap ratio of -1 makes the divisor zero; the result is then not finite and the minimum
        // width is used.
        v->barWidth = std::max(plat::scaled(8), std::isfinite(fitted) ? ClampPixel(fitted) : plat::scaled(8));
        v->gap = ClampPixel(v->barWidth * g);
        const int slot = std::max(1, v->barWidth + v->gap);
        // In a narrow frame the room can be negative, hence the lower bound of 0.
        v->visibleBars = std::clamp(room / slot, 0, n);
        v->labelStep = int(GraphNiceStep(plat::scaled(30) / double(slot)));
        // A fractional step truncates to 0, which would divide by zero in DrawBarChartAxes, so at
        // least every bar is labelled.
        if (v->labelStep == 0) v->labelStep = 1;
    }
    v->firstBar = 0;
    plat::set_scroll_range(v->frame, plat::Bar::horizontal, 0, n - v->visibleBars, true);
    plat::set_scroll_position(v->frame, plat::Bar::horizontal, 0, true);
    // No height is reserved for the scroll bar when all bars fit.
    const int sb = n == v->visibleBars ? 0 : gScrollBarSize;
    v->plotHeight = v->height - sb - plat::scaled(60);
    // Too low for a plot: the plot window shrinks to nothing, and the plotHeight below 1 makes the
    // bar and value tick drawing skip.
    if (v->plotHeight < 1) {
        plat::move_window(v->plot, 0, 0, 0, 0, true);
        return;
    }
    // This is also the plot window's lower edge. At a scale of 1, height 300 and scroll bar 16
    // give a plotHeight of 224 and an axisY of 259, which is 25 + 224 + 10.
    v->axisY = v->height - sb - plat::scaled(25);
    // Passes on the value that 20 scaled pixels span: a maximum of 100 over a height of 200 gives
    // 10.
    v->valueStep = GraphNiceStep(m->maxValue * plat::scaled(20) / v->plotHeight);
    const plat::Point corner = BarChartPlotCorner();
    plat::move_window(v->plot, corner.x, corner.y, v->width - plat::scaled(40), v->plotHeight + plat::scaled(10), true);
    PlaceViewToolRow({v->statButton, v->clipButton, v->fileButton}, ToolRow(v->width), plat::scaled(3));
}

// For changed data or size. The layout runs before the repaint and puts the chart back at its
// first bar.
void BarChartRefresh(KagParameter* control)
{
    BarChartView* v = BarChartViewOf(control);
    if (!v) return;
    BarChartLayout(control);
    plat::invalidate(v->frame, true);
    plat::invalidate(v->plot, true);
    plat::update_window(v->frame);
    plat::update_window(v->plot);
}

// Repaints the plot alone and keeps layout and scroll position, which suits changes that leave
// axes and labels alone.
void BarChartRedrawPlot(KagParameter* control)
{
    BarChartView* v = BarChartViewOf(control);
    if (!v) return;
    plat::invalidate(v->plot, true);
    plat::update_window(v->plot);
}

void BarChartSyncScroll(KagParameter* control)
{
    BarChartView* v = BarChartViewOf(control);
    if (!v) return;
    plat::set_scroll_position(v->frame, plat::Bar::horizontal, v->firstBar, true);
    // The frame is repainted too, because the labels below the axis depend on the first visible
    // bar.
    plat::invalidate(v->frame, true);
    plat::invalidate(v->plot, true);
    plat::update_window(v->frame);
    plat::update_window(v->plot);
}

void DrawBarChartBars(KagParameter* control)
{
    BarChartModel* m = BarChartModelOf(control);
    BarChartView* v = BarChartViewOf(control);
    // A chart without a positive maximum has no scale to draw bars by.
    if (!m || !v || v->plotHeight <= 0 || !(m->maxValue > 0)) return;
    const plat::Window w = v->plot;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    const int u = v->barWidth + v->gap, bottom = v->plotHeight + plat::scaled(10);
    for (int i = 0; i < v->visibleBars; ++i) {
        const int b = v->firstBar + i;
        // The mark stands at the left edge of the bar's slot, not at its centre.
        if (b == m->markedBar) DrawBlackLine(w, ox + i * u, oy, ox + i * u, oy + bottom);
        const double value = ValueOf(m, b);
        // Height follows the absolute value, so negative bars also rise from the bottom and differ
        // by colour. With a maximum of 100, a height of 200 and a scale of 1, -50 gives a top of
        // 110 above a bottom of 210. A value beyond the maximum runs into the top margin and past
        // it, limited to -bottom.
        const int top = ClampPixel((1 - std::fabs(value) / m->maxValue) * v->plotHeight + plat::scaled(10));
        // Half the gap goes on each side, rounded down, so an odd pixel goes to the bar: width 16
        // and gap 5 draw 17 pixels.
        const plat::Rect r{ox + i * u + v->gap / 2, oy + std::max(top, -bottom), ox + (i + 1) * u - v->gap / 2,
                           oy + bottom};
        if (value >= 0) DrawGreyBox(w, r);
        else DrawDarkRedBlock(w, r);
    }
    // The value ticks of the right-hand side point into the plot from its
    // right edge, over the bars, so that none hangs in the frame beside it.
    const plat::Point frame = plat::screen_to_client(w, plat::client_to_screen(v->frame, {0, 0}));
    const int edge = plat::get_client_rect(w).width();
    ForEachValueTick(m, v, [&](double, int p) {
        const int y = frame.y + v->axisY - p - 1;
        DrawBlackLine(w, ox + edge - plat::scaled(6), oy + y, ox + edge, oy + y);
    });
}

void DrawBarChartFrame(KagParameter* control)
{
    BarChartView* v = BarChartViewOf(control);
    if (!v) return;
    DrawViewTitle(v->frame, control, TitleCentre(v), control == gFocusedBarChart, 3);
}

void DrawBarChartAxes(KagParameter* control)
{
    BarChartModel* m = BarChartModelOf(control);
    BarChartView* v = BarChartViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->frame;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (!gPictureMode) DrawRaisedBox(w, 0, 0, v->width - 1, v->height - 1);
    else DrawWhiteBox(w, {ox, oy, ox + v->width - 1, oy + v->height - 1});
    DrawBarChartFrame(control);
    // A frame this low gets only its box and title.
    if (v->height < plat::scaled(20)) return;
    const plat::Point corner = BarChartPlotCorner();
    const int right = v->width - plat::scaled(9), tick = corner.x - plat::scaled(2), tickEnd = plat::scaled(15);
    if (!gPictureMode) DrawSunkenBox(w, corner.x, corner.y, right, v->axisY);
    else DrawWhiteBox(w, {ox + corner.x, oy + corner.y, ox + right, oy + v->axisY});
    // The labelled ticks stand left of the plot; their partners on the right
    // are drawn by the plot itself, inside it.
    ForEachValueTick(m, v, [&](double value, int p) {
        const int y = v->axisY - p - 1;
        DrawBlackLine(w, ox + tick, oy + y, ox + tickEnd, oy + y);
        // The white companion line is for the screen only, which is why it needs no picture
        // offset.
        if (!gPictureMode) DrawWhiteLine(w, tick, y + plat::scaled(1), tickEnd, y + plat::scaled(1));
        DrawTextAligned(w, ox + tick, oy + v->axisY - p - plat::scaled(3), Number(value).c_str(), plat::align_right,
                        plat::align_baseline, 0);
    });
    if (m->count > 0 && v->labelStep > 0) {
        // Finds the first visible bar whose index is a multiple of the label step, so labels stay
        // with their bars while scrolling. With first bar 7 and step 5, k becomes 3, which is bar
        // 10.
        int k = v->firstBar % v->labelStep;
        if (k != 0) k = v->labelStep - k;
        for (; k < v->visibleBars; k += v->labelStep) {
            // Centre of slot k. Multiplying before halving keeps rounding from adding up: with
            // slots of 21, k = 1 gives 63 / 2 = 31.
            const int c = ((2 * k + 1) * (v->barWidth + v->gap)) / 2 + corner.x;
            const int below = v->axisY + plat::scaled(6);
            DrawBlackLine(w, ox + c, oy + v->axisY, ox + c, oy + below);
            if (!gPictureMode) DrawWhiteLine(w, c + plat::scaled(1), v->axisY, c + plat::scaled(1), below);
            const double label = (v->firstBar + k) * m->xStep + m->firstX;
            DrawTextAligned(w, ox + c, oy + below, Number(label).c_str(), plat::align_centre, plat::align_top, 0);
        }
    }
}

plat::Window BarChartPlotWindow(const KagParameter* c)
{
    const BarChartView* v = BarChartViewOf(c);
    return v ? v->plot : plat::Window{};
}
plat::Window BarChartFrameWindow(const KagParameter* c)
{
    const BarChartView* v = BarChartViewOf(c);
    return v ? v->frame : plat::Window{};
}

plat::Result BarChartFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    BarChartView* v = ViewOfWindow(w);
    KagParameter* control = ViewStore<BarChartView>::recordOf(v);
    const ViewToolButtons buttons =
        v ? ViewToolButtons{v->statButton, v->clipButton, v->fileButton} : ViewToolButtons{};
    plat::Result result = 0;
    // The shared frame handling goes first, and whatever it reports as handled never reaches the
    // switch below.
    if (v && ViewFrameMessage(w, message, wparam, lparam, control, buttons, gFocusedBarChart, TitleCentre(v), v->plot,
                              result))
        return result;
    switch (message) {
    case plat::msg::key_down: OnKey(control, unsigned(wparam)); return 0;
    case plat::msg::key_up:
        if (wparam == plat::key::shift) gBarShiftDown = 0;
        if (wparam == plat::key::control) gBarCtrlDown = 0;
        return 0;
    case plat::msg::hscroll: OnScroll(control, plat::low_half(wparam), plat::high_half(wparam)); return 0;
    case plat::msg::command:
        if (const int tool = ViewToolOfCommand(buttons, lparam)) Export(control, tool);
        return 0;
    case plat::msg::paint:
        DrawBeginPaint(w);
        DrawBarChartAxes(control);
        DrawEndPaint(w);
        return 0;
    case plat::msg::destroy:
        ViewFrameMessage(w, message, wparam, lparam, control, buttons, gFocusedBarChart, 0, {}, result);
        // Forgotten last, because the shared handler still gets the record and buttons taken from
        // this view. Afterwards BarChartViewOf gives null for the control.
        if (v) gBarViews.forget(v);
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

plat::Result BarChartWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    BarChartView* v = ViewOfWindow(w);
    return ViewPartProc(
        w, message, wparam, lparam, v ? v->frame : plat::Window{},
        [](plat::Window plot, KagParameter* record) {
            DrawBarChartBars(record);
            // Drawn after the bars, so the focus mark lies over them. The null test keeps a
            // missing record from matching when no chart has the focus.
            DrawPlotFocus(plot, record, record && record == gFocusedBarChart);
        },
        ViewStore<BarChartView>::recordOf(v));
}
