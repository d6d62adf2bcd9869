#include "views/graph_model.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/report.h"
#include "views/control_records.h"
#include "views/graph_view.h"
#include "views/view_frame.h"

GraphModel gTrainingGraph{{}, {}, {}, 0.5, 0.01, 1, 1, 1, {}, nullptr};
GraphModel gTimeSeriesGraph{{}, {}, {}, 0.5, 0.01, 1, 0, 0, {}, nullptr};
GraphModel gRocGraph{{}, {}, {}, 0.1, 0.005, 1, 1, 1, {}, nullptr};
GraphModel gResponseGraph{{}, {}, {}, 0.1, 0.1, 1, 0, 0, {}, nullptr};
GraphModel* gExportGraphModel = nullptr;
std::string gGraphTextCornerTitle;

namespace {

GraphModel* ModelOf(KagParameter* control) { return GraphModelOf(control); }

// Fits one axis: the data fill the plot with 5 pixels to spare at each end
// (fitted) or at the far end (anchored at zero). Flat data, data that are
// not finite and a span too wide for a double keep the old scale.
void FitAxis(int fromZero, double min, double max, int pixels, double& scale, double& origin)
{
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (!fromZero) {
        if (max == min) return;
        const double fitted = pixels <= 10 ? 0.0 : (max - min) / (pixels - 10);
        if (!std::isfinite(fitted)) return;
        scale = fitted;
        origin = min - 5 * scale;
    } else {
        if (max == 0) return;
        scale = pixels <= 5 ? 0.0 : max / (pixels - 5);
        origin = 0.0;
    }
}

bool ScalingOn(const GraphModel* m, const GraphView* v) { return m && v && m->autoscale == 1 && !v->hold; }

}  // namespace

GraphSeries* GraphAddSeries(GraphModel* model, int count, const char* name, int capacity)
{
    if (!model) return nullptr;  // a series always belongs to a graph, which frees it
    try {
        const int room = std::max({count, capacity, 20});
        auto series = std::make_unique<GraphSeries>();
        series->x.resize(static_cast<std::size_t>(room));
        series->y.resize(static_cast<std::size_t>(room));
        series->count = count;
        series->capacity = room;
        if (name) series->name = name;
        GraphSeries* made = series.get();
        const bool unnamed = !name || !*name;
        int matched = -1, highest = -1;
        for (const auto& earlier : model->series) {
            // An unnamed series matches only an unnamed one; a new unnamed
            // series matches every earlier one (the last match wins).
            const bool match = unnamed || (!earlier->name.empty() && earlier->name == name);
            if (match) matched = earlier->colour;
            highest = std::max(highest, earlier->colour);
        }
        made->colour = matched >= 0 ? matched : highest + 1;
        model->series.push_back(std::move(series));
        return made;
    } catch (const std::bad_alloc&) {
        ShowInfoMsg(20);
        return nullptr;
    }
}

void GraphAddPoint(KagParameter* control, GraphSeries* series, double x, double y)
{
    if (!series) return;
    if (series->count == series->capacity) {
        if (series->capacity >= kGraphMaxPoints) {
            ShowInfoMsg(20);
            return;
        }
        const int grown = std::min(series->capacity + 64, kGraphMaxPoints);
        try {
            series->x.resize(static_cast<std::size_t>(grown));
            series->y.resize(static_cast<std::size_t>(grown));
            series->capacity = grown;
        } catch (const std::bad_alloc&) {
            series->x.resize(static_cast<std::size_t>(series->capacity));
            ShowInfoMsg(20);
            return;
        }
    }
    const GraphModel* m = ModelOf(control);
    const GraphView* v = GraphViewOf(control);
    if (m && v && series->count > 0 && m->xScale > 0 && m->yScale > 0) {
        // Only the new segment is drawn; the window clips what lies outside.
        const std::size_t last = static_cast<std::size_t>(series->count - 1);
        const double px0 = (series->x[last] - v->xOrigin) / m->xScale, px1 = (x - v->xOrigin) / m->xScale;
        const double py0 = (series->y[last] - v->yOrigin) / m->yScale, py1 = (y - v->yOrigin) / m->yScale;
        if ((py0 < v->plotHeight || py1 < v->plotHeight) && (px0 < v->plotWidth || px1 < v->plotWidth))
            GraphDrawPlotSegment(control, std::trunc(px0), py0, std::trunc(px1), py1, series->colour);
    }
    series->x[static_cast<std::size_t>(series->count)] = x;
    series->y[static_cast<std::size_t>(series->count)] = y;
    ++series->count;
}

void GraphClearModelSeries(GraphModel* model)
{
    if (model) model->series.clear();
}

void GraphClearSeries(KagParameter* control)
{
    GraphClearModelSeries(ModelOf(control));
    GraphRefresh(control);
}

void GraphGetDataRange(const GraphModel* model, double* xMin, double* xMax, double* yMin, double* yMax)
{
    bool any = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (model) {
        for (const auto& s : model->series) {
            for (int i = 0; i < s->count; ++i) {
                const double x = s->x[static_cast<std::size_t>(i)], y = s->y[static_cast<std::size_t>(i)];
                if (!any) {
                    x0 = x1 = x;
                    y0 = y1 = y;
                    any = true;
                    continue;
                }
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    *xMin = x0;
    *xMax = x1;
    *yMin = y0;
    *yMax = y1;
}

double GraphNiceStep(double r)
{
    // Not a positive finite range (a flat or broken scale): a plain step.
    if (!(r > 0) || !std::isfinite(r)) return 1.0;
    int k = 0;
    while (r <= 0.1) {
        r *= 10;
        --k;
    }
    while (r > 1.0) {
        r *= 0.1;
        ++k;
    }
    const double mantissa = r <= 0.2 ? 0.2 : r <= 0.5 ? 0.5 : 1.0;
    return mantissa * std::pow(10.0, k);
}

double GraphXTickStep(const GraphModel* model) { return GraphNiceStep(45 * model->xScale); }
double GraphYTickStep(const GraphModel* model) { return GraphNiceStep(24 * model->yScale); }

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
    GraphModel* m = ModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!ScalingOn(m, v)) return;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    FitAxis(m->xFromZero, x0, x1, v->plotWidth, m->xScale, v->xOrigin);
}

void GraphAutoscaleY(KagParameter* control)
{
    GraphModel* m = ModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!ScalingOn(m, v)) return;
    double x0, x1, y0, y1;
    GraphGetDataRange(m, &x0, &x1, &y0, &y1);
    FitAxis(m->yFromZero, y0, y1, v->plotHeight, m->yScale, v->yOrigin);
}

void GraphSpanFlatY(KagParameter* control)
{
    GraphModel* m = ModelOf(control);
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
    GraphModel* m = ModelOf(control);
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
    GraphModel* m = ModelOf(control);
    GraphView* v = GraphViewOf(control);
    if (!m || !v) return;
    GraphDrawAxes(control);
    const int margin = m->xFromZero ? 5 : 10;
    // A plot too narrow for its margins keeps its scale.
    if (v->plotWidth * m->xScale < n && v->plotWidth > margin) m->xScale = double(n) / (v->plotWidth - margin);
}
