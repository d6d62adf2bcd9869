#include "views/scatter_view.h"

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

KagParameter* gFocusedScatter = nullptr;
int gScatterShiftDown = 0;
int gScatterCtrlDown = 0;

namespace {

ViewStore<ScatterView> gScatterViews;

constexpr int kPanSteps = 10000;
constexpr int kMargin = 10;  // pixels between the data and each edge

ScatterView* ViewOfWindow(plat::Window w)
{
    if (!w) return nullptr;
    return gScatterViews.find([w](const ScatterView& v) {
        return v.frame == w || v.plot == w || v.key == w || v.xAxis == w || v.yAxis == w;
    });
}

std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

int TickLimit(int pixels) { return std::max(0, pixels) + 2; }

bool Usable(double scale) { return scale > 0 && std::isfinite(scale); }

bool Drawable(const ScatterModel* m, const ScatterView* v)
{
    return m && v && Usable(m->xScale) && Usable(m->yScale);
}

void Repaint(plat::Window w)
{
    if (!plat::is_window(w)) return;
    plat::invalidate(w, true);
    plat::update_window(w);
}

// One axis of the plot: its data range, scale, base, displayed origin and
// length in pixels.
struct Axis {
    double min, max;
    double& scale;
    double& base;
    double& origin;
    int pixels;
};

Axis XAxisOf(ScatterModel* m, ScatterView* v)
{
    double lo, hi;
    ScatterXRange(m, &lo, &hi);
    return {lo, hi, m->xScale, m->xBase, v->xOrigin, v->plotWidth};
}

Axis YAxisOf(ScatterModel* m, ScatterView* v)
{
    double lo, hi;
    ScatterYRange(m, &lo, &hi);
    return {lo, hi, m->yScale, m->yBase, v->yOrigin, v->plotHeight};
}

void Autoscale(const ScatterModel* m, const ScatterView* v, Axis a)
{
    if (!m->autoscale || v->hold) return;
    if (a.max > a.min) {
        // A plot no wider than both margins still gets a positive scale.
        const double span = a.max - a.min;
        const double s = span / std::max(a.pixels - 2 * kMargin, 1);
        if (Usable(s)) a.scale = s;
    }
    a.base = a.min - kMargin * a.scale;
    a.origin = a.base;
}

// The part of the data and margins that does not fit the plot (0 or less: none).
double Excess(const Axis& a) { return (a.max - a.min + 2 * kMargin * a.scale) - a.pixels * a.scale; }

void SetBar(plat::Window frame, plat::Bar bar, Axis a, double wanted, bool upward)
{
    const double e = Excess(a);
    if (!(a.pixels * a.scale < a.max - a.min) || !(e > 0) || !std::isfinite(e)) {
        a.origin = a.base;
        plat::set_scroll_range(frame, bar, 0, 0, true);
        return;
    }
    a.origin = std::clamp(wanted, a.base, a.base + e);
    int p = ClampPixel((a.origin - a.base) / e * kPanSteps);
    if (upward) p = kPanSteps - p;
    plat::set_scroll_range(frame, bar, 0, kPanSteps, true);
    plat::set_scroll_position(frame, bar, std::clamp(p, 0, kPanSteps), true);
}

void Pan(KagParameter* control, bool horizontal, unsigned code, unsigned thumb)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    const Axis a = horizontal ? XAxisOf(m, v) : YAxisOf(m, v);
    const double e = Excess(a);
    if (!(e > 0) || !std::isfinite(e)) return;
    const plat::Bar bar = horizontal ? plat::Bar::horizontal : plat::Bar::vertical;
    int p = plat::get_scroll_position(v->frame, bar);
    const double shown = a.pixels * a.scale;
    const bool whole = shown > e;
    const int pageStep = whole ? kPanSteps : ClampPixel(shown / e * kPanSteps);
    switch (code) {
    case plat::scroll::line_up: p = std::max(0, p - 100); break;
    case plat::scroll::line_down: p = std::min(kPanSteps, p + 100); break;
    case plat::scroll::page_up: p = whole ? 0 : std::max(0, p - pageStep); break;
    case plat::scroll::page_down: p = whole ? kPanSteps : std::min(kPanSteps, p + pageStep); break;
    case plat::scroll::thumb_position: p = int(thumb); break;
    case plat::scroll::top: p = 0; break;
    case plat::scroll::bottom: p = kPanSteps; break;
    default: return;
    }
    p = std::clamp(p, 0, kPanSteps);
    if (horizontal) v->xOrigin = p * 0.0001 * e + m->xBase;
    else v->yOrigin = (kPanSteps - p) * 0.0001 * e + m->yBase;
    ScatterRedrawPlot(control);
    if (horizontal) ScatterRedrawXAxis(control);
    else ScatterRedrawYAxis(control);
}

