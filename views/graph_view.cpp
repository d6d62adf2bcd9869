#include "views/graph_view.h"

#include <algorithm>
#include <cmath>

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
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

// Where the points of the graph fall now.
GraphPlotGeometry GeometryOf(const GraphModel* m, const GraphView* v)
{
    return {v->xOrigin, m->xScale, v->yOrigin, m->yScale, v->plotWidth, v->plotHeight};
}

// A vertical line over rows of a column (y upward); rows beyond the plot's
// margin cannot show and are left out.
void DrawRows(KagParameter* control, int column, GraphRows rows, int colour)
{
    const GraphView* v = GraphViewOf(control);
    rows.low = std::max(rows.low, -kGraphPlotMargin);
    rows.high = std::min(rows.high, v->plotHeight + kGraphPlotMargin);
    if (!rows.empty()) GraphDrawSegment(control, column, rows.low, column, rows.high + 1, colour);
}

// Only what the new point adds is drawn: the segment to it, or, when it
// falls into the column of the point before, the rows of that column it
// newly covers. The window clips what lies outside.
void DrawAddedPoint(KagParameter* control, const GraphSeries* series, double x, double y)
{
    const GraphModel* m = GraphModelOf(control);
    const GraphView* v = GraphViewOf(control);
    if (!m || !v || series->count <= 0 || !(m->xScale > 0) || !(m->yScale > 0)) return;
    const std::size_t last = static_cast<std::size_t>(series->count - 1);
    const GraphPlotGeometry g = GeometryOf(m, v);
    GraphColumnSummary& drawn = series->drawn;
    const bool summarised = series->appendOnly && drawn.valid && drawn.geometry == g && drawn.points == series->count;
    const bool shown = summarised && drawn.shown;
    GraphColumnStep step;
    if (summarised && GraphSummaryAdd(drawn, x, y, step) && shown && !step.leads) {
        // A column at or beyond the right edge shows nothing, as a segment there.
        if (GraphPointColumn(g, x) < v->plotWidth) {
            DrawRows(control, step.column, step.below, series->colour);
            DrawRows(control, step.column, step.above, series->colour);
        }
        return;
    }
    const double px0 = GraphPointColumn(g, series->x[last]), px1 = GraphPointColumn(g, x);
    const double py0 = GraphPointHeight(g, series->y[last]), py1 = GraphPointHeight(g, y);
    if (GraphSegmentShown(py0, py1, g.height) && (px0 < g.width || px1 < g.width))
        GraphDrawPlotSegment(control, px0, py0, px1, py1, series->colour);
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

void GraphDrawPlotSegment(KagParameter* control, double x0, double y0, double x1, double y1, int colour)
{
    const GraphModel* m = GraphModelOf(control);
    const GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    GraphPixelLine line;
    if (GraphSegmentPixels(GeometryOf(m, v), x0, y0, x1, y1, line))
        GraphDrawSegment(control, line.x0, line.y0, line.x1, line.y1, colour);
}

namespace {

// The segment from point i - 1 to point i, unless it lies wholly above the plot.
void DrawSegmentInto(KagParameter* control, const GraphSeries& s, const GraphPlotGeometry& g, std::size_t i)
{
    const double a = GraphPointHeight(g, s.y[i - 1]), b = GraphPointHeight(g, s.y[i]);
    if (GraphSegmentShown(a, b, g.height))
        GraphDrawPlotSegment(control, GraphPointColumn(g, s.x[i - 1]), a, GraphPointColumn(g, s.x[i]), b, s.colour);
}

// The polyline through the points, segment by segment.
void DrawEverySegment(KagParameter* control, const GraphSeries& s, const GraphPlotGeometry& g)
{
    for (std::size_t i = 1; i < static_cast<std::size_t>(s.count); ++i) DrawSegmentInto(control, s, g, i);
}

// The same pixels from the runs of points by columns: the segment into each
// run, and the rows it covers.
void DrawRuns(KagParameter* control, const GraphSeries& s, const GraphColumnSummary& summary)
{
    const GraphPlotGeometry& g = summary.geometry;
    for (std::size_t k = 0; k < summary.runs.size(); ++k) {
        const GraphColumnRun& run = summary.runs[k];
        if (k > 0) DrawSegmentInto(control, s, g, static_cast<std::size_t>(run.first));
        DrawRows(control, run.column, run.rows, s.colour);
    }
}

// Brings the summary to the series' points at the geometry: the points added
// since are taken in, or all of them anew. False when the series does not
// go by columns (it is drawn segment by segment).
bool Summarised(GraphColumnSummary& summary, const GraphSeries& s, const GraphPlotGeometry& g)
{
    if (summary.valid && summary.geometry == g && summary.points <= s.count) {
        GraphColumnStep step;
        for (int i = summary.points; i < s.count; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (!GraphSummaryAdd(summary, s.x[k], s.y[k], step)) return false;
        }
        return true;
    }
    // A series only added to, whose x never falls, finds its columns' runs
    // from its blocks of points.
    if (s.appendOnly && GraphCountBlocks(s.blocks, s.x.data(), s.y.data(), s.count) && s.blocks.ordered)
        return GraphSummariseByBlocks(summary, g, s.x.data(), s.y.data(), s.count, s.blocks);
    return GraphSummarise(summary, g, s.x.data(), s.y.data(), s.count);
}

}  // namespace

void GraphDrawSeries(KagParameter* control, const GraphSeries* s)
{
    GraphModel* m = GraphModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!Drawable(m, v) || !s || s->count <= 0) return;
    const GraphPlotGeometry g = GeometryOf(m, v);
    // A series only added to keeps its summary from one painting to the
    // next; a picture, or a series whose points may change, summarises its
    // points for the one drawing.
    const bool kept = s->appendOnly && !gPictureMode;
    GraphColumnSummary once;
    GraphColumnSummary& summary = kept ? s->drawn : once;
    const bool unchanged = summary.valid && summary.geometry == g && summary.points == s->count;
    const bool wasShown = unchanged && summary.shown;
    if (!Summarised(summary, *s, g)) {
        DrawEverySegment(control, *s, g);
        return;
    }
    DrawRuns(control, *s, summary);
    if (!kept) return;
    // The plot shows the summary when this painting covered the whole plot,
    // or when it only drew again what was shown already.
    summary.shown = wasShown || DrawPaintArea() == plat::get_client_rect(v->plot);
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
