#include "views/graph_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "platform/controls/controls.h"
#include "platform/cursor.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"
#include "views/view_frame.h"

int gGraphShiftDown = 0;
int gGraphCtrlDown = 0;

namespace {

ViewStore<GraphView> gGraphViews;

constexpr int kPanSteps = 10000;

GraphView* ViewOfWindow(plat::Window w)
{
    if (!w) return nullptr;
    return gGraphViews.find([w](const GraphView& v) {
        return v.frame == w || v.plot == w || v.key == w || v.xAxis == w || v.yAxis == w;
    });
}

std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The tick limit of an axis: never more ticks than pixels.
int TickLimit(int pixels) { return std::max(0, pixels) + 2; }

bool Drawable(const GraphModel* m, const GraphView* v)
{
    return m && v && m->xScale > 0 && m->yScale > 0 && std::isfinite(m->xScale) && std::isfinite(m->yScale);
}

// The part of the data that does not fit the plot along one axis (0 none).
double Excess(int fromZero, double min, double max, int pixels, double scale)
{
    return fromZero ? max - (pixels - 5) * scale : (max - min) - (pixels - 10) * scale;
}

void SetAxisBar(plat::Window frame, plat::Bar bar, int fromZero, double min, double max, int pixels, double scale,
                double origin, bool upward)
{
    const double e = Excess(fromZero, min, max, pixels, scale);
    if (!(e >= 1e-9) || !std::isfinite(e)) {
        plat::set_scroll_range(frame, bar, 0, 0, true);
        return;
    }
    const double at = fromZero ? origin / e : (origin - min + 5 * scale) / e;
    int p = ClampPixel(at * kPanSteps);
    if (upward) p = kPanSteps - p;
    plat::set_scroll_range(frame, bar, 0, kPanSteps, true);
    plat::set_scroll_position(frame, bar, std::clamp(p, 0, kPanSteps), true);
}

void Pan(KagParameter* control, bool horizontal, unsigned code, unsigned thumb)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    const double min = horizontal ? x0 : y0, max = horizontal ? x1 : y1;
    const int fromZero = horizontal ? m->xFromZero : m->yFromZero;
    const double scale = horizontal ? m->xScale : m->yScale;
    const int pixels = horizontal ? v->plotWidth : v->plotHeight;
    const double e = max == min ? 0.0 : Excess(fromZero, min, max, pixels, scale);
    const double base = fromZero ? 0.0 : min - 5 * scale;
    const plat::Bar bar = horizontal ? plat::Bar::horizontal : plat::Bar::vertical;
    int p = plat::get_scroll_position(v->frame, bar);
    const bool page = pixels * scale > e;
    const int pageStep = page || !(e > 0) ? kPanSteps : ClampPixel(pixels * scale / e * kPanSteps);
    switch (code) {
    case plat::scroll::line_up: p = std::max(0, p - 100); break;
    case plat::scroll::line_down: p = std::min(kPanSteps, p + 100); break;
    case plat::scroll::page_up: p = page ? 0 : std::max(0, p - pageStep); break;
    case plat::scroll::page_down: p = page ? kPanSteps : std::min(kPanSteps, p + pageStep); break;
    case plat::scroll::thumb_position: p = int(thumb); break;
    case plat::scroll::top: p = 0; break;
    case plat::scroll::bottom: p = kPanSteps; break;
    default: return;
    }
    if (horizontal) v->xOrigin = p * 0.0001 * e + base;
    else v->yOrigin = (kPanSteps - p) * 0.0001 * e + base;
    GraphRedrawPlot(control);
    if (horizontal) GraphRedrawXAxis(control);
    else GraphRedrawYAxis(control);
}

void Repaint(plat::Window w)
{
    if (!plat::is_window(w)) return;
    plat::invalidate(w, true);
    plat::update_window(w);
}

void Zoom(KagParameter* control, double& scale, double factor)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    scale *= factor;
    m->autoscale = 0;
    plat::set_property(v->autoBox, "state", 0);
    plat::invalidate(v->autoBox, true);
    GraphRefresh(control);
}

// Export commands: the record and model become the ones exported, then the
// action runs when the graph has something to export.
void Export(KagParameter* control, int tool)
{
    gExportGraphModel = GraphModelOf(control);
    RunViewExport(gGraphExports, tool, control);
}

