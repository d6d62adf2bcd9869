#include "views/graph_view.h"

#include <algorithm>
#include <cmath>

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/scrollbar.h"
#include "views/draw_helpers.h"
#include "views/shell_window.h"
#include "views/view_export.h"

int gGraphShiftDown = 0;
int gGraphCtrlDown = 0;

namespace {

bool Drawable(const GraphModel* m, const GraphView* v)
{
    return m && v && m->xScale > 0 && m->yScale > 0 && std::isfinite(m->xScale) && std::isfinite(m->yScale);
}

// The room left between the data and an end of the plot: the design's 5
// pixels at the desktop's scale, so a line drawn thicker there still stands
// clear of the frame.
int EndMargin() { return plat::scaled(5); }

// The part of the data that does not fit the plot along one axis (0 none).
double Excess(int fromZero, double min, double max, int pixels, double scale)
{
    const int m = EndMargin();
    return fromZero ? max - (pixels - m) * scale : (max - min) - (pixels - 2 * m) * scale;
}

// One axis of the graph: its data range and how it is drawn.
struct Axis {
    int fromZero;
    double min, max, scale, origin;
    int pixels;
};

Axis AxisOf(const GraphModel* m, const GraphView* v, bool horizontal)
{
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    if (horizontal) return {m->xFromZero, x0, x1, m->xScale, v->xOrigin, v->plotWidth};
    return {m->yFromZero, y0, y1, m->yScale, v->yOrigin, v->plotHeight};
}

void SetAxisBar(plat::Window frame, plat::Bar bar, const Axis& a, bool upward)
{
    const double e = Excess(a.fromZero, a.min, a.max, a.pixels, a.scale);
    // Less than this is rounding, not data out of sight.
    const double excess = e >= 1e-9 ? e : 0.0;
    PlotSetBar(frame, bar, excess, a.fromZero ? a.origin : a.origin - a.min + EndMargin() * a.scale, upward);
}

int* AutoscaleOf(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    return m ? &m->autoscale : nullptr;
}

void Scales(const KagParameter* control, double* x, double* y)
{
    const GraphModel* m = GraphModelOf(control);
    *x = m->xScale;
    *y = m->yScale;
}

PlotPanSpan PanSpan(KagParameter* control, bool horizontal)
{
    const GraphModel* m = GraphModelOf(control);
    const GraphView* v = GraphViewOf(control);
    const Axis a = AxisOf(m, v, horizontal);
    const double e = a.max == a.min ? 0.0 : Excess(a.fromZero, a.min, a.max, a.pixels, a.scale);
    return {true, e, a.pixels * a.scale, a.fromZero ? 0.0 : a.min - EndMargin() * a.scale};
}

void ZoomScales(KagParameter* control, PlotZoom zoom)
{
    GraphModel* m = GraphModelOf(control);
    switch (zoom) {
    case PlotZoom::up: m->yScale *= 0.5; break;
    case PlotZoom::down: m->yScale *= 2.0; break;
    case PlotZoom::left: m->xScale *= 2.0; break;
    case PlotZoom::right: m->xScale *= 0.5; break;
    }
}

// Export commands work on the graph's model.
void ExportFrom(KagParameter* control) { gExportGraphModel = GraphModelOf(control); }

// Fits one axis: the data fill the plot with the end margin to spare at each
// end (fitted) or at the far end (anchored at zero). Flat data, data that are
// not finite and a span too wide for a double keep the old scale.
void FitAxis(int fromZero, double min, double max, int pixels, double& scale, double& origin)
{
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    const int m = EndMargin();
    if (!fromZero) {
        if (max == min) return;
        const double fitted = pixels <= 2 * m ? 0.0 : (max - min) / (pixels - 2 * m);
        if (!std::isfinite(fitted)) return;
        scale = fitted;
        origin = min - m * scale;
    } else {
        if (max == 0) return;
        scale = pixels <= m ? 0.0 : max / (pixels - m);
        origin = 0.0;
    }
}

bool ScalingOn(const GraphModel* m, const GraphView* v) { return m && v && m->autoscale == 1 && !v->hold; }

// Only the new segment is drawn; the window clips what lies outside.
void DrawAddedPoint(KagParameter* control, const GraphSeries* series, double x, double y)
{
    const GraphModel* m = GraphModelOf(control);
    const GraphView* v = GraphViewOf(control);
    if (m && v && series->count > 0 && m->xScale > 0 && m->yScale > 0) {
        const std::size_t last = static_cast<std::size_t>(series->count - 1);
        const double px0 = (series->x[last] - v->xOrigin) / m->xScale, px1 = (x - v->xOrigin) / m->xScale;
        const double py0 = (series->y[last] - v->yOrigin) / m->yScale, py1 = (y - v->yOrigin) / m->yScale;
        if ((py0 < v->plotHeight || py1 < v->plotHeight) && (px0 < v->plotWidth || px1 < v->plotWidth))
            GraphDrawPlotSegment(control, std::trunc(px0), py0, std::trunc(px1), py1, series->colour);
    }
}

// The model's axis labels, which the statistics package also gets.
std::string AxisTitle(const KagParameter* control, bool horizontal)
{
    const GraphModel* m = GraphModelOf(control);
    return m ? (horizontal ? m->xLabel : m->yLabel) : std::string();
}

}  // namespace

PlotKind gGraphPlot{kGraphFrameClass,
                    kGraphPlotClass,
                    kGraphKeyClass,
                    kGraphAxisClass,
                    &gFocusedGraph,
                    &gGraphShiftDown,
                    &gGraphCtrlDown,
                    &gGraphExports,
                    false,
                    AutoscaleOf,
                    Scales,
                    GraphDrawAxes,
                    GraphSetScrollRanges,
                    PanSpan,
                    ZoomScales,
                    ExportFrom,
                    PaintGraphPlot,
                    PaintGraphKey,
                    {},
                    AxisTitle};