enum class ZoomKind { up, down, left, right };

// Each zoom keeps the value 10 pixels inside the left (bottom) edge in place.
void Zoom(KagParameter* control, ZoomKind kind)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    switch (kind) {
    case ZoomKind::up: m->yScale *= 0.5; m->yBase += kMargin * m->yScale; break;
    case ZoomKind::down: m->yBase -= kMargin * m->yScale; m->yScale *= 2; break;
    case ZoomKind::left: m->xBase -= kMargin * m->xScale; m->xScale *= 2; break;
    case ZoomKind::right: m->xScale *= 0.5; m->xBase += kMargin * m->xScale; break;
    }
    m->autoscale = 0;
    plat::set_property(v->autoBox, "state", 0);
    plat::invalidate(v->autoBox, true);
    ScatterRefresh(control);
}

void Export(KagParameter* control, int tool)
{
    gLastClickedRecord = control;
    gExportScatterModel = ScatterModelOf(control);
    RunViewExport(gScatterExports, tool, control);
}

void OnCommand(KagParameter* control, plat::LParam lparam)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    const plat::Window from = plat::param_window(std::uintptr_t(lparam));
    if (from == v->upButton) Zoom(control, ZoomKind::up);
    else if (from == v->downButton) Zoom(control, ZoomKind::down);
    else if (from == v->leftButton) Zoom(control, ZoomKind::left);
    else if (from == v->rightButton) Zoom(control, ZoomKind::right);
    else if (from == v->autoBox) {
        m->autoscale = plat::get_property(v->autoBox, "state") ? 1 : 0;
        if (m->autoscale) ScatterRefresh(control);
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
    ScatterView* v = ScatterViewOf(control);
    if (!v) return;
    if (key == plat::key::shift) gScatterShiftDown = 1;
    if (key == plat::key::control) gScatterCtrlDown = 1;
    if (!gScatterCtrlDown) {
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
    case 'C': gScatterCtrlDown = 0; Export(control, kToolClip); return;
    case 'Q': gScatterCtrlDown = 0; Export(control, kToolStat); return;
    case 'S':
        if (!gScatterShiftDown) return;
        gScatterCtrlDown = 0;
        Export(control, kToolFile);
        return;
    default: return;
    }
    Press(button);
    plat::set_focus(frame);
}

plat::Window Child(plat::Window parent, const char* cls, int id, std::uint32_t style = 0, const char* text = "")
{
    plat::WindowSpec spec;
    spec.class_name = cls;
    spec.text = text;
    spec.style = plat::style_child | plat::style_visible | style;
    spec.x = spec.y = 0;
    spec.width = spec.height = 0;
    spec.parent = parent;
    spec.control_id = id;
    return plat::create_window(spec);
}

plat::Window ZoomButton(plat::Window parent, const char* text, int id)
{
    return Child(parent, plat::button_class, id, plat::style_bits(plat::button::Style::owner_draw), text);
}

// The first tick at or after the origin, and the last one the axis can show.
void TickSpan(double origin, double step, int pixels, double scale, double* first, double* last)
{
    double f = origin - std::fmod(origin, step);
    if (f < origin) f += step;
    *first = f;
    *last = pixels * scale + f;
}

} // namespace

double ScatterSnapTick(double value, double step)
{
    if (!(step > 0) || !std::isfinite(value)) return value;
    // To the nearest multiple of the step: truncation would move every
    // negative tick one step towards zero.
    const double snapped = std::round(value / step) * step;
    return std::isfinite(snapped) ? snapped + 0.0 : value;
}