void OnCommand(KagParameter* control, plat::LParam lparam)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    const plat::Window from = plat::param_window(std::uintptr_t(lparam));
    if (from == v->upButton) Zoom(control, m->yScale, 0.5);
    else if (from == v->downButton) Zoom(control, m->yScale, 2.0);
    else if (from == v->leftButton) Zoom(control, m->xScale, 2.0);
    else if (from == v->rightButton) Zoom(control, m->xScale, 0.5);
    else if (from == v->autoBox) {
        m->autoscale = plat::get_property(v->autoBox, "state") ? 1 : 0;
        if (m->autoscale) GraphRefresh(control);
    } else if (const int tool = ViewToolOfCommand({v->statButton, v->clipButton, v->fileButton}, lparam)) {
        Export(control, tool);
    }
}

void Press(plat::Window button)
{
    plat::send_message(button, plat::msg::left_down, plat::mouse_left, plat::point_param({2, 2}));
    plat::send_message(button, plat::msg::left_up, 0, plat::point_param({2, 2}));
}

void OnKey(KagParameter* control, plat::Window frame, unsigned key)
{
    GraphView* v = GraphViewOf(control);
    if (!v) return;
    if (key == plat::key::shift) gGraphShiftDown = 1;
    if (key == plat::key::control) gGraphCtrlDown = 1;
    if (!gGraphCtrlDown) {
        if (key == plat::key::left || key == plat::key::right) Pan(control, true, key == plat::key::left ? 0 : 1, 0);
        if (key == plat::key::up || key == plat::key::down) Pan(control, false, key == plat::key::up ? 0 : 1, 0);
        return;
    }
    plat::Window button;
    switch (key) {
    case 'A': button = v->autoBox; break;
    case plat::key::left: button = v->leftButton; break;
    case plat::key::up: button = v->upButton; break;
    case plat::key::right: button = v->rightButton; break;
    case plat::key::down: button = v->downButton; break;
    case 'C': gGraphCtrlDown = 0; Export(control, kToolClip); return;
    case 'Q': gGraphCtrlDown = 0; Export(control, kToolStat); return;
    case 'S':
        if (!gGraphShiftDown) return;
        gGraphCtrlDown = 0;
        Export(control, kToolFile);
        return;
    default: return;
    }
    Press(button);
    plat::set_focus(frame);
}

void DrawZoomButton(const plat::DrawItem& item)
{
    const plat::Dc dc = item.dc;
    plat::Brush grey = plat::create_solid_brush(plat::rgb(192, 192, 192));
    plat::fill_rect(dc, {0, 0, 19, 16}, grey);
    plat::delete_object(grey);
    const plat::Pen old = plat::select_pen(dc, plat::stock_pen(item.pressed ? plat::StockObject::black : plat::StockObject::white));
    plat::move_to(dc, {14, 0});
    plat::line_to(dc, {0, 0});
    plat::line_to(dc, {0, 14});
    plat::select_pen(dc, plat::stock_pen(item.pressed ? plat::StockObject::white : plat::StockObject::black));
    plat::line_to(dc, {14, 14});
    plat::line_to(dc, {14, 0});
    plat::select_pen(dc, old);
    DrawArrowTriangle(dc, item.rect.right - 15);
}

plat::Window Child(plat::Window parent, const char* cls, const char* text, int id, std::uint32_t style = 0)
{
    plat::WindowSpec spec;
    spec.class_name = cls;
    spec.text = text ? text : "";
    spec.style = plat::style_child | plat::style_visible | style;
    spec.x = spec.y = 0;
    spec.width = spec.height = 1;
    spec.parent = parent;
    spec.control_id = id;
    return plat::create_window(spec);
}

plat::Window ZoomButton(plat::Window parent, const char* text, int id)
{
    return Child(parent, plat::button_class, text, id, plat::style_bits(plat::button::Style::owner_draw));
}

} // namespace

void GraphDrawZoomButton(const plat::DrawItem& item) { DrawZoomButton(item); }

GraphModel* GraphModelOf(const KagParameter* control)
{
    if (!control || !control->binding || control->binding->type != kKaGraph) return nullptr;
    return static_cast<GraphModel*>(control->binding->storage);
}

GraphView* GraphViewOf(const KagParameter* control)
{
    if (!control || !control->view || !gGraphViews.holds(control->view)) return nullptr;
    return static_cast<GraphView*>(control->view);
}

