/*
 * Fits, scrolls, zooms and paints the scatter plot on top of the plot frame shared with other
 * kinds of plot. That frame reaches this code through the functions listed in gScatterPlot, and
 * most public functions here pass that record back to it. Scales are in data units per pixel: the
 * model keeps scale and base, the view keeps the displayed origin and the plot's size. Layout fits
 * the y axis before the x axis, the scroll ranges then clamp the origins, and drawing subtracts
 * the origin and divides by the scale.
 */
#include "views/scatter_view.h"

#include <algorithm>
#include <cmath>

#include "platform/dc.h"
#include "platform/display_scale.h"
#include "platform/scrollbar.h"
#include "views/draw_helpers.h"
#include "views/graph_model.h"
#include "views/shell_window.h"
#include "views/view_export.h"

KagParameter* gFocusedScatter = nullptr;
int gScatterShiftDown = 0;
int gScatterCtrlDown = 0;

namespace {

// Pixels between the data and each edge: the design's 10 at the desktop's scale.
int Margin() { return plat::scaled(10); }

// Zero, negative, infinite and NaN scales all fail this test, so code that passes it can divide by
// the scale.
bool Usable(double scale) { return scale > 0 && std::isfinite(scale); }

bool Drawable(const ScatterModel* m, const ScatterView* v) { return m && v && Usable(m->xScale) && Usable(m->yScale); }

// One axis of the plot: its data range, scale, base, displayed origin and
// length in pixels.
struct Axis {
    double min, max;
    // These three refer to fields of the model and the view. Autoscale and SetBar take an Axis by
    // value and still store their results through them.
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
    // With autoscaling off or the view on hold, scale, base and origin all keep their values.
    if (!m->autoscale || v->hold) return;
    // When all values are equal, or there are none, there is no span to fit and the old scale
    // stays; only the base is moved.
    if (a.max > a.min) {
        // A plot no wider than both margins still gets a positive scale.
        const double span = a.max - a.min;
        // A span of 100 on 520 pixels with margins of 10 gives 100 / 500 = 0.2 units per pixel,
        // and the base then lies 2 units below the smallest value.
        const double s = span / std::max(a.pixels - 2 * Margin(), 1);
        if (Usable(s)) a.scale = s;
    }
    a.base = a.min - Margin() * a.scale;
    // Fitting the axis also undoes any panning.
    a.origin = a.base;
}

// The part of the data and margins that does not fit the plot (0 or less: none).
double Excess(const Axis& a) { return (a.max - a.min + 2 * Margin() * a.scale) - a.pixels * a.scale; }

// Stores the wanted origin as far as the data allow and sets the bar to match. With data from 0 to
// 100, scale 0.5, 180 pixels and margins of 10, the plot covers 90 units, the excess is 110 - 90 =
// 20, and the origin may lie from -5 to 15.
void SetBar(plat::Window frame, plat::Bar bar, Axis a, double wanted, bool upward)
{
    const double e = Excess(a);
    // There is a bar only when the data themselves do not fit, not merely their margins: at 210
    // pixels the same data need none. The negated comparisons also send NaN this way.
    if (!(a.pixels * a.scale < a.max - a.min) || !(e > 0) || !std::isfinite(e)) {
        a.origin = a.base;
        PlotSetBar(frame, bar, 0.0, 0.0, upward);
        return;
    }
    a.origin = std::clamp(wanted, a.base, a.base + e);
    PlotSetBar(frame, bar, e, a.origin - a.base, upward);
}

int* AutoscaleOf(KagParameter* control)
{
    // The address is that of the model's own flag, so a write through it takes effect in the
    // model.
    ScatterModel* m = ScatterModelOf(control);
    return m ? &m->autoscale : nullptr;
}

void Scales(const KagParameter* control, double* x, double* y)
{
    // The record must have a scatter model bound, as must those given to PanSpan and ZoomScales.
    const ScatterModel* m = ScatterModelOf(control);
    *x = m->xScale;
    *y = m->yScale;
}

PlotPanSpan PanSpan(KagParameter* control, bool horizontal)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    const Axis a = horizontal ? XAxisOf(m, v) : YAxisOf(m, v);
    const double e = Excess(a);
    // In order: whether there is anything to pan over, how much, the length of data the plot
    // shows, and the base at which panning starts.
    return {e > 0 && std::isfinite(e), e, a.pixels * a.scale, a.base};
}