ScatterModel* ScatterModelOf(const KagParameter* control)
{
    if (!control || !control->binding || control->binding->type != kKaScatter) return nullptr;
    return static_cast<ScatterModel*>(control->binding->storage);
}

ScatterView* ScatterViewOf(const KagParameter* control)
{
    if (!control || !control->view || !gScatterViews.holds(control->view)) return nullptr;
    return static_cast<ScatterView*>(control->view);
}

int ScatterRegisterClasses()
{
    const plat::Cursor arrow = plat::stock_cursor(plat::StockCursor::arrow);
    const plat::Brush grey = plat::stock_brush(plat::StockObject::light_grey);
    const plat::Brush white = plat::stock_brush(plat::StockObject::white);
    plat::register_class({kScatterFrameClass, ScatterFrameWndProc, plat::class_redraw_on_size, grey, arrow, {}});
    plat::register_class({kScatterPlotClass, ScatterWndProc, plat::class_redraw_on_size, white, arrow, {}});
    plat::register_class({kScatterKeyClass, ScatterKeyWndProc, plat::class_redraw_on_size, white, arrow, {}});
    plat::register_class({kScatterAxisClass, ScatterAxisWndProc, plat::class_redraw_on_size, grey, arrow, {}});
    return 1;
}

int ScatterCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    ScatterModel* m = ScatterModelOf(control);
    if (!m) return 0;
    if (gScrollBarSize <= 0 || gLineHeight <= 0) ViewMetricsInit();
    ScatterRegisterClasses();
    gScatterViews.dropStale([](const ScatterView& v) { return plat::is_window(v.frame); });
    std::unique_ptr<ScatterView> made;
    try {
        made = std::make_unique<ScatterView>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ScatterView* v = gScatterViews.add(std::move(made));
    control->view = v;
    v->x = x;
    v->y = y;
    v->width = width;
    v->height = height;

    const int id = KagControlId(control);
    plat::WindowSpec frame;
    frame.class_name = kScatterFrameClass;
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
        v->autoBox = Child(v->frame, kCheckBoxClassName, id);
        if (v->autoBox) plat::set_property(v->autoBox, "state", m->autoscale);
        v->plot = Child(v->frame, kScatterPlotClass, id, plat::style_border);
        v->key = Child(v->frame, kScatterKeyClass, id, plat::style_border);
        v->xAxis = Child(v->frame, kScatterAxisClass, id);
        v->yAxis = Child(v->frame, kScatterAxisClass, id);
        v->statButton = CreateViewToolButton(v->frame, "stat", kToolStat, 20, 3);
        v->clipButton = CreateViewToolButton(v->frame, "clip", kToolClip, 39, 3);
        v->fileButton = CreateViewToolButton(v->frame, "file", kToolFile, 58, 3);
    }
    const plat::Window all[] = {v->frame, v->plot, v->key, v->xAxis, v->yAxis, v->autoBox, v->upButton, v->downButton,
                                v->leftButton, v->rightButton, v->clipButton, v->fileButton, v->statButton};
    if (std::any_of(std::begin(all), std::end(all), [](plat::Window w) { return !w; })) {
        if (v->frame) plat::destroy_window(v->frame);
        if (gScatterViews.holds(v)) gScatterViews.forget(v);
        control->view = nullptr;
        return 0;
    }
    control->control = v->frame;
    const ViewToolButtons buttons{v->statButton, v->clipButton, v->fileButton};
    AddViewToolTips(buttons, v->frame);
    EnableViewToolButtons(buttons, gScatterExports);
    ScatterComputeLayout(control);
    ScatterFrameLayout(v);
    // The clamp turns the wanted origins into the bases.
    ScatterSetScrollRanges(control, 0.0, 0.0);
    return 1;
}

void ScatterFreeAllSeries(KagParameter* control)
{
    ScatterFreeModelSeries(ScatterModelOf(control));
    if (ScatterViewOf(control)) ScatterRefresh(control);
}

void ScatterAutoscaleX(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (m && v) Autoscale(m, v, XAxisOf(m, v));
}