int GraphRegisterClasses()
{
    const plat::Cursor arrow = plat::stock_cursor(plat::StockCursor::arrow);
    const plat::Brush grey = plat::stock_brush(plat::StockObject::light_grey);
    const plat::Brush white = plat::stock_brush(plat::StockObject::white);
    plat::register_class({kGraphFrameClass, SorGraphFrameWndProc, plat::class_redraw_on_size, grey, arrow, {}});
    plat::register_class({kGraphPlotClass, SorGraphWndProc, plat::class_redraw_on_size, white, arrow, {}});
    plat::register_class({kGraphKeyClass, GraphKeyWndProc, plat::class_redraw_on_size, white, arrow, {}});
    plat::register_class({kGraphAxisClass, GraphAxisWndProc, plat::class_redraw_on_size, grey, arrow, {}});
    return 1;
}

int CreateGraphControlAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    GraphModel* m = GraphModelOf(control);
    if (!m) return 0;
    if (gScrollBarSize <= 0 || gLineHeight <= 0) ViewMetricsInit();
    GraphRegisterClasses();
    gGraphViews.dropStale([](const GraphView& v) { return plat::is_window(v.frame); });
    std::unique_ptr<GraphView> made;
    try {
        made = std::make_unique<GraphView>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    GraphView* v = gGraphViews.add(std::move(made));
    control->view = v;
    v->x = x;
    v->y = y;
    v->width = width;
    v->height = height;
    GraphDrawAxes(control);

    const int id = KagControlId(control);
    plat::WindowSpec frame;
    frame.class_name = kGraphFrameClass;
    frame.style = plat::style_child | plat::style_visible | plat::style_border | plat::style_hscroll | plat::style_vscroll;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    frame.parent = parent;
    frame.control_id = id;
    v->frame = plat::create_window(frame);
    if (v->frame) {
        v->upButton = ZoomButton(v->frame, "U", id);
        v->downButton = ZoomButton(v->frame, "D", id);
        v->leftButton = ZoomButton(v->frame, "L", id);
        v->rightButton = ZoomButton(v->frame, "R", id);
        v->autoBox = Child(v->frame, kCheckBoxClassName, "", id);
        if (v->autoBox) plat::set_property(v->autoBox, "state", m->autoscale);
        v->plot = Child(v->frame, kGraphPlotClass, nullptr, id, plat::style_border);
        v->key = Child(v->frame, kGraphKeyClass, nullptr, id, plat::style_border);
        v->xAxis = Child(v->frame, kGraphAxisClass, nullptr, id);
        v->yAxis = Child(v->frame, kGraphAxisClass, nullptr, id);
        v->statButton = CreateViewToolButton(v->frame, "stat", kToolStat, 0, 0);
        v->clipButton = CreateViewToolButton(v->frame, "clip", kToolClip, 0, 0);
        v->fileButton = CreateViewToolButton(v->frame, "file", kToolFile, 0, 0);
    }
    const plat::Window all[] = {v->frame, v->plot, v->key, v->xAxis, v->yAxis, v->autoBox, v->upButton, v->downButton,
                                v->leftButton, v->rightButton, v->clipButton, v->fileButton, v->statButton};
    if (std::any_of(std::begin(all), std::end(all), [](plat::Window w) { return !w; })) {
        if (v->frame) plat::destroy_window(v->frame);
        if (gGraphViews.holds(v)) gGraphViews.forget(v);
        control->view = nullptr;
        return 0;
    }
    control->control = v->frame;
    const ViewToolButtons buttons{v->statButton, v->clipButton, v->fileButton};
    AddViewToolTips(buttons, v->frame);
    EnableViewToolButtons(buttons, gGraphExports);
    GraphLayout(v);
    GraphSetScrollRanges(control);
    return 1;
}

void GraphDrawAxes(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    v->plotTop = gLineHeight + 10;
    v->plotBottom = v->height - gLineHeight - 10 - gScrollBarSize;
    v->plotHeight = v->plotBottom - v->plotTop;
    if (v->plotHeight < 1) {
        v->plotHeight = 0;
        return;
    }
    GraphAutoscaleY(control);
    if (!(m->yScale > 0) || !std::isfinite(m->yScale)) return;
    int labelWidth = 10;
    const double step = GraphNiceStep(24 * m->yScale);
    GraphForEachTick(0.0, v->plotHeight * m->yScale, step, TickLimit(v->plotHeight), [&](double value) {
        int w = 0, h = 0;
        MeasureText(v->frame, Number(value).c_str(), &w, &h);
        labelWidth = std::max(labelWidth, w);
    });
    int names = 0;
    for (const auto& s : m->series) {
        int w = 0, h = 0;
        MeasureText(v->frame, s->name.c_str(), &w, &h);
        names = std::max(names, w);
    }
    v->keyWidth = std::max(names + 16, 60);
    v->plotLeft = labelWidth + 7;
    v->plotRight = v->width - 10 - v->keyWidth - gScrollBarSize;
    v->plotWidth = std::max(0, v->plotRight - v->plotLeft);
    v->keyBottom = v->plotBottom - 50;
    GraphAutoscaleX(control);
}