// Each zoom keeps the value 10 pixels inside the left (bottom) edge in place.
void ZoomScales(KagParameter* control, PlotZoom zoom)
{
    ScatterModel* m = ScatterModelOf(control);
    switch (zoom) {
    case PlotZoom::up:
        // The scale is halved first, so the base moves by the margin at the new scale. From base 0
        // and scale 2 with a margin of 10, the fixed value is 20; afterwards the scale is 1, the
        // base 10, and 10 + 10 is still 20.
        m->yScale *= 0.5;
        m->yBase += Margin() * m->yScale;
        break;
    case PlotZoom::down:
        // The reverse order undoes the step above: the base moves by the margin at the old scale
        // before that is doubled. Base 10 and scale 1 become base 0 and scale 2, again with 20 in
        // place.
        m->yBase -= Margin() * m->yScale;
        m->yScale *= 2;
        break;
    case PlotZoom::left:
        m->xBase -= Margin() * m->xScale;
        m->xScale *= 2;
        break;
    case PlotZoom::right:
        m->xScale *= 0.5;
        m->xBase += Margin() * m->xScale;
        break;
    }
}

void ExportFrom(KagParameter* control)
{
    gLastClickedRecord = control;
    gExportScatterModel = ScatterModelOf(control);
}

// The bars with the origins the plot shows now.
void SetShownBars(KagParameter* control)
{
    // Passing the current origins as the wanted ones keeps the user's position as far as the new
    // ranges allow.
    if (const ScatterView* v = ScatterViewOf(control)) ScatterSetScrollRanges(control, v->xOrigin, v->yOrigin);
}

}  // namespace

// The entries are matched to PlotKind's fields by position, so they must stay in that order; two
// neighbouring functions of the same type could be swapped without an error from the compiler.
PlotKind gScatterPlot{kScatterFrameClass,
                      kScatterPlotClass,
                      kScatterKeyClass,
                      kScatterAxisClass,
                      &gFocusedScatter,
                      &gScatterShiftDown,
                      &gScatterCtrlDown,
                      &gScatterExports,
                      true,
                      AutoscaleOf,
                      Scales,
                      ScatterComputeLayout,
                      SetShownBars,
                      PanSpan,
                      ZoomScales,
                      ExportFrom,
                      PaintScatterPlot,
                      PaintScatterKey,
                      {}};

ScatterModel* ScatterModelOf(const KagParameter* control)
{
    // The cast relies on the type code asked for: storage bound as kKaScatter must be a
    // ScatterModel.
    return static_cast<ScatterModel*>(BoundStorage(control, kKaScatter));
}

ScatterView* ScatterViewOf(const KagParameter* control) { return PlotViewOf(gScatterPlot, control); }

int ScatterRegisterClasses() { return PlotRegisterClasses<gScatterPlot>(); }

int ScatterCreateWindowsAt(KagParameter* control, plat::Window parent, int x, int y, int width, int height)
{
    if (!PlotCreateAt<gScatterPlot>(control, parent, x, y, width, height)) return 0;
    // The clamp turns the wanted origins into the bases.
    ScatterSetScrollRanges(control, 0.0, 0.0);
    return 1;
}

void ScatterFreeAllSeries(KagParameter* control)
{
    // The series are freed even when no view is open; the refresh only matters to a view that
    // still shows them.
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
    if (!m || !v || !PlotVerticalEdges(v)) return;
    // The order matters. The y scale and origin decide which tick labels appear, the width of
    // those labels goes into the horizontal edges, and the x axis can be fitted only once these
    // are known.
    ScatterAutoscaleY(control);
    // The labels of the ticks the axis shows set the width.
    int labelWidth = plat::scaled(10);
    if (Usable(m->yScale)) {
        const double s = GraphYStepAt(m->yScale);
        double first, last;
        PlotTickSpan(v->yOrigin, s, v->plotHeight, m->yScale, &first, &last);
        labelWidth = PlotLabelWidth(v, first, last, s, true);
    }
    int names = 0;
    for (const auto& s : m->series) names = std::max(names, PlotTextWidth(v, s->name));
    PlotHorizontalEdges(v, labelWidth, names);
    ScatterAutoscaleX(control);
}

void ScatterFrameLayout(ScatterView* v) { PlotPlaceChildren(v); }