void ScatterAutoscaleY(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (m && v) Autoscale(m, v, YAxisOf(m, v));
}

void ScatterComputeLayout(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    v->plotTop = gLineHeight + 10;
    v->plotBottom = v->height - gLineHeight - 10 - gScrollBarSize;
    v->plotHeight = v->plotBottom - v->plotTop;
    if (v->plotHeight < 1) {
        v->plotHeight = 0;
        return;
    }
    ScatterAutoscaleY(control);
    int labelWidth = 10;
    if (Usable(m->yScale)) {
        const double s = GraphNiceStep(24 * m->yScale);
        double first, last;
        TickSpan(v->yOrigin, s, v->plotHeight, m->yScale, &first, &last);
        GraphForEachTick(first, last, s, TickLimit(v->plotHeight), [&](double value) {
            int w = 0, h = 0;
            MeasureText(v->frame, Number(ScatterSnapTick(value, s)).c_str(), &w, &h);
            labelWidth = std::max(labelWidth, w);
        });
    }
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
    ScatterAutoscaleX(control);
}

void ScatterFrameLayout(ScatterView* v) { GraphLayout(v); }

void ScatterSetScrollRanges(KagParameter* control, double xWanted, double yWanted)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    SetBar(v->frame, plat::Bar::horizontal, XAxisOf(m, v), xWanted, false);
    SetBar(v->frame, plat::Bar::vertical, YAxisOf(m, v), yWanted, true);
}

void ScatterRefresh(KagParameter* control)
{
    ScatterView* v = ScatterViewOf(control);
    if (!v) return;
    ScatterComputeLayout(control);
    ScatterFrameLayout(v);
    ScatterSetScrollRanges(control, v->xOrigin, v->yOrigin);
    plat::invalidate(v->frame, true);
    for (plat::Window w : {v->plot, v->key, v->xAxis, v->yAxis}) plat::invalidate(w, true);
    plat::update_window(v->frame);
    for (plat::Window w : {v->plot, v->key, v->xAxis, v->yAxis}) plat::update_window(w);
}

void ScatterRedrawPlot(KagParameter* control)
{
    ScatterView* v = ScatterViewOf(control);
    if (!v) return;
    ScatterSetScrollRanges(control, v->xOrigin, v->yOrigin);
    Repaint(v->plot);
}

void ScatterRedrawXAxis(KagParameter* control)
{
    if (ScatterView* v = ScatterViewOf(control)) Repaint(v->xAxis);
}

void ScatterRedrawYAxis(KagParameter* control)
{
    if (ScatterView* v = ScatterViewOf(control)) Repaint(v->yAxis);
}

void ScatterDrawPoint(KagParameter* control, const ScatterSeries* s, double x, double y)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!Drawable(m, v) || !s) return;
    const int px = ClampPixel(std::trunc((x - v->xOrigin) / m->xScale));
    const int py = ClampPixel(std::trunc((y - v->yOrigin) / m->yScale));
    DrawMarkerInColour(v->plot, gPictureOffsetX + px, ClampPixel(double(gPictureOffsetY) + v->plotHeight - py), s->shape,
                       ScatterMarkerColour(s->colour));
}

void ScatterDrawSeries(KagParameter* control, const ScatterSeries* s)
{
    if (!s) return;
    const int n = std::min({s->count, static_cast<int>(s->x.size()), static_cast<int>(s->y.size())});
    for (int i = 0; i < n; ++i)
        ScatterDrawPoint(control, s, s->x[static_cast<std::size_t>(i)], s->y[static_cast<std::size_t>(i)]);
}

void ScatterDrawAllSeries(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    if (!m) return;
    for (const auto& s : m->series) ScatterDrawSeries(control, s.get());
}

void PaintScatterPlot(KagParameter* control)
{
    ScatterView* v = ScatterViewOf(control);
    if (!v || v->plotWidth == 0 || v->plotHeight == 0) return;
    // A picture is not a window: what the window would clip is clipped here.
    if (gPictureMode && gDrawInPaint)
        plat::intersect_clip_rect(gDrawDc, {gPictureOffsetX, gPictureOffsetY, gPictureOffsetX + v->plotWidth,
                                            gPictureOffsetY + v->plotHeight});
    ScatterDrawAllSeries(control);
    if (gPictureMode && gDrawInPaint) plat::remove_clip(gDrawDc);
}