void GraphLayout(GraphView* v)
{
    if (!v) return;
    const int r = v->plotRight, b = v->plotBottom;
    plat::move_window(v->plot, v->plotLeft, v->plotTop, v->plotWidth, v->plotHeight, true);
    plat::move_window(v->autoBox, r + 21, b - 29, 13, 13, true);
    plat::move_window(v->leftButton, r + 5, b - 30, 15, 15, true);
    plat::move_window(v->upButton, r + 20, b - 45, 17, 15, true);
    plat::move_window(v->rightButton, r + 35, b - 30, 16, 15, true);
    plat::move_window(v->downButton, r + 20, b - 15, 18, 15, true);
    plat::move_window(v->key, r + 5, v->plotTop, v->keyWidth, std::max(0, v->keyBottom - v->plotTop), true);
    plat::move_window(v->xAxis, v->plotLeft, b + 1, std::max(0, v->width - v->plotLeft), std::max(0, v->height - b), true);
    plat::move_window(v->yAxis, 1, 1, std::max(0, v->plotLeft - 1), std::max(0, v->height - 1), true);
    plat::move_window(v->statButton, r + v->keyWidth - 52, 3, 20, 20, true);
    plat::move_window(v->clipButton, r + v->keyWidth - 33, 3, 20, 20, true);
    plat::move_window(v->fileButton, r + v->keyWidth - 14, 3, 20, 20, true);
}

void GraphSetScrollRanges(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    SetAxisBar(v->frame, plat::Bar::horizontal, m->xFromZero, x0, x1, v->plotWidth, m->xScale, v->xOrigin, false);
    SetAxisBar(v->frame, plat::Bar::vertical, m->yFromZero, y0, y1, v->plotHeight, m->yScale, v->yOrigin, true);
}

void GraphRefresh(KagParameter* control)
{
    GraphView* v = GraphViewOf(control);
    if (!v) return;
    GraphDrawAxes(control);
    GraphLayout(v);
    GraphSetScrollRanges(control);
    plat::invalidate(v->frame, true);
    for (plat::Window w : {v->plot, v->key, v->xAxis, v->yAxis}) plat::invalidate(w, true);
    plat::update_window(v->frame);
    for (plat::Window w : {v->plot, v->key, v->xAxis, v->yAxis}) plat::update_window(w);
}

void GraphRedrawPlot(KagParameter* control)
{
    GraphView* v = GraphViewOf(control);
    if (!v) return;
    GraphSetScrollRanges(control);
    Repaint(v->plot);
}

void GraphRedrawXAxis(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) Repaint(v->xAxis);
}

void GraphRedrawYAxis(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) Repaint(v->yAxis);
}

void GraphDrawGrid(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) Repaint(v->key);
}

void GraphDrawSegment(KagParameter* control, int x1, int y1, int x2, int y2, int colour)
{
    GraphView* v = GraphViewOf(control);
    if (!v) return;
    const int h = gPictureOffsetY + v->plotHeight;
    DrawSeriesLine(v->plot, x1 + gPictureOffsetX, h - y1, x2 + gPictureOffsetX, h - y2, colour);
}

namespace {

// Cuts a segment to the box; false when none of it lies inside.
bool ClipToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right, double bottom)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

} // namespace

void GraphDrawPlotSegment(KagParameter* control, double x0, double y0, double x1, double y1, int colour)
{
    const GraphView* v = GraphViewOf(control);
    if (!v) return;
    constexpr double kNear = 32768;
    const bool near = std::fabs(x0) < kNear && std::fabs(x1) < kNear && std::fabs(y0) < kNear && std::fabs(y1) < kNear;
    // A point far outside is moved along its segment to a margin around the
    // plot first, so that no line is drawn across millions of pixels.
    if (!near && !ClipToBox(x0, y0, x1, y1, -16.0, -16.0, v->plotWidth + 16.0, v->plotHeight + 16.0)) return;
    GraphDrawSegment(control, ClampPixel(x0), ClampPixel(y0), ClampPixel(x1), ClampPixel(y1), colour);
}