GraphView* GraphViewOf(const KagParameter* control) { return PlotViewOf(gGraphPlot, control); }

int GraphRegisterClasses() { return PlotRegisterClasses<gGraphPlot>(); }

int GraphCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    // From now on a graph may be open: its series' changes show in it.
    gGraphSeriesNotices = {DrawAddedPoint, GraphRefresh};
    if (!PlotCreateAt<gGraphPlot>(control, parent, x, y, width, height)) return 0;
    GraphSetScrollRanges(control);
    return 1;
}

void GraphDrawAxes(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v || !PlotVerticalEdges(v)) return;
    GraphAutoscaleY(control);
    if (!(m->yScale > 0) || !std::isfinite(m->yScale)) return;
    // The labels of the unpanned axis and of the axis as scaled set the
    // width, so that the minus of a negative label is not cut.
    const double step = GraphYTickStep(m);
    double first = 0.0, last = 0.0;
    PlotTickSpan(v->yOrigin, step, v->plotHeight, m->yScale, &first, &last);
    const int labelWidth = std::max(PlotLabelWidth(v, 0.0, v->plotHeight * m->yScale, step, false),
                                    PlotLabelWidth(v, first, last, step, false));
    int names = 0;
    for (const auto& s : m->series) names = std::max(names, PlotTextWidth(v, s->name));
    PlotHorizontalEdges(v, labelWidth, names);
    GraphAutoscaleX(control);
}

void GraphLayout(GraphView* v) { PlotPlaceChildren(v); }

void GraphSetScrollRanges(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    SetAxisBar(v->frame, plat::Bar::horizontal, AxisOf(m, v, true), false);
    SetAxisBar(v->frame, plat::Bar::vertical, AxisOf(m, v, false), true);
}

void GraphRefresh(KagParameter* control) { PlotRefresh(gGraphPlot, control); }

void GraphRedrawPlot(KagParameter* control) { PlotRedrawPlot(gGraphPlot, control); }

void GraphRedrawXAxis(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) PlotRepaint(v->xAxis);
}

void GraphRedrawYAxis(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) PlotRepaint(v->yAxis);
}

void GraphDrawGrid(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) PlotRepaint(v->key);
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

}  // namespace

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

void PaintGraphPlot(KagParameter* control) { PlotPaintInside(GraphViewOf(control), GraphDrawAllSeries, control); }

// The key shows each colour once, with a short line of it.
void PaintGraphKey(KagParameter* control)
{
    const GraphModel* m = GraphModelOf(control);
    const GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    PlotDrawKey(
        v, m->series, [](const GraphSeries& s) { return s.colour; }, [](const GraphSeries&) { return gLineHeight; },
        [v](const GraphSeries& s, int x, int y, int) {
            DrawSeriesLine(v->key, x + plat::scaled(2), y, x + plat::scaled(12), y, s.colour);
        });
}

void GraphDrawXAxis(KagParameter* control) { PlotDrawXAxis(gGraphPlot, control); }
void GraphDrawYAxis(KagParameter* control) { PlotDrawYAxis(gGraphPlot, control); }

void GraphDrawFrame(KagParameter* control) { PlotDrawTitle(gGraphPlot, control); }
void PaintGraphFrame(KagParameter* control) { PlotPaintFrame(gGraphPlot, control); }

plat::Window GraphFrameWindow(const KagParameter* control) { return PlotFrameOf(gGraphPlot, control); }

void GraphSetHold(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) v->hold = 1;
}

void GraphClearHold(KagParameter* control)
{
    if (GraphView* v = GraphViewOf(control)) v->hold = 0;
}

void GraphAutoscaleX(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!ScalingOn(m, v)) return;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    FitAxis(m->xFromZero, x0, x1, v->plotWidth, m->xScale, v->xOrigin);
}

void GraphAutoscaleY(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!ScalingOn(m, v)) return;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    FitAxis(m->yFromZero, y0, y1, v->plotHeight, m->yScale, v->yOrigin);
}

void GraphSpanFlatY(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!ScalingOn(m, v) || m->yFromZero) return;
    bool points = false;
    for (const auto& s : m->series) points = points || s->count > 0;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    if (!points || y0 != y1 || !std::isfinite(y0)) return;
    const double half = std::max(std::fabs(y0) * 0.1, 0.1);
    FitAxis(0, y0 - half, y1 + half, v->plotHeight, m->yScale, v->yOrigin);
}

void GraphAutoRescale(KagParameter* control)
{
    GraphModel* m = GraphModelOf(control);
    if (!m || !GraphViewOf(control) || m->autoscale != 1) return;
    const double oldX = m->xScale, oldY = m->yScale;
    GraphAutoscaleX(control);
    GraphAutoscaleY(control);
    if (!(m->xScale > 0) || !(m->yScale > 0)) return;
    const double rx = m->xScale / oldX, ry = m->yScale / oldY;
    if (!(rx >= 0.999 && rx <= 1.001) || !(ry >= 0.999 && ry <= 1.001)) GraphRefresh(control);
}

void GraphDrawAll(KagParameter* control, int n)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    GraphDrawAxes(control);
    const int margin = m->xFromZero ? EndMargin() : 2 * EndMargin();
    // A plot too narrow for its margins keeps its scale.
    if (v->plotWidth * m->xScale < n && v->plotWidth > margin) m->xScale = double(n) / (v->plotWidth - margin);
}