void DrawScatterKey(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->key;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (gPictureMode)
        DrawWhiteBox(w, {ox, oy, ox + v->width - v->plotRight - 15, oy + v->keyBottom - v->plotTop});
    int y = 2, last = -1;
    for (const auto& s : m->series) {
        if (s->name.empty() || s->group <= last) continue;
        last = s->group;
        int tw = 0, th = 0;
        MeasureText(w, s->name.c_str(), &tw, &th);
        y += th + 2;
        DrawMarkerInColour(w, ox + 7, oy + y - th / 2, s->shape, ScatterMarkerColour(s->colour));
        DrawTextAligned(w, ox + 14, oy + y, s->name.c_str(), plat::align_left, plat::align_bottom, 0);
    }
}

void PaintScatterKey(KagParameter* control) { DrawScatterKey(control); }

void DrawScatterXAxis(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->xAxis;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (!gPictureMode) DrawLightGreyBlock(w, {0, 0, v->width - v->plotLeft - 1, v->height - v->plotBottom - 2});
    else DrawBlackLine(w, v->plotLeft, oy, v->plotRight, oy);
    if (!Drawable(m, v)) return;
    const double s = GraphNiceStep(45 * m->xScale);
    double first, last;
    TickSpan(v->xOrigin, s, v->plotWidth, m->xScale, &first, &last);
    GraphForEachTick(first, last, s, TickLimit(v->plotWidth), [&](double raw) {
        const double value = ScatterSnapTick(raw, s);
        const int px = ClampPixel((value - v->xOrigin) / m->xScale);
        if (px < 0 || px > v->plotWidth) return;
        DrawBlackLine(w, ox + px, oy, ox + px, oy + 10);
        if (!gPictureMode) DrawWhiteLine(w, px + 1, 0, px + 1, 10);
        DrawTextAligned(w, ox + px + 3, oy + 2, Number(value).c_str(), plat::align_left, plat::align_top, 0);
    });
}

void DrawScatterYAxis(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    const plat::Window w = v->yAxis;
    const int ox = gPictureOffsetX, oy = gPictureOffsetY;
    if (!gPictureMode) DrawLightGreyBlock(w, {1, 1, v->plotLeft - 2, v->height - 2});
    else DrawBlackLine(w, ox + v->plotLeft, oy + v->plotTop, ox + v->plotLeft, oy + v->plotBottom);
    if (!Drawable(m, v)) return;
    const double s = GraphNiceStep(24 * m->yScale);
    double first, last;
    TickSpan(v->yOrigin, s, v->plotHeight, m->yScale, &first, &last);
    GraphForEachTick(first, last, s, TickLimit(v->plotHeight), [&](double raw) {
        const double value = ScatterSnapTick(raw, s);
        const int py = ClampPixel((value - v->yOrigin) / m->yScale + 1);
        if (py < 0 || py > v->plotHeight - 1) return;
        const int y = v->plotBottom - py - 1;
        DrawBlackLine(w, ox + v->plotLeft - 2, oy + y, ox + v->plotLeft - 12, oy + y);
        if (!gPictureMode) DrawWhiteLine(w, v->plotLeft - 2, y + 1, v->plotLeft - 12, y + 1);
        DrawTextAligned(w, ox + v->plotLeft - 4, oy + y - 2, Number(value).c_str(), plat::align_right, plat::align_bottom, 0);
    });
}

void DrawScatterTitle(KagParameter* control)
{
    ScatterView* v = ScatterViewOf(control);
    if (!v) return;
    DrawViewTitle(v->frame, control, gPictureOffsetX + v->plotLeft + v->plotWidth / 2, control == gFocusedScatter, 3);
}