void GraphDrawSeries(KagParameter* control, const GraphSeries* s)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!Drawable(m, v) || !s || s->count <= 0) return;
    // x is truncated first, as a new point's segment is (GraphAddPoint).
    auto px = [&](std::size_t i) { return std::trunc((s->x[i] - v->xOrigin) / m->xScale); };
    auto py = [&](std::size_t i) { return (s->y[i] - v->yOrigin) / m->yScale; };
    for (std::size_t i = 1; i < static_cast<std::size_t>(s->count); ++i) {
        const double a = py(i - 1), b = py(i);
        if (a < v->plotHeight || b < v->plotHeight) GraphDrawPlotSegment(control, px(i - 1), a, px(i), b, s->colour);
    }
}

void GraphDrawAllSeries(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    if (!m) return;
    for (const auto& s : m->series) GraphDrawSeries(control, s.get());
}

void PaintGraphPlot(KagParameter* control)
{
    GraphView* v = GraphViewOf(control);
    if (!v || v->plotWidth == 0 || v->plotHeight == 0) return;
    // A picture is not a window: what the window would clip to the plot is
    // clipped here, so that pictures and screen agree.
    if (gPictureMode && gDrawInPaint)
        plat::intersect_clip_rect(gDrawDc, {gPictureOffsetX, gPictureOffsetY, gPictureOffsetX + v->plotWidth,
                                            gPictureOffsetY + v->plotHeight});
    GraphDrawAllSeries(control);
    if (gPictureMode && gDrawInPaint) plat::remove_clip(gDrawDc);
}

void PaintGraphKey(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->key;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (gPictureMode)
        DrawWhiteBox(w, {ox, oy, ox + v->width - v->plotRight - 15, oy + v->keyBottom - v->plotTop});
    int y = 2, last = -1;
    for (const auto& s : m->series) {
        if (s->name.empty() || s->colour <= last) continue;
        last = s->colour;
        y += gLineHeight + 2;
        DrawSeriesLine(w, ox + 2, oy + y, ox + 12, oy + y, s->colour);
        DrawTextAligned(w, ox + 14, oy + y, s->name.c_str(), plat::align_left, plat::align_bottom, 0);
    }
}

void GraphDrawXAxis(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->xAxis;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (!gPictureMode) DrawLightGreyBlock(w, {0, 0, v->width - v->plotLeft - 1, v->height - v->plotBottom - 2});
    else DrawBlackLine(w, v->plotLeft, oy, v->plotRight, oy);
    if (!Drawable(m, v)) return;
    const double s = GraphNiceStep(45 * m->xScale);
    double first = v->xOrigin - std::fmod(v->xOrigin, s);
    if (first < v->xOrigin) first += s;
    const double last = v->plotWidth * m->xScale + first;
    GraphForEachTick(first, last, s, TickLimit(v->plotWidth), [&](double value) {
        const int px = ClampPixel((value - v->xOrigin) / m->xScale);
        if (px > v->plotWidth) return;
        DrawBlackLine(w, ox + px, oy, ox + px, oy + 10);
        if (!gPictureMode) DrawWhiteLine(w, px + 1, 0, px + 1, 10);
        DrawTextAligned(w, ox + px + 3, oy + 2, Number(value).c_str(), plat::align_left, plat::align_top, 0);
    });
}

void GraphDrawYAxis(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->yAxis;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (!gPictureMode) DrawLightGreyBlock(w, {1, 1, v->plotLeft - 2, v->height - 2});
    else DrawBlackLine(w, ox + v->plotLeft, oy + v->plotTop, ox + v->plotLeft, oy + v->plotBottom);
    if (!Drawable(m, v)) return;
    const double s = GraphNiceStep(24 * m->yScale);
    double first = v->yOrigin - std::fmod(v->yOrigin, s);
    if (first < v->yOrigin) first += s;
    const double last = v->plotHeight * m->yScale + first;
    GraphForEachTick(first, last, s, TickLimit(v->plotHeight), [&](double value) {
        const int py = ClampPixel((value - v->yOrigin) / m->yScale + 1);
        if (py > v->plotHeight - 1) return;
        const int y = v->plotBottom - py - 1;
        DrawBlackLine(w, ox + v->plotLeft - 2, oy + y, ox + v->plotLeft - 12, oy + y);
        if (!gPictureMode) DrawWhiteLine(w, v->plotLeft - 2, y + 1, v->plotLeft - 12, y + 1);
        DrawTextAligned(w, ox + v->plotLeft - 4, oy + y - 2, Number(value).c_str(), plat::align_right, plat::align_bottom, 0);
    });
}