void ScatterSetScrollRanges(KagParameter* control, double xWanted, double yWanted)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    // The y origin is the value at the bottom of the plot, so the vertical bar alone is set as
    // running upward.
    SetBar(v->frame, plat::Bar::horizontal, XAxisOf(m, v), xWanted, false);
    SetBar(v->frame, plat::Bar::vertical, YAxisOf(m, v), yWanted, true);
}

void ScatterRefresh(KagParameter* control) { PlotRefresh(gScatterPlot, control); }

void ScatterRedrawPlot(KagParameter* control) { PlotRedrawPlot(gScatterPlot, control); }

void ScatterRedrawXAxis(KagParameter* control)
{
    if (ScatterView* v = ScatterViewOf(control)) PlotRepaint(v->xAxis);
}

void ScatterRedrawYAxis(KagParameter* control)
{
    if (ScatterView* v = ScatterViewOf(control)) PlotRepaint(v->yAxis);
}

void ScatterDrawPoint(KagParameter* control, const ScatterSeries* s, double x, double y)
{
    ScatterModel* m = ScatterModelOf(control);
    ScatterView* v = ScatterViewOf(control);
    if (!Drawable(m, v) || !s) return;
    // With origin -5 and scale 0.5, x = 20 lies (20 + 5) / 0.5 = 50 pixels from the left. The
    // quotient goes to ClampPixel as a double, not through an int first.
    const int px = ClampPixel(std::trunc((x - v->xOrigin) / m->xScale));
    const int py = ClampPixel(std::trunc((y - v->yOrigin) / m->yScale));
    // Pixel rows count downwards while y grows upwards: in a plot 200 pixels high, a point 50
    // pixels up is drawn at row 150. The sum is made in double so that it cannot overflow an int.
    DrawMarkerInColour(v->plot, gPictureOffsetX + px, ClampPixel(double(gPictureOffsetY) + v->plotHeight - py),
                       s->shape, ScatterMarkerColour(s->colour));
}

void ScatterDrawSeries(KagParameter* control, const ScatterSeries* s)
{
    if (!s) return;
    // The shortest of the three lengths bounds the loop, so neither array is read past its end.
    const int n = std::min({s->count, static_cast<int>(s->x.size()), static_cast<int>(s->y.size())});
    for (int i = 0; i < n; ++i)
        ScatterDrawPoint(control, s, s->x[static_cast<std::size_t>(i)], s->y[static_cast<std::size_t>(i)]);
}

void ScatterDrawAllSeries(KagParameter* control)
{
    ScatterModel* m = ScatterModelOf(control);
    if (!m) return;
    // Series are drawn in model order, so a later marker covers an earlier one at the same place.
    for (const auto& s : m->series) ScatterDrawSeries(control, s.get());
}

void PaintScatterPlot(KagParameter* control) { PlotPaintInside(ScatterViewOf(control), ScatterDrawAllSeries, control); }

// The key shows each group once, with its marker centred on its name.
void DrawScatterKey(KagParameter* control)
{
    const ScatterModel* m = ScatterModelOf(control);
    const ScatterView* v = ScatterViewOf(control);
    if (!m || !v) return;
    auto height = [v](const ScatterSeries& s) {
        int w = 0, h = 0;
        MeasureText(v->key, s.name.c_str(), &w, &h);
        return h;
    };
    PlotDrawKey(
        v, m->series, [](const ScatterSeries& s) { return s.group; }, height,
        [v](const ScatterSeries& s, int x, int y, int h) {
            // The marker goes half the name's height above y: with y = 100 and a height of 16 it
            // is drawn at 92.
            DrawMarkerInColour(v->key, x + plat::scaled(7), y - h / 2, s.shape, ScatterMarkerColour(s.colour));
        });
}

void PaintScatterKey(KagParameter* control) { DrawScatterKey(control); }

void DrawScatterXAxis(KagParameter* control) { PlotDrawXAxis(gScatterPlot, control); }
void DrawScatterYAxis(KagParameter* control) { PlotDrawYAxis(gScatterPlot, control); }

void DrawScatterTitle(KagParameter* control) { PlotDrawTitle(gScatterPlot, control); }
void DrawScatterFrameLines(KagParameter* control) { PlotDrawFrameLines(gScatterPlot, control); }
void PaintScatterFrame(KagParameter* control) { PlotPaintFrame(gScatterPlot, control); }

plat::Window ScatterFrameWindow(const KagParameter* control) { return PlotFrameOf(gScatterPlot, control); }