void DrawScatterFrameLines(KagParameter* control)
{
    ScatterView* v = ScatterViewOf(control);
    if (!v) return;
    const plat::Window w = v->frame;
    DrawWhiteLine(w, 0, 0, v->width, 0);
    DrawWhiteLine(w, 0, 0, 0, v->height);
    DrawSunkenBox(w, v->plotLeft, v->plotTop, v->plotRight + 1, v->plotBottom);
    DrawSunkenBox(w, v->plotRight + 5, v->plotTop, v->plotRight + v->keyWidth + 6, v->keyBottom);
}

void PaintScatterFrame(KagParameter* control)
{
    DrawScatterFrameLines(control);
    DrawScatterTitle(control);
}

plat::Window ScatterPlotWindow(const KagParameter* c) { const ScatterView* v = ScatterViewOf(c); return v ? v->plot : plat::Window{}; }
plat::Window ScatterFrameWindow(const KagParameter* c) { const ScatterView* v = ScatterViewOf(c); return v ? v->frame : plat::Window{}; }
plat::Window ScatterKeyWindow(const KagParameter* c) { const ScatterView* v = ScatterViewOf(c); return v ? v->key : plat::Window{}; }
plat::Window ScatterXAxisWindow(const KagParameter* c) { const ScatterView* v = ScatterViewOf(c); return v ? v->xAxis : plat::Window{}; }
plat::Window ScatterYAxisWindow(const KagParameter* c) { const ScatterView* v = ScatterViewOf(c); return v ? v->yAxis : plat::Window{}; }

plat::Result ScatterFrameWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    ScatterView* v = ViewOfWindow(w);
    KagParameter* control = ViewStore<ScatterView>::recordOf(v);
    const ViewToolButtons buttons = v ? ViewToolButtons{v->statButton, v->clipButton, v->fileButton} : ViewToolButtons{};
    plat::Result result = 0;
    if (v && ViewFrameMessage(w, message, wparam, lparam, control, buttons, gFocusedScatter,
                              v->plotLeft + v->plotWidth / 2, result))
        return result;
    switch (message) {
    case plat::msg::key_down:
        OnKey(control, w, unsigned(wparam));
        return 0;
    case plat::msg::key_up:
        if (wparam == plat::key::shift) gScatterShiftDown = 0;
        if (wparam == plat::key::control) gScatterCtrlDown = 0;
        return 0;
    case plat::msg::command: OnCommand(control, lparam); return 0;
    case plat::button::messages::draw_item:
        if (lparam) GraphDrawZoomButton(*reinterpret_cast<const plat::DrawItem*>(lparam));
        return 1;
    case plat::msg::hscroll:
    case plat::msg::vscroll:
        Pan(control, message == plat::msg::hscroll, plat::low_half(wparam), plat::high_half(wparam));
        return 0;
    case plat::msg::paint:
        DrawBeginPaint(w);
        PaintScatterFrame(control);
        DrawEndPaint(w);
        return 0;
    case plat::msg::destroy:
        ViewFrameMessage(w, message, wparam, lparam, control, buttons, gFocusedScatter, 0, result);
        if (v) gScatterViews.forget(v);
        break;
    default: break;
    }
    return plat::default_window_proc(w, message, wparam, lparam);
}

namespace {

void PaintPlotPart(plat::Window, KagParameter* record) { PaintScatterPlot(record); }
void PaintKeyPart(plat::Window, KagParameter* record) { PaintScatterKey(record); }
void PaintAxisPart(plat::Window w, KagParameter* record)
{
    const ScatterView* v = ScatterViewOf(record);
    if (v && w == v->xAxis) DrawScatterXAxis(record);
    else DrawScatterYAxis(record);
}

plat::Result PartProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam,
                      void (*paint)(plat::Window, KagParameter*))
{
    ScatterView* v = ViewOfWindow(w);
    return ViewPartProc(w, message, wparam, lparam, v ? v->frame : plat::Window{}, paint,
                        ViewStore<ScatterView>::recordOf(v));
}

} // namespace

plat::Result ScatterWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PartProc(w, message, wparam, lparam, PaintPlotPart);
}

plat::Result ScatterKeyWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PartProc(w, message, wparam, lparam, PaintKeyPart);
}

plat::Result ScatterAxisWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam)
{
    return PartProc(w, message, wparam, lparam, PaintAxisPart);
}