void GraphDrawFrame(KagParameter* control)
{
    GraphView* v = GraphViewOf(control);
    if (!v) return;
    DrawViewTitle(v->frame, control, gPictureOffsetX + v->plotLeft + v->plotWidth / 2, control == gFocusedGraph, 3);
}

void PaintGraphFrame(KagParameter* control)
{
    GraphView* v = GraphViewOf(control);
    if (!v) return;
    const plat::Window w = v->frame;
    DrawWhiteLine(w, 0, 0, v->width, 0);
    DrawWhiteLine(w, 0, 0, 0, v->height);
    DrawSunkenBox(w, v->plotLeft, v->plotTop, v->plotRight + 1, v->plotBottom);
    DrawSunkenBox(w, v->plotRight + 5, v->plotTop, v->plotRight + v->keyWidth + 6, v->keyBottom);
    GraphDrawFrame(control);
}

plat::Window GraphPlotWindow(const KagParameter* c) { const GraphView* v = GraphViewOf(c); return v ? v->plot : plat::Window{}; }
plat::Window GraphFrameWindow(const KagParameter* c) { const GraphView* v = GraphViewOf(c); return v ? v->frame : plat::Window{}; }
plat::Window GraphKeyWindow(const KagParameter* c) { const GraphView* v = GraphViewOf(c); return v ? v->key : plat::Window{}; }
plat::Window GraphXAxisWindow(const KagParameter* c) { const GraphView* v = GraphViewOf(c); return v ? v->xAxis : plat::Window{}; }
plat::Window GraphYAxisWindow(const KagParameter* c) { const GraphView* v = GraphViewOf(c); return v ? v->yAxis : plat::Window{}; }

plat::Result SorGraphFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    GraphView* v = ViewOfWindow(w);
    KagParameter* control = ViewStore<GraphView>::recordOf(v);
    const ViewToolButtons buttons = v ? ViewToolButtons{v->statButton, v->clipButton, v->fileButton} : ViewToolButtons{};
    plat::Result result = 0;
    if (v && ViewFrameMessage(w, message, wparam, lparam, control, buttons, gFocusedGraph,
                              v->plotLeft + v->plotWidth / 2, result))
        return result;
    switch (message) {
    case plat::msg::key_down:
        OnKey(control, w, unsigned(wparam));
        return 0;
    case plat::msg::key_up:
        if (wparam == plat::key::shift) gGraphShiftDown = 0;
        if (wparam == plat::key::control) gGraphCtrlDown = 0;
        return 0;
    case plat::msg::command: OnCommand(control, lparam); return 0;
    case plat::button::messages::draw_item:
        if (lparam) DrawZoomButton(*reinterpret_cast<const plat::DrawItem*>(lparam));
        return 1;
    case plat::msg::hscroll:
    case plat::msg::vscroll:
        Pan(control, message == plat::msg::hscroll, plat::low_half(wparam), plat::high_half(wparam));
        return 0;
    case plat::msg::paint:
        DrawBeginPaint(w);
        PaintGraphFrame(control);
        DrawEndPaint(w);
        return 0;
    case plat::msg::destroy:
        ViewFrameMessage(w, message, wparam, lparam, control, buttons, gFocusedGraph, 0, result);
        if (v) gGraphViews.forget(v);
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

// The plot, key and axis windows paint their part; a click gives the focus to the frame.
namespace {

void PaintPlotPart(plat::Window, KagParameter* record) { PaintGraphPlot(record); }
void PaintKeyPart(plat::Window, KagParameter* record) { PaintGraphKey(record); }
void PaintAxisPart(plat::Window w, KagParameter* record)
{
    const GraphView* v = GraphViewOf(record);
    if (v && w == v->xAxis) GraphDrawXAxis(record);
    else GraphDrawYAxis(record);
}

plat::Result PartProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam,
                      void (*paint)(plat::Window, KagParameter*))
{
    GraphView* v = ViewOfWindow(w);
    return ViewPartProc(w, message, wparam, lparam, v ? v->frame : plat::Window{}, paint, ViewStore<GraphView>::recordOf(v));
}

} // namespace

plat::Result SorGraphWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PartProc(w, message, wparam, lparam, PaintPlotPart);
}

plat::Result GraphKeyWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PartProc(w, message, wparam, lparam, PaintKeyPart);
}

plat::Result GraphAxisWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PartProc(w, message, wparam, lparam, PaintAxisPart);
}
